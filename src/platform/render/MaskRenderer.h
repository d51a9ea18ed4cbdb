#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include <vector>

namespace platform::render {

class RenderContext;

// Draws display objects through their masks. The mask lies where it is on the display list, or,
// when it has no parent, in the masked object's own space; only what its area covers shows.
// - A mask of rectangles (quads, images and other objects count by their bounds) clips to its
//   bounding rectangle through the renderer's clip rectangle.
// - A mask with polygons (a Canvas anywhere in it) cuts exactly: a quad or an image is drawn as
//   the mask's triangles with matching texture coordinates; anything else is first drawn into a
//   render texture, which is then drawn through the triangles. That texture is kept for the
//   next frames until what the object draws there changes.
class MaskRenderer {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    // Draws `object`, whose parent's space `ctx` is in, through its mask.
    static void draw(RenderContext& ctx, display::DisplayObject& object, double parentAlpha);

    // The area of `object`'s mask as triangles in the object's space, three points each.
    // `polygon` tells whether any part of it is a polygon rather than a rectangle.
    static void maskTriangles(display::DisplayObject& object, std::vector<display::Point>& out, bool& polygon);

    // How many times a container under a polygon mask was drawn into its layer (each layer is
    // kept until what the container draws changes).
    static size_t layerDraws();

    // Cuts a convex polygon to the rectangle (Sutherland-Hodgman).
    static std::vector<display::Point> clipToRect(const std::vector<display::Point>& polygon,
                                                  const display::Rectangle& rect);
};

} // namespace platform::render
