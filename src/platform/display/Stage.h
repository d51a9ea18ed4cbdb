#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include <cstdint>

namespace platform::display {

// The root of a display tree: of a size in its own units and a background colour. Objects under
// a root stage are "on the stage".
class Stage : public DisplayObjectContainer {
public:
    Stage(double w, double h, uint32_t color = 0);
    static std::shared_ptr<Stage> create(double w, double h, uint32_t color = 0) {
        return std::make_shared<Stage>(w, h, color);
    }

    double stageWidth() const { return w_; }
    double stageHeight() const { return h_; }
    void setStageSize(double w, double h) { w_ = w; h_ = h; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t c) { color_ = c & 0xFFFFFF; }

    // Points outside the stage hit nothing; a point that hits no child hits the stage.
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    Rectangle getBounds(const DisplayObject* target) override;

    // Field of view of the perspective camera, in radians, and its focal length in stage units.
    double fieldOfView() const { return fov_; }
    void setFieldOfView(double radians) { fov_ = radians; }
    double focalLength() const;

private:
    double w_, h_;
    uint32_t color_;
    double fov_ = 1.0;
};

using StagePtr = std::shared_ptr<Stage>;

} // namespace platform::display
