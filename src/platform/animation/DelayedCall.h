#pragma once
#include "platform/animation/Animatable.h"
#include "platform/core/Owner.h"
#include <functional>

namespace platform::animation {

// Calls a function after a delay (optionally several times, 0 = forever), driven by a juggler.
// A call that names an owner is dropped, without running, once the owner is gone or no longer
// current when it comes due; the owner is kept alive while the function runs.
class DelayedCall : public Animatable {
public:
    static std::shared_ptr<DelayedCall> create(std::function<void()> fn, double delay, int repeatCount = 1,
                                               core::Owner owner = {});
    bool advanceTime(double dt) override;
    bool isComplete() const { return done_; }
    void cancel() { done_ = true; fn_ = nullptr; }

private:
    DelayedCall(std::function<void()> fn, double d, int r, core::Owner o)
        : fn_(std::move(fn)), owner_(std::move(o)), delay_(d), repeat_(r) {}
    std::function<void()> fn_;
    core::Owner owner_;
    double delay_, elapsed_ = 0;
    int repeat_, count_ = 0;
    bool done_ = false;
};

} // namespace platform::animation
