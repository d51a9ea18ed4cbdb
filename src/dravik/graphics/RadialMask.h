#pragma once
#include "dravik/components/Component.h"
#include "platform/display/Canvas.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include <memory>
#include <vector>

namespace dravik::graphics {

// A pie-slice mask over another display object: only the share `value` of a full turn shows,
// starting straight below the centre and going on clockwise on screen through the left side.
// The slice is a polygon of `sides` sides (at least 3) that encloses the target's circle.
//
// It takes the target's position and sits beside the target, in the target's parent. Once it is
// on the stage it makes its canvas and becomes the target's mask. It is not drawn itself and
// takes no touches.
class RadialMask : public components::Component {
    ZV_CLASS_DECL()

public:
    // Makes the mask and adds it to the target's parent (when it has one).
    static std::shared_ptr<RadialMask> create(const std::shared_ptr<platform::display::DisplayObject>& target);
    explicit RadialMask(const std::shared_ptr<platform::display::DisplayObject>& target);

    double value() const { return value_; }
    // Redraws the mask at once.
    void setValue(double v);
    int sides() const { return sides_; }
    // Never below 3; redraws at once.
    void setSides(int n);
    // Kept for the framework's callers; nothing reads it.
    bool clockwise = true;

    std::shared_ptr<platform::display::DisplayObject> target() const { return target_.lock(); }
    const platform::display::CanvasPtr& canvas() const { return canvas_; }
    // The polygon last drawn: the centre, then the points on the enclosing circle in order.
    const std::vector<platform::display::Point>& polygon() const { return polygon_; }

    void init() override;
    // Only its area counts: nothing of it is drawn.
    void render(platform::render::RenderContext& ctx, double parentAlpha) override {}

private:
    void redraw();
    std::weak_ptr<platform::display::DisplayObject> target_;
    platform::display::CanvasPtr canvas_;
    std::vector<platform::display::Point> polygon_;
    double value_ = 0;
    int sides_ = 8;
};

using RadialMaskPtr = std::shared_ptr<RadialMask>;

} // namespace dravik::graphics
