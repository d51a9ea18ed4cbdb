/*
 * Converts between an object's x or y, which place its pivot, and its edges or middle, one axis at
 * a time. `center` feeds the middle read from one object to the other as destination, so both need
 * the same parent coordinates.
 */
#include "dravik/tools/Position.h"

namespace dravik::tools {

double Position::top(Object& o, double d) {
    if (std::isnan(d)) return o.y() - o.pivotY();
    o.setY(d + o.pivotY());
    return o.y();
}

double Position::bottom(Object& o, double d) {
    if (std::isnan(d)) return o.y() - o.pivotY() + o.height();
    // With d 100, pivot 5 and height 20, y becomes 85; reading gives 85 - 5 + 20 = 100 again.
    o.setY(d + o.pivotY() - o.height());
    return o.y();
}

double Position::left(Object& o, double d) {
    if (std::isnan(d)) return o.x() - o.pivotX() * o.scaleX();
    o.setX(d + o.pivotX());
    return o.x();
}

double Position::right(Object& o, double d) {
    if (std::isnan(d)) return o.x() - o.pivotX() + o.width();
    o.setX(d + o.pivotX() - o.width());
    return o.x();
}

double Position::centerX(Object& o, double d) {
    if (std::isnan(d)) return o.x() - o.pivotX() + o.width() / 2;
    o.setX(d - o.width() / 2 + o.pivotX());
    return o.x();
}

double Position::centerY(Object& o, double d) {
    if (std::isnan(d)) return o.y() - o.pivotY() + o.height() / 2;
    o.setY(d - o.height() / 2 + o.pivotY());
    return o.y();
}

platform::display::Point Position::center(Object& o, Object& on) {
    double x = centerX(o, centerX(on));
    double y = centerY(o, centerY(on));
    return {x, y};
}

} // namespace dravik::tools
