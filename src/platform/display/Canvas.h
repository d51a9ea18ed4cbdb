#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {

// A display object of filled polygons, drawn as solid triangles (no texture, no anti-aliasing).
// As a mask it shows exactly what its triangles cover.
class Canvas : public DisplayObject {
public:
    static std::shared_ptr<Canvas> create() { return std::make_shared<Canvas>(); }

    // The fill of the polygons drawn from now on (white, opaque, until the first call).
    void beginFill(uint32_t color = 0xFFFFFF, double alpha = 1);
    // Back to the white, opaque fill.
    void endFill();
    // A closed polygon through the points in order. Its edges should not cross; concave polygons
    // are fine. Fewer than three distinct points, or no area, draw nothing.
    void drawPolygon(const std::vector<Point>& points);
    // A circle, as a polygon fine enough that its edges do not show.
    void drawCircle(double x, double y, double radius);
    void clear();

    // What has been drawn: three points per triangle, in the canvas's own coordinates.
    const std::vector<Point>& triangles() const { return triangles_; }
    // The fill of each triangle.
    struct Fill {
        uint32_t color = 0xFFFFFF;
        double alpha = 1;
    };
    const std::vector<Fill>& fills() const { return fills_; }

    Rectangle getBounds(const DisplayObject* target) override;
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;

    // Splits a simple polygon into triangles (ear clipping), appended to `out`, three points each.
    static void triangulate(const std::vector<Point>& polygon, std::vector<Point>& out);

private:
    std::vector<Point> triangles_;
    std::vector<Fill> fills_;
    Fill fill_;
};

using CanvasPtr = std::shared_ptr<Canvas>;

} // namespace platform::display
