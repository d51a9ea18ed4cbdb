#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/input/TouchEvent.h"
#include <functional>
#include <map>
#include <memory>

namespace platform::input {

// Base of the gesture recognisers. A recogniser watches the touch events that reach its target
// (touches that begin on the target or inside it), tracks each finger by its touch id, and calls
// `onRecognized` when its gesture is complete. It holds its target weakly and stops listening when
// disposed of. Distances are in stage units, times on the runtime clock.
class Gesture : public std::enable_shared_from_this<Gesture> {
public:
    virtual ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    std::shared_ptr<display::DisplayObject> target() const { return target_.lock(); }

    // Runs on each recognition. While it runs, `event()` is the touch event that completed the
    // gesture (a callback may stop its propagation).
    std::function<void(Gesture&)> onRecognized;
    display::Event* event() const { return event_; }
    // Where the gesture was recognised, in stage coordinates.
    display::Point location() const { return location_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Stops listening and forgets the callback; the recogniser never reports again.
    void dispose();
    bool isDisposed() const { return disposed_; }
    // Forgets the fingers being tracked and any gesture in progress.
    virtual void reset();

    // Fingers now down on the target, by touch id.
    size_t activeTouches() const { return touches_.size(); }

protected:
    Gesture() = default;
    // Starts listening to the target's touch events (called by the subclasses' factories).
    void attach(const std::shared_ptr<display::DisplayObject>& target);

    // Called for each finger on the target, with `touches_` already updated (an ended finger is
    // removed after `touchEnded` returns).
    virtual void touchBegan(const Touch& t) = 0;
    virtual void touchMoved(const Touch& t) = 0;
    virtual void touchEnded(const Touch& t) = 0;

    void recognize(display::Point where);
    double now() const;

    struct Finger {
        display::Point start, current;
        double startTime = 0;
    };
    std::map<int, Finger> touches_;

private:
    void handle(display::Event& e);
    std::weak_ptr<display::DisplayObject> target_;
    int listener_ = 0;
    bool enabled_ = true, disposed_ = false;
    display::Event* event_ = nullptr;
    display::Point location_;
};

using GesturePtr = std::shared_ptr<Gesture>;

} // namespace platform::input
