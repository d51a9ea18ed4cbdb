#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/Texture.h"

namespace platform::display {

// A display object that shows a vector drawing. The drawing is rasterised into a texture when it
// changes, at the pixel scale at which the shape is drawn (so it stays smooth when scaled up).
// Bounds and touches follow the drawing's bounds.
class Shape : public DisplayObject {
public:
    Shape();
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    // The texture now shown (rasterised at one pixel per unit when not drawn yet); null for an
    // empty drawing. It covers `textureArea()` of the shape's units.
    std::shared_ptr<Texture> texture();
    Rectangle textureArea() const { return area_; }
    double resolution() const { return resolution_; }
    int redrawCount() const { return redraws_; }

    Rectangle getBounds(const DisplayObject* target) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;
    void dispose() override;

private:
    void redraw(double scale);
    Graphics graphics_;
    uint64_t drawnVersion_ = ~uint64_t(0);
    std::shared_ptr<Texture> texture_;
    Rectangle area_;
    double resolution_ = 0;
    int redraws_ = 0;
    std::shared_ptr<DisplayObject> placement_;
};

using ShapePtr = std::shared_ptr<Shape>;

} // namespace platform::display
