/*
 * Answers which touches of an event concern an object by climbing from each touch's target through
 * its parents.
 */
#include "platform/input/TouchEvent.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform::input {

bool Touch::isTouching(const display::DisplayObject* obj) const {
    // The target is held weakly, so a touch whose object has been destroyed matches nothing.
    auto t = target.lock();
    if (!t || !obj) return false;
    for (const display::DisplayObject* o = t.get(); o; o = o->parent())
        if (o == obj) return true;
    return false;
}

display::Point Touch::location(const display::DisplayObject* space) const {
    if (!space) return {globalX, globalY};
    return space->globalToLocal({globalX, globalY});
}

// The result points into this event's own list and must not outlive it. A null phase matches every
// phase.
const Touch* TouchEvent::getTouch(const display::DisplayObject* target, const TouchPhase* phase) const {
    for (auto& t : touches_)
        if (t.isTouching(target) && (!phase || t.phase == *phase)) return &t;
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const display::DisplayObject* target, const TouchPhase* phase) const {
    std::vector<const Touch*> out;
    for (auto& t : touches_)
        if (t.isTouching(target) && (!phase || t.phase == *phase)) out.push_back(&t);
    return out;
}

} // namespace platform::input
