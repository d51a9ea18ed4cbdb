/*
 * Runs tweens and calls from a single scaled clock, each starting when the clock reaches its time.
 * Items stay in the list and are marked done, and the timeline completes once none is left waiting
 * or running. Completion runs the callback once and makes later advances return false.
 */
#include "platform/animation/Timeline.h"
#include "platform/animation/Tween.h"
#include <algorithm>

namespace platform::animation {

std::shared_ptr<Timeline> Timeline::create() { return std::shared_ptr<Timeline>(new Timeline()); }

Timeline& Timeline::insert(std::shared_ptr<Tween> tween, double at) {
    items_.push_back({at, std::move(tween), nullptr});
    return *this;
}

Timeline& Timeline::call(std::function<void()> fn, double at) {
    items_.push_back({at, nullptr, std::move(fn)});
    return *this;
}

double Timeline::duration() const {
    double d = 0;
    // A call has no length: a tween of 3 seconds placed at 2 and a call at 4 give 5.
    for (auto& i : items_) d = std::max(d, i.at + (i.tween ? i.tween->totalTime() : 0));
    return d;
}

bool Timeline::advanceTime(double dt) {
    if (done_) return false;
    if (paused_) return true;
    auto self = shared_from_this();
    double before = elapsed_;
    elapsed_ += dt * timeScale_;
    bool allDone = true;
    for (size_t k = 0; k < items_.size() && !done_; ++k) {
        Item& it = items_[k];
        if (it.done) continue;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.
        if (elapsed_ + 1e-9 < it.at) {
            allDone = false;
            continue;
        }
        if (it.fn) {
            // Marked and copied before it runs, so the call happens once and survives the list
            // growing under it.
            it.done = true;
            auto fn = it.fn;
            fn();
            continue;
        }
        // Time this tween gets this frame: from its start or from the last frame.
        double local = it.started ? (elapsed_ - before) : (elapsed_ - it.at);
        it.started = true;
        // For a tween at 1, a step from 0.9 to 1.2 passes on 0.2, and later frames pass on the
        // whole scaled step.
        if (!it.tween->advanceTime(std::max(local, 0.0))) it.done = true;
        else allDone = false;
    }
    if (done_) return false;
    if (allDone) {
        done_ = true;
        auto cb = std::move(onComplete_);
        onComplete_ = nullptr;
        if (cb) cb();
        return false;
    }
    return true;
}

bool Timeline::animates(const void* t) const {
    for (auto& i : items_)
        if (!i.done && i.tween && i.tween->target() == t) return true;
    return false;
}

bool Timeline::removeTarget(const void* t) {
    // Marking instead of erasing keeps the indexes of a running advanceTime valid. Pending calls
    // keep the timeline alive.
    for (auto& i : items_)
        if (i.tween && i.tween->target() == t) i.done = true;
    return std::all_of(items_.begin(), items_.end(), [](const Item& i) { return i.done; });
}

} // namespace platform::animation
