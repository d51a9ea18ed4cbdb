/*
 * Offers static queries without any stored state, so a caller that keeps a result has to ask again
 * after a resize.
 */
#pragma once
#include <string>

namespace dravik::device {

// The visible screen in design units, and the design area.
class Screen {
public:
    static int width();
    static int height();
    // Edges are measured from the design area's corner, so left and top are negative where a
    // margin lies before it.
    static int left();
    static int top();
    static int right();
    static int bottom();
    static double centerX();
    static double centerY();
    static int stageWidth();
    static int stageHeight();
    static int stageLeft() { return 0; }
    static int stageTop() { return 0; }
    static int stageRight();
    static int stageBottom();
    static int letterBoxWidth();
    static int letterBoxHeight();
    static double scaleFactor();
    static std::string aspectRatio();
    static double aspectRatioFloat();
};

} // namespace dravik::device
