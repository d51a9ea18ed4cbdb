/*
 * Keeps one Touch per finger id, from begin to end, and sends each change to the object found when
 * the finger went down. Only begin and hover search the tree; move and end reuse the stored target
 * and ignore ids that are not down. Hovering works only while no touch is down.
 */
#include "platform/input/TouchProcessor.h"
#include "platform/core/Runtime.h"

namespace platform::input {

TouchProcessor& TouchProcessor::get() {
    static TouchProcessor* p = new TouchProcessor(); // never destroyed (see NativeStage)
    return *p;
}

// Touches still down are dropped without an Ended event.
void TouchProcessor::reset() {
    touches_.clear();
    hoverTarget_.reset();
    root_.reset();
    multiTouch_ = true;
}

std::shared_ptr<display::DisplayObject> TouchProcessor::hit(double x, double y) {
    if (!root_) return nullptr;
    auto* h = root_->hitTest({x, y}, true);
    if (!h) return nullptr;
    return h->weak_from_this().lock();
}

void TouchProcessor::dispatch(Touch& t, const std::shared_ptr<display::DisplayObject>& extra) {
    auto target = t.target.lock();
    TouchEvent ev({t});
    if (target) target->dispatchEvent(ev);
    if (extra && extra != target) {
        // The previous hover target learns that the pointer has left it.
        TouchEvent left({t});
        extra->dispatchEvent(left);
    }
}

void TouchProcessor::begin(int id, double x, double y) {
    // An id that is already down passes even with multi-touch off, and its touch starts afresh.
    if (!multiTouch_ && !touches_.empty() && !touches_.count(id)) return;
    Touch t;
    t.id = id;
    t.globalX = t.previousGlobalX = x;
    t.globalY = t.previousGlobalY = y;
    t.phase = TouchPhase::Began;
    t.timestamp = core::Runtime::get().now();
    auto h = hit(x, y);
    t.target = h;
    touches_[id] = t;
    dispatch(touches_[id]);
}

void TouchProcessor::move(int id, double x, double y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch& t = it->second;
    if (t.globalX == x && t.globalY == y) return;
    t.previousGlobalX = t.globalX;
    t.previousGlobalY = t.globalY;
    t.globalX = x;
    t.globalY = y;
    t.phase = TouchPhase::Moved;
    t.timestamp = core::Runtime::get().now();
    // Handlers get a copy, so the stored touch stays as it is if they change the event or end the
    // touch.
    Touch copy = t;
    dispatch(copy);
}

void TouchProcessor::end(int id, double x, double y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch t = it->second;
    // Erased before dispatch, so handlers no longer see this finger in activeTouches() and may
    // begin a new touch with the same id.
    touches_.erase(it);
    t.previousGlobalX = t.globalX;
    t.previousGlobalY = t.globalY;
    t.globalX = x;
    t.globalY = y;
    t.phase = TouchPhase::Ended;
    t.timestamp = core::Runtime::get().now();
    dispatch(t);
}

void TouchProcessor::hover(double x, double y) {
    if (!touches_.empty()) return;
    Touch t;
    t.id = 0;
    t.globalX = t.previousGlobalX = x;
    t.globalY = t.previousGlobalY = y;
    t.phase = TouchPhase::Hover;
    t.timestamp = core::Runtime::get().now();
    auto h = hit(x, y);
    t.target = h;
    auto old = hoverTarget_.lock();
    hoverTarget_ = h;
    // The old target gets the touch with its new target, so getTouch(old) finds nothing unless the
    // pointer moved to an object inside it.
    dispatch(t, old);
}

// If begin ignores the touch because another is down, end finds no such id and sends nothing.
void TouchProcessor::tap(double x, double y, int id) {
    begin(id, x, y);
    end(id, x, y);
}

} // namespace platform::input
