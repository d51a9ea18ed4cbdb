#pragma once
#include "platform/display/Geometry.h"
#include <SDL.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class Stage;
}

namespace platform::render {

// The native window and its renderer: an accelerated SDL window, or, headless, a software
// renderer drawing into memory (no display needed). Draws a display tree scaled to its pixels.
class Window {
public:
    static Window& get();

    // Opens the window (or the headless surface) of w by h pixels.
    bool open(int w, int h, bool headless, const std::string& title = "");
    void close();
    bool isOpen() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }

    int width() const { return w_; }
    int height() const { return h_; }
    // Client size; the frame around it is the window manager's.
    void setSize(int w, int h);
    void setPosition(int x, int y);
    int x() const { return x_; }
    int y() const { return y_; }
    void setAlwaysInFront(bool on);
    bool alwaysInFront() const { return alwaysInFront_; }
    void setVisible(bool on);
    bool visible() const { return visible_; }
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    void activate();
    void setTitle(const std::string& t);

    // The full size of the display the window is on (the simulated screen when headless), the
    // bounds of every display and their visible (work-area) bounds.
    int screenWidth() const;
    int screenHeight() const;
    std::vector<display::Rectangle> displayBounds() const;
    std::vector<display::Rectangle> visibleBounds() const;
    // Headless: the simulated screen.
    void setSimulatedScreen(int w, int h) { simW_ = w; simH_ = h; }

    // One frame: clears to the root's colour, draws the root (its units scaled to the pixels),
    // then every layer above it in ascending order, and presents.
    void render(display::Stage& root);
    // The same without a scene graph below the layers: clears to `color`, draws the layers and
    // presents (a program that runs on the native display list only).
    void renderLayers(uint32_t color);
    // Draws a tree into the current frame without clearing it, scaled like `render`.
    void draw(display::Stage& root);
    // Something drawn above the scene graph each frame (the 3D view, the native display list);
    // lower orders are drawn first. Returns a handle for `removeLayer`.
    int addLayer(int order, std::function<void()> drawLayer);
    void removeLayer(int handle);
    int lastDrawCalls() const { return drawCalls_; }
    // Writes what the last frame shows to a PNG file.
    bool screenshot(const std::string& path);
    // Reads one pixel of the last frame as 0xRRGGBBAA.
    uint32_t pixel(int x, int y);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless target
    bool headless_ = false, alwaysInFront_ = false, visible_ = true, fullScreen_ = false;
    int w_ = 0, h_ = 0, x_ = 0, y_ = 0, simW_ = 1080, simH_ = 1920;
    int drawCalls_ = 0;
    struct Layer {
        int handle, order;
        std::function<void()> draw;
    };
    std::vector<Layer> layers_;
    int nextLayer_ = 1;
    void clear(uint32_t color);
    void finishFrame();
};

} // namespace platform::render
