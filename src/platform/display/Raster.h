#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform::render {
class RenderContext;
}

namespace platform::display {

// What text fields and vector shapes share: they are drawn into a texture at the resolution at
// which they reach the window, and drawn again only when that changes enough.
struct Raster {
    // Window pixels per unit of the current space, limited to 0.25..8; 0 when nothing can be drawn.
    static double neededResolution(const render::RenderContext& ctx);
    // Whether a raster made at `have` pixels per unit is too coarse, or much finer than `need`.
    static bool stale(double have, double need) { return have < need - 1e-9 || have > need * 1.6; }
    // The resolution to draw at for `need`: in quarter steps, so an object being scaled is not
    // drawn again on every frame.
    static double stepped(double need);
    // Draws the whole texture, untinted, over `area` of the current space; `placement` is a
    // scratch object that carries the area's offset.
    static void draw(render::RenderContext& ctx, DisplayObject& placement, const Rectangle& area,
                     const Texture& texture, double alpha, BlendMode blend);
};

} // namespace platform::display
