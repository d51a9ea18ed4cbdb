#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include <SDL.h>
#include <vector>

namespace platform::display {
class Texture;
class Stage;
}

namespace platform::render {

// State of one frame's drawing: the transform from the object being drawn to window pixels,
// perspective for objects with depth, clipping, and a batch of triangles for SDL_RenderGeometry.
class RenderContext {
public:
    RenderContext(SDL_Renderer* r, const display::Stage& root, double pixelScaleX, double pixelScaleY);
    ~RenderContext();

    // Enters and leaves an object's coordinate space.
    void push(const display::DisplayObject& obj);
    void pop();

    // Draws the rectangle (0,0,w,h) of the current space, textured by the texture's region (or
    // solid when null), with corner colours (tl, tr, bl, br), corner alphas and the given alpha.
    void drawQuad(double w, double h, const display::Texture* tex, const uint32_t colors[4],
                  const double alphas[4], double alpha, display::BlendMode blend);

    // Clips to a rectangle of the current space (its bounding box in the window), nested.
    void pushClip(const display::Rectangle& local);
    void popClip();

    // Current space to stage units (2D part; used for clipping and hit areas).
    display::Matrix current2D() const;
    // Window pixels per stage unit (what drawn textures are finally scaled by).
    double pixelScaleX() const { return sx_; }
    double pixelScaleY() const { return sy_; }

    void flush();
    int drawCalls() const { return drawCalls_; }

private:
    struct Frame {
        display::Matrix m2;     // object -> stage (2D), valid when !in3D
        display::Matrix3D m3;   // object -> stage (3D), valid when in3D
        bool in3D = false;
        display::BlendMode blend = display::BlendMode::Normal;
    };
    bool project(double x, double y, SDL_FPoint& out) const;
    void setBatch(SDL_Texture* t, SDL_BlendMode b);

    SDL_Renderer* r_;
    double sx_, sy_;
    double cx_, cy_, focal_;
    std::vector<Frame> stack_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
};

} // namespace platform::render
