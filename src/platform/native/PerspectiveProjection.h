#pragma once
#include "platform/display/Geometry.h"
#include <cmath>
#include <numbers>

namespace platform::native {

// A perspective projection of a native container: the field of view (degrees, the angle across
// the width of the stage) and the point of the stage it is centred on.
struct PerspectiveProjection {
    double fieldOfView = 55;
    display::Point projectionCenter;

    // The distance from the eye to the picture plane for a stage of that width.
    double focalLength(double stageWidth) const {
        return stageWidth / (2.0 * std::tan(fieldOfView * std::numbers::pi / 360.0));
    }
};

} // namespace platform::native
