#include "components/DomeShoulders.h"
#include <algorithm>
#include <cmath>

namespace components {

namespace {

// One side: `dir` is +1 for the right, -1 for the left; `room` is how far the slab runs on past
// the disc on that side.
void shoulder(platform::display::Canvas& canvas, double cx, double cy, double r, double dir, double room) {
    const double reach = std::min(room, 0.6 * r);
    if (reach < 1) return;
    // The curve leaves the disc where its tangent meets the slab line halfway along the reach.
    const double cosA = r / (r + reach / 2), sinA = std::sqrt(1 - cosA * cosA);
    const platform::display::Point a{cx + dir * r * cosA, cy - r * sinA};
    const platform::display::Point c{cx + dir * (r + reach / 2), cy};
    const platform::display::Point b{cx + dir * (r + reach), cy};
    std::vector<platform::display::Point> outline;
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        outline.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    outline.push_back({b.x, cy + 2});
    outline.push_back({a.x, cy + 2});
    if (dir < 0) std::reverse(outline.begin(), outline.end());
    canvas.drawPolygon(outline);
}

} // namespace

void drawDomeShoulders(platform::display::Canvas& canvas, double cx, double cy, double r, double left, double right) {
    shoulder(canvas, cx, cy, r, 1, right - (cx + r));
    shoulder(canvas, cx, cy, r, -1, (cx - r) - left);
}

} // namespace components
