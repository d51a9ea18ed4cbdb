#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include <cmath>
#include <memory>

namespace dravik::tools {

// Reads and sets an object's edges and centres in its parent's coordinates, taking its pivot into
// account. Without a destination (NaN) an operation reads; with one it moves the object and
// returns its new x or y. Width and height are the object's size in its parent (after its
// scale); x, y, pivotX, pivotY and scaleX are its own. Only `left` multiplies the pivot by the
// scale, and only when reading. Rotation is not taken into account.
class Position {
public:
    using Object = platform::display::DisplayObject;

    static double top(Object& o, double destination = NAN);
    static double bottom(Object& o, double destination = NAN);
    static double left(Object& o, double destination = NAN);
    static double right(Object& o, double destination = NAN);
    static double centerX(Object& o, double destination = NAN);
    static double centerY(Object& o, double destination = NAN);
    // Centres `o` on `on` on both axes; returns o's new position.
    static platform::display::Point center(Object& o, Object& on);

    static double top(const std::shared_ptr<Object>& o, double d = NAN) { return top(*o, d); }
    static double bottom(const std::shared_ptr<Object>& o, double d = NAN) { return bottom(*o, d); }
    static double left(const std::shared_ptr<Object>& o, double d = NAN) { return left(*o, d); }
    static double right(const std::shared_ptr<Object>& o, double d = NAN) { return right(*o, d); }
    static double centerX(const std::shared_ptr<Object>& o, double d = NAN) { return centerX(*o, d); }
    static double centerY(const std::shared_ptr<Object>& o, double d = NAN) { return centerY(*o, d); }
    static platform::display::Point center(const std::shared_ptr<Object>& o, const std::shared_ptr<Object>& on) {
        return center(*o, *on);
    }
};

} // namespace dravik::tools
