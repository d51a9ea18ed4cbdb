/*
 * Finds the front-most child under a point and falls back to the stage itself, so a touch in the
 * visible margins still hits something.
 */
#include "dravik/fullscreen/Stage.h"
#include "dravik/fullscreen/FullScreenExtension.h"

namespace dravik::fullscreen {

using platform::display::DisplayObject;
using platform::display::Point;

DisplayObject* Stage::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The edges of the visible screen count as inside.
    if (local.x < FullScreenExtension::screenLeft() || local.x > FullScreenExtension::screenRight() ||
        local.y < FullScreenExtension::screenTop() || local.y > FullScreenExtension::screenBottom())
        return nullptr;
    const auto& kids = children();
    // Later children draw over earlier ones, so the search starts at the last.
    for (int i = int(kids.size()) - 1; i >= 0; --i) {
        auto& c = kids[size_t(i)];
        // A child tests points in its own coordinates, hence the inverse of its matrix.
        Point p = c->transformationMatrix().inverted().transform(local.x, local.y);
        if (auto* hit = c->hitTest(p, forTouch)) return hit;
    }
    return this;
}

} // namespace dravik::fullscreen
