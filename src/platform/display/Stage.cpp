/*
 * Gives the root of a display tree its hit area, its bounds and its camera distance, each computed
 * on demand from the stage's current size.
 */
#include "platform/display/Stage.h"
#include <cmath>

namespace platform::display {

Stage::Stage(double w, double h, uint32_t color) : w_(w), h_(h), color_(color & 0xFFFFFF) {}

DisplayObject* Stage::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (local.x < 0 || local.y < 0 || local.x > w_ || local.y > h_) return nullptr;
    if (auto* hit = DisplayObjectContainer::hitTest(local, forTouch)) return hit;
    return this;
}

Rectangle Stage::getBounds(const DisplayObject* target) {
    Matrix m = getTransformationMatrix(target);
    Point a = m.transform(0, 0), b = m.transform(w_, h_);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The distance at which the field of view spans the stage's width: 800 units at 1 radian give
// about 732.
double Stage::focalLength() const { return w_ / (2.0 * std::tan(fov_ / 2.0)); }

} // namespace platform::display
