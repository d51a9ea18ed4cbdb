#pragma once
#include "platform/display/Geometry.h"
#include "platform/render/DrawList.h"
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

    // Clears to the root's colour and draws it, the root's units scaled to the pixels, then the
    // layers above it.
    void render(display::Stage& root);
    // Trees drawn above the root in every frame, each scaled to the window by its own size, lower
    // orders first (the 3D view, then the native display list). `tree` gives the stage to draw,
    // or null for nothing this frame; a layer whose stage is the frame's root is not drawn twice.
    // Returns a handle for `removeLayer`.
    int addLayer(int order, std::function<display::Stage*()> tree);
    void removeLayer(int handle);
    // The frame loop's drawing. Headless, nothing is drawn: the frame is drawn when a picture
    // is asked for (`screenshot`, `pixel`). In a window the frame is drawn and shown only when
    // it differs from the one on screen (or the window asked to be drawn again); otherwise the
    // last frame shown stays.
    void present(const std::shared_ptr<display::Stage>& root);
    // The next `present` draws, whatever it shows (the window was uncovered, resized, ...).
    void invalidate() { stale_ = true; }
    // Frames drawn and shown so far.
    uint64_t framesDrawn() const { return framesDrawn_; }
    // The batches of the last frame drawn (the draw calls a whole frame takes).
    int lastDrawCalls() const { return drawCalls_; }
    // The pixels drawn for the last frame: only where it differs from the one before, unless the
    // whole frame had to be drawn.
    int64_t lastPixelsDrawn() const { return pixelsDrawn_; }
    // Writes what the last frame shows to a PNG file.
    bool screenshot(const std::string& path);
    // Reads one pixel of the last frame as 0xRRGGBBAA.
    uint32_t pixel(int x, int y);
    // Whether textures are uploaded again after the renderer lost its GPU resources.
    void setHandleLostContext(bool on) { handleLostContext_ = on; }
    // Where the root is drawn, in pixels; an empty rectangle (the default) is the whole window.
    void setViewport(const display::Rectangle& r) { viewport_ = r; invalidate(); }
    display::Rectangle viewport() const;
    // Multisampling of the window's drawing surface (levels above 1), asked for when a window
    // is opened; renderers that cannot multisample draw as before.
    void setAntiAliasing(int level) { antiAliasing_ = level; }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    // Records the frame; draws and shows it unless `onlyIfChanged` and it is the one shown.
    // What is drawn is kept (in the headless surface, or in a picture of the window's size that
    // is copied to the window), so a frame is drawn only where it differs from the last one.
    void drawFrame(display::Stage& root, bool onlyIfChanged);
    // Draws `frame` into the kept picture, wholly or where it differs from `shown_`.
    void drawKept(const DrawList& frame);
    // The picture a window's frames are drawn into when its back buffer is not kept after a
    // present; null when the renderer cannot draw into textures (then every frame is drawn
    // whole, straight to the window).
    SDL_Texture* keptPicture();
    // Makes what the last frame shows the renderer's target (for reading pixels), and back.
    void targetShown(bool on);
    // Draws a frame that `present` left for later.
    void drawPending();
    static int onEvent(void* self, SDL_Event* e);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless target
    bool headless_ = false, alwaysInFront_ = false, visible_ = true, fullScreen_ = false;
    int w_ = 0, h_ = 0, x_ = 0, y_ = 0, simW_ = 1080, simH_ = 1920;
    int drawCalls_ = 0;
    int64_t pixelsDrawn_ = 0;
    DrawList shown_;
    SDL_Texture* kept_ = nullptr; // windows: what is on screen, drawn again only where it changes
    int keptW_ = 0, keptH_ = 0;
    bool keptValid_ = false;
    bool backBufferKept_ = false; // the window's back buffer holds the last frame after a present
    std::weak_ptr<display::Stage> pending_;
    bool stale_ = true, handleLostContext_ = true, watching_ = false;
    uint64_t framesDrawn_ = 0;
    struct Layer {
        int handle, order;
        std::function<display::Stage*()> tree;
    };
    std::vector<Layer> layers_;
    int nextLayer_ = 1;
    // Records one tree, scaled into the rectangle `vp` of the window, into `frame`.
    void record(display::Stage& tree, DrawList& frame, const display::Rectangle& vp);
    display::Rectangle viewport_;
    int antiAliasing_ = 1;
};

} // namespace platform::render
