#pragma once
#include "platform/display/Canvas.h"

namespace components {

// The flare that joins a dome to the slab under it on a screen wider than the dome: on each side
// where the slab runs on past the disc, a curve leaves the disc along its tangent and comes down
// level onto the slab's top line, so the panel shows no square shoulder. Drawn in the canvas's
// current fill; the disc is centred on (cx, cy) with radius r, and the slab spans `left` to
// `right` with its top on the disc's centre line.
void drawDomeShoulders(platform::display::Canvas& canvas, double cx, double cy, double r, double left, double right);

} // namespace components
