#pragma once
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"
#include <map>
#include <memory>

namespace platform::input {

// Turns pointer input (in stage coordinates) into touch events on the display tree. A touch
// keeps the object it began on until it ends; hovering moves between objects.
class TouchProcessor {
public:
    static TouchProcessor& get();

    void setRoot(std::shared_ptr<display::Stage> root) { root_ = std::move(root); }
    const std::shared_ptr<display::Stage>& root() const { return root_; }

    // Pointer input, in root stage coordinates.
    void begin(int id, double x, double y);
    void move(int id, double x, double y);
    void end(int id, double x, double y);
    void hover(double x, double y);

    // A whole tap at a point (began, then ended at the same place).
    void tap(double x, double y, int id = 0);

    // With multi-touch off, a touch that begins while another is down is ignored.
    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool multiTouch() const { return multiTouch_; }

    // Objects currently under a finger, for recognisers.
    size_t activeTouches() const { return touches_.size(); }
    void reset();

private:
    void dispatch(Touch& t, const std::shared_ptr<display::DisplayObject>& extra = nullptr);
    std::shared_ptr<display::DisplayObject> hit(double x, double y);
    std::shared_ptr<display::Stage> root_;
    std::map<int, Touch> touches_;
    std::weak_ptr<display::DisplayObject> hoverTarget_;
    bool multiTouch_ = true;
};

} // namespace platform::input
