#pragma once
#include "platform/display/Geometry.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform::display {

class Texture;

// A vector drawing recorded as commands (line style, fills, rectangles, rounded rectangles,
// circles, ellipses, arcs and pie slices, straight and curved paths) and rasterised with Cairo,
// anti-aliased, into straight-alpha RGBA pixels.
//
// Lines are drawn centred on the path, with round caps and joins, in the line style current when
// the path was drawn. A fill covers the paths drawn between `beginFill` and `endFill` (or the next
// `beginFill`), even-odd, so a shape drawn inside another of the same fill makes a hole. Angles
// are in radians; 0 points along +x and angles grow clockwise on screen (y grows downwards).
class Graphics {
public:
    Graphics() = default;

    void clear();

    // A line of `thickness` units from here on; a thickness of 0 or less (or NaN) draws no line.
    void lineStyle(double thickness = 0, uint32_t color = 0, double alpha = 1);
    void beginFill(uint32_t color, double alpha = 1);
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic curve through the control point to the anchor.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double anchorX, double anchorY);

    void drawRect(double x, double y, double width, double height);
    // Corners are quarter-ellipses of full width `ellipseWidth` and full height `ellipseHeight`
    // (negative or NaN: the same as the width), each limited to the rectangle's size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    // The ellipse inside the box (x, y, width, height).
    void drawEllipse(double x, double y, double width, double height);
    // An open arc of the circle around (cx, cy) from `startAngle` to `endAngle` (clockwise when
    // `endAngle` is larger).
    void drawArc(double cx, double cy, double radius, double startAngle, double endAngle);
    // A closed pie slice: centre, arc from `startAngle` to `endAngle`, back to the centre.
    void drawPieSlice(double cx, double cy, double radius, double startAngle, double endAngle);

    bool empty() const { return cmds_.empty(); }
    // Changes with every command, so cached rasters can tell that they are stale.
    uint64_t version() const { return version_; }

    // The drawing's bounds: every drawn path (also those with neither line nor fill), widened by
    // half the line where a line is drawn. Empty (0,0,0,0) for nothing drawn.
    Rectangle bounds() const;

    // Rasterises at `scale` pixels per unit into a buffer of the bounds' size (rounded up),
    // the bounds' top-left corner at pixel (0, 0).
    std::vector<uint8_t> rasterize(double scale, int& width, int& height, Rectangle& boundsOut) const;
    // A texture of the drawing cropped to its bounds, on a transparent background, at `scale`
    // pixels per unit. Null when nothing with a size was drawn.
    std::shared_ptr<Texture> toTexture(double scale = 1) const;
    // Draws into a transparent texture of `width` x `height` pixels through the matrix `m`
    // (drawing units to pixels); nothing is cropped.
    std::shared_ptr<Texture> drawToTexture(int width, int height, const Matrix& m = Matrix{}) const;

    // Replays the drawing on a Cairo context (in the context's current user space).
    void replay(cairo_t* cr) const;

    // Converts Cairo's premultiplied ARGB32 pixels (native-endian words) into straight RGBA bytes.
    static std::vector<uint8_t> unpremultiply(const unsigned char* argb, int width, int height, int stride);

private:
    struct Style;
    // Builds the paths on `cr` and calls `group` for each finished group of paths (at a change
    // of line style or fill, and at the end) with the group's style; the path is cleared after.
    void run(cairo_t* cr, const std::function<void(cairo_t*, const Style&)>& group) const;
    enum class Op { LineStyle, BeginFill, EndFill, MoveTo, LineTo, CurveTo, CubicTo, Rect, RoundRect, Ellipse, Arc, Pie };
    struct Cmd {
        Op op;
        double v[6] = {0, 0, 0, 0, 0, 0};
        uint32_t color = 0;
    };
    void add(Cmd c);
    std::vector<Cmd> cmds_;
    uint64_t version_ = 0;
    mutable uint64_t boundsVersion_ = ~uint64_t(0);
    mutable Rectangle bounds_;
};

} // namespace platform::display
