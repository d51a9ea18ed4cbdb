#pragma once
#include "platform/animation/Animatable.h"
#include <functional>

namespace platform::animation {

// Calls a function after a delay (optionally several times, 0 = forever), driven by a juggler.
class DelayedCall : public Animatable {
public:
    static std::shared_ptr<DelayedCall> create(std::function<void()> fn, double delay, int repeatCount = 1);
    bool advanceTime(double dt) override;
    bool isComplete() const { return done_; }
    void cancel() { done_ = true; fn_ = nullptr; }

private:
    DelayedCall(std::function<void()> fn, double d, int r) : fn_(std::move(fn)), delay_(d), repeat_(r) {}
    std::function<void()> fn_;
    double delay_, elapsed_ = 0;
    int repeat_, count_ = 0;
    bool done_ = false;
};

} // namespace platform::animation
