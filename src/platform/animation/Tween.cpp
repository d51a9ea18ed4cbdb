/*
 * Moves values from start to end along an easing curve. The animate functions collect a getter, a
 * setter and an end for each value; advanceTime then uses up the delay, reads the starts still
 * unknown, applies the eased ratio and handles repeats or completion. Callbacks may end the tween
 * midway, so done_ is tested again after them.
 */
#include "platform/animation/Tween.h"
#include <algorithm>
#include <stdexcept>

namespace platform::animation {

std::shared_ptr<Tween> Tween::create(std::shared_ptr<core::Properties> target, double seconds, EaseFn ease) {
    // An empty ease is replaced here, because apply calls ease_ without testing it.
    return std::shared_ptr<Tween>(new Tween(std::move(target), seconds, ease ? std::move(ease) : EaseFn(Easing::defaultEase)));
}

Tween::Prop Tween::resolve(const std::string& property) const {
    std::optional<core::Properties::Accessor> a;
    if (target_) a = target_->numberProperty(property);
    if (!a || !a->get || !a->set)
        throw std::invalid_argument("Tween: the target has no property '" + property + "' that can be animated");
    Prop p;
    p.get = std::move(a->get);
    p.set = std::move(a->set);
    return p;
}

// The start is not read here but when the delay is over, so the tween sets out from the value held
// then.
Tween& Tween::animate(const std::string& property, double end) {
    Prop p = resolve(property);
    p.end = end;
    props_.push_back(std::move(p));
    return *this;
}

Tween& Tween::fromTo(const std::string& property, double start, double end) {
    Prop p = resolve(property);
    p.start = start;
    p.end = end;
    p.hasStart = true;
    // The start value shows at once, even while a delay is still running.
    p.set(start);
    props_.push_back(std::move(p));
    return *this;
}

Tween& Tween::animateFn(std::function<double()> get, std::function<void(double)> set, double end) {
    Prop p;
    p.get = std::move(get);
    p.set = std::move(set);
    p.end = end;
    props_.push_back(std::move(p));
    return *this;
}

// A tween without length counts as complete, which also avoids dividing by zero.
double Tween::progress() const { return time_ > 0 ? std::clamp(current_ / time_, 0.0, 1.0) : 1.0; }

void Tween::apply(double ratio) {
    // Reversal flips the progress before easing: from 0 to 100 with quadOut, a reversed ratio of
    // 0.25 eases 0.75 and gives 93.75.
    double r = reversed_ ? 1 - ratio : ratio;
    double e = ease_(r);
    for (auto& p : props_) {
        double v = p.start + (p.end - p.start) * e;
        p.set(v);
    }
}

bool Tween::advanceTime(double dt) {
    if (done_) return false;
    auto self = shared_from_this(); // callbacks may drop the last outside reference
    auto keep = owner_.hold();      // the owner stays alive while the callbacks run
    if (!keep) {
        // The owner is gone or no longer current: stop where it is, completing nothing, and
        // let go of everything the tween held for it.
        done_ = true;
        onStart_ = onUpdate_ = onComplete_ = onRepeat_ = nullptr;
        props_.clear();
        target_.reset();
        return false;
    }
    dt *= timeScale_;
    // A negative value means the delay has not been loaded yet; zero means it is used up.
    if (delayLeft_ < 0) delayLeft_ = delay_;
    if (delayLeft_ > 0) {
        if (dt < delayLeft_ - 1e-9) {
            delayLeft_ -= dt;
            return true;
        }
        // The rest of the step goes to the run: with a delay of 0.5 and steps of 0.3, the second
        // step leaves 0.1.
        dt -= delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        for (auto& p : props_) {
            if (p.hasStart) continue;
            p.start = p.get();
        }
        if (onStart_) onStart_();
        if (done_) return false;
    }
    current_ += dt;
    bool finishedRun = current_ >= time_ - 1e-9;
    apply(time_ > 0 ? std::min(current_ / time_, 1.0) : 1.0);
    if (onUpdate_) onUpdate_();
    if (done_) return false;
    if (finishedRun) {
        // -1 repeats forever; otherwise repeat_ counts the runs after the first, so 2 gives three
        // runs.
        if (repeat_ == -1 || repeated_ < repeat_) {
            ++repeated_;
            double carry = current_ - time_;
            current_ = 0;
            if (yoyo_) reversed_ = !reversed_;
            delayLeft_ = repeatDelay_;
            if (onRepeat_) onRepeat_();
            // Time left over goes into the next run. It is already scaled, so it is divided first:
            // at scale 2, a carry of 0.2 is passed as 0.1 and doubled again.
            if (carry > 0 && !done_) return advanceTime(carry / (timeScale_ != 0 ? timeScale_ : 1));
            return !done_;
        }
        // The state is settled and the target released before the callback, so a nested advance
        // returns at once.
        done_ = true;
        auto cb = std::move(onComplete_);
        onComplete_ = nullptr;
        target_.reset();
        if (cb) cb();
        return false;
    }
    return true;
}

} // namespace platform::animation
