#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/render/DrawList.h"
#include <SDL.h>
#include <memory>
#include <vector>

namespace platform::display {
class Texture;
class TextureData;
class Stage;
}

namespace platform::render {

// State of one frame's drawing: the transform from the object being drawn to window pixels,
// perspective for objects with depth, clipping, and a batch of triangles for SDL_RenderGeometry.
class RenderContext {
public:
    RenderContext(SDL_Renderer* r, const display::Stage& root, double pixelScaleX, double pixelScaleY);
    // Draws into the renderer's current target: `base` maps the space of what is drawn to stage
    // units, which are scaled to pixels and shifted by (-offsetX, -offsetY) pixels; the camera
    // for objects with depth looks at (cameraX, cameraY) from `focalLength`.
    RenderContext(SDL_Renderer* r, const display::Matrix& base, double pixelScaleX, double pixelScaleY,
                  double cameraX, double cameraY, double focalLength, double offsetX = 0, double offsetY = 0);
    // Continues `outer`'s current space, camera and scale on the renderer's current target, whose
    // pixel (0, 0) is `outer`'s pixel (offsetX, offsetY). Starts without clipping.
    RenderContext(const RenderContext& outer, double offsetX, double offsetY);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Enters and leaves an object's coordinate space.
    void push(const display::DisplayObject& obj);
    void pop();

    // Draws the rectangle (0,0,w,h) of the current space, textured by the texture's region (or
    // solid when null), with corner colours (tl, tr, bl, br), corner alphas and the given alpha.
    void drawQuad(double w, double h, const display::Texture* tex, const uint32_t colors[4],
                  const double alphas[4], double alpha, display::BlendMode blend);

    // One corner of a triangle: position, texture coordinates (0..1 over the whole texture data)
    // and colour (0xRRGGBB) with alpha.
    struct Vertex {
        double x = 0, y = 0, u = 0, v = 0;
        uint32_t color = 0xFFFFFF;
        double alpha = 1;
    };
    // Draws triangles (three vertices each) given in the current space, textured by `tex` (solid
    // when null) and multiplied by `alpha`.
    void drawTriangles(const std::vector<Vertex>& vertices, const display::Texture* tex, double alpha,
                       display::BlendMode blend);
    // The same with positions in pixels of the current target (as `toPixels` gives them).
    void drawPixelTriangles(const std::vector<Vertex>& vertices, const display::Texture* tex, double alpha,
                            display::BlendMode blend);
    // Where a point of the current space lands, in pixels of the current target; false when it is
    // behind the camera.
    bool toPixels(double x, double y, SDL_FPoint& out) const { return project(x, y, out); }

    // Until popCamera, objects with depth are seen by a camera of their own: looking at
    // (cameraX, cameraY) of the stage from `focalLength` (a container's own projection).
    void pushCamera(double cameraX, double cameraY, double focalLength);
    void popCamera();

    // Clips to a rectangle of the current space (its bounding box in the window), nested.
    void pushClip(const display::Rectangle& local);
    void popClip();
    // The current clip in pixels, or null when nothing is clipped.
    const SDL_Rect* clipRect() const { return clips_.empty() ? nullptr : &clips_.back(); }
    // Sets the renderer's clip to this context's current clip again (after drawing elsewhere).
    void reapplyClip();
    SDL_Renderer* renderer() const { return r_; }

    // Current space to stage units (2D part; used for clipping and hit areas).
    display::Matrix current2D() const;
    // Window pixels per stage unit (what drawn textures are finally scaled by).
    double pixelScaleX() const { return sx_; }
    double pixelScaleY() const { return sy_; }

    void flush();
    int drawCalls() const { return drawCalls_; }
    // From now on batches go into `list` instead of to the renderer (null: to the renderer).
    // Clipping is recorded with each batch; the list must outlive the recording.
    void recordInto(DrawList* list) { record_ = list; }

private:
    struct Frame {
        display::Matrix m2;     // object -> stage (2D), valid when !in3D
        display::Matrix3D m3;   // object -> stage (3D), valid when in3D
        bool in3D = false;
        display::BlendMode blend = display::BlendMode::Normal;
    };
    bool project(double x, double y, SDL_FPoint& out) const;
    // Whether `tex` (its region one colour) may be drawn over the upright quad at `at` (top left,
    // top right, bottom left, bottom right; cut into nx x ny pieces) as a plain fill giving the
    // same pixels; `colour`, the tint, becomes the fill's colour. `replaces`: drawn without blending.
    bool flatPanel(const display::Texture& tex, const SDL_FPoint at[4], int nx, int ny, bool replaces,
                   SDL_Color& colour);
    void setBatch(const std::shared_ptr<display::TextureData>* data, SDL_Texture* t, SDL_BlendMode b);
    // The blend the batch is drawn with: its own, or none where that draws the same pixels faster.
    SDL_BlendMode batchBlend() const;
    void emitTriangles(const std::vector<Vertex>& vertices, const display::Texture* tex, double alpha,
                       display::BlendMode blend, bool pixels);

    SDL_Renderer* r_;
    bool software_ = false; // SDL's software renderer
    double sx_, sy_;
    double cx_, cy_, focal_;
    double ox_ = 0, oy_ = 0; // pixel offset of the target
    std::vector<Frame> stack_;
    std::vector<SDL_Rect> clips_;
    struct Camera {
        double cx, cy, focal;
    };
    std::vector<Camera> cameras_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    SDL_Texture* batchTex_ = nullptr;
    std::shared_ptr<display::TextureData> batchData_;
    DrawList* record_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
};

} // namespace platform::render
