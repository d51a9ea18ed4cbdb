#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"
#include <memory>
#include <vector>

namespace platform::input {

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// One finger (or the mouse), in stage coordinates, and the object it started on.
struct Touch {
    int id = 0;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    TouchPhase phase = TouchPhase::Hover;
    int tapCount = 1;
    double timestamp = 0;
    std::weak_ptr<display::DisplayObject> target;

    // Whether the touch's target is `obj` or inside it.
    bool isTouching(const display::DisplayObject* obj) const;
    display::Point location(const display::DisplayObject* space) const;
};

// A bubbling "touch" event with the touches that changed this frame.
class TouchEvent : public display::Event {
public:
    explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}
    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch on `target` (or inside it), of `phase` when given.
    const Touch* getTouch(const display::DisplayObject* target, const TouchPhase* phase = nullptr) const;
    const Touch* getTouch(const display::DisplayObject* target, TouchPhase phase) const { return getTouch(target, &phase); }
    std::vector<const Touch*> getTouches(const display::DisplayObject* target, const TouchPhase* phase = nullptr) const;

private:
    std::vector<Touch> touches_;
};

} // namespace platform::input
