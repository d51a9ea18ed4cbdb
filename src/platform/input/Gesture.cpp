/*
 * Turns the touch events of one target into per-finger records and hands each change to the
 * subclass hooks, which call `recognize` when their gesture is complete. `attach` connects the
 * recogniser to the target, and `handle` then does the tracking. Callbacks may dispose of the
 * recogniser in the middle of an event, so the code keeps it alive and checks its state again as
 * it goes.
 */
#include "platform/input/Gesture.h"
#include "platform/core/Runtime.h"

namespace platform::input {

Gesture::~Gesture() {
    if (auto t = target_.lock(); t && listener_) t->removeEventListener(display::Event::TOUCH, listener_);
}

void Gesture::attach(const std::shared_ptr<display::DisplayObject>& target) {
    target_ = target;
    if (!target) return;
    // The target's listener must not own the recogniser. This also needs a shared_ptr to own it
    // already, so `attach` cannot work from a constructor.
    std::weak_ptr<Gesture> self = weak_from_this();
    listener_ = target->addEventListener(display::Event::TOUCH, [self](display::Event& e) {
        if (auto g = self.lock()) g->handle(e);
    });
}

void Gesture::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) reset();
}

void Gesture::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (auto t = target_.lock(); t && listener_) t->removeEventListener(display::Event::TOUCH, listener_);
    // Zero tells the destructor that there is no listener left to remove.
    listener_ = 0;
    onRecognized = nullptr;
    touches_.clear();
}

void Gesture::reset() { touches_.clear(); }

double Gesture::now() const { return core::Runtime::get().now(); }

void Gesture::recognize(display::Point where) {
    location_ = where;
    if (!onRecognized) return;
    // The callback may drop the last outside reference to this recogniser.
    auto keep = shared_from_this();
    auto fn = onRecognized; // the callback may dispose of the recogniser
    fn(*this);
}

void Gesture::handle(display::Event& e) {
    if (disposed_ || !enabled_) return;
    auto* te = dynamic_cast<TouchEvent*>(&e);
    auto target = target_.lock();
    if (!te || !target) return;
    auto keep = shared_from_this();
    // Saved and put back at the end, so a touch event handled inside a callback does not lose the
    // outer one.
    display::Event* outer = event_;
    event_ = &e;
    for (const Touch& t : te->touches()) {
        if (disposed_) break;
        if (!t.isTouching(target.get())) continue;
        display::Point p{t.globalX, t.globalY};
        switch (t.phase) {
        case TouchPhase::Began: {
            Finger f;
            f.start = f.current = p;
            f.startTime = now();
            touches_[t.id] = f;
            touchBegan(t);
            break;
        }
        case TouchPhase::Moved: {
            auto it = touches_.find(t.id);
            if (it == touches_.end()) break; // began before the recogniser existed
            it->second.current = p;
            touchMoved(t);
            break;
        }
        case TouchPhase::Ended: {
            auto it = touches_.find(t.id);
            // Not tracked, for example because `reset` ran while the finger was down; it is
            // ignored until it begins again.
            if (it == touches_.end()) break;
            it->second.current = p;
            touchEnded(t);
            // Erased by id, not through `it`: the hook may have led to `dispose` or `reset`, which
            // clear the map and leave the iterator invalid.
            touches_.erase(t.id);
            break;
        }
        default: break;
        }
    }
    event_ = outer;
}

} // namespace platform::input
