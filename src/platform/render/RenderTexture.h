#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"
#include <memory>

namespace platform::render {

class DrawList;
class RenderContext;

// A texture that display objects are drawn into, with the window's renderer (the software
// renderer when headless). Each draw renders into a GPU target (SDL_SetRenderTarget) and reads
// the result back, so `texture()` is an ordinary straight-alpha texture: images can show it and
// it outlives the renderer.
class RenderTexture {
public:
    // A fully transparent texture of `width` x `height` pixels.
    RenderTexture(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Draws `object` over what the texture holds: with the object's own transform (and mask),
    // then `matrix`, which maps the object's parent space to texture pixels. False when there is
    // no renderer or no target could be made.
    bool draw(display::DisplayObject& object, const display::Matrix& matrix = {}, double alpha = 1);
    // Draws `object` into this texture as `outer` would draw it in its current space (the
    // object's parent), the texture's pixel (0, 0) lying on `outer`'s pixel (x, y). The texture
    // is cleared first. `outer`'s batch is flushed and its clip restored afterwards.
    bool drawFrom(RenderContext& outer, display::DisplayObject& object, double parentAlpha, int x, int y);

    // Draws what `list` holds (recorded in this texture's pixels) into the texture, cleared
    // first. `outer`'s batch is flushed and its clip restored afterwards.
    bool drawList(RenderContext& outer, const DrawList& list);

    // Back to fully transparent.
    void clear();

    // The pixels drawn so far; the same texture object for the texture's whole life.
    const std::shared_ptr<display::Texture>& texture() const { return tex_; }

private:
    template <class DrawFn> bool renderInto(SDL_Renderer* r, bool keep, DrawFn&& draw);
    int w_, h_;
    std::shared_ptr<display::Texture> tex_;
    bool blank_ = true;
};

} // namespace platform::render
