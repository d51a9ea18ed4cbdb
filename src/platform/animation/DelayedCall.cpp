#include "platform/animation/DelayedCall.h"

namespace platform::animation {

std::shared_ptr<DelayedCall> DelayedCall::create(std::function<void()> fn, double delay, int repeatCount,
                                                 core::Owner owner) {
    return std::shared_ptr<DelayedCall>(new DelayedCall(std::move(fn), delay, repeatCount, std::move(owner)));
}

bool DelayedCall::advanceTime(double dt) {
    if (done_) return false;
    auto self = shared_from_this();
    elapsed_ += dt;
    while (!done_ && elapsed_ >= delay_ - 1e-9) {
        elapsed_ -= delay_;
        ++count_;
        bool last = repeat_ > 0 && count_ >= repeat_;
        auto fn = fn_;
        auto keep = owner_.hold();
        if (!keep) last = true; // the owner is gone or no longer current: dropped, not run
        if (last) {
            done_ = true;
            fn_ = nullptr;
        }
        if (fn && keep) fn();
        if (delay_ <= 0) break; // at most one call a frame for a zero delay
    }
    return !done_;
}

} // namespace platform::animation
