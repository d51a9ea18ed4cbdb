#pragma once
#include "platform/animation/Animatable.h"
#include "platform/animation/Easing.h"
#include "platform/core/Owner.h"
#include "platform/core/Properties.h"
#include <functional>
#include <string>
#include <vector>

namespace platform::animation {

// Animates numeric properties of a target from their values at the start to end values.
// The tween keeps its target alive until it is finished or stopped.
class Tween : public Animatable {
public:
    // `target` may be null for a tween of functions only.
    static std::shared_ptr<Tween> create(std::shared_ptr<core::Properties> target, double seconds,
                                         EaseFn ease = Easing::defaultEase);

    // Animates a property by name to `end`, from its value when the tween starts. The name is
    // resolved here, once; a target without such a property throws std::invalid_argument.
    Tween& animate(const std::string& property, double end);
    // Sets `start` at once and animates to `end` (the name resolved as for `animate`).
    Tween& fromTo(const std::string& property, double start, double end);
    // Animates any value through a getter and a setter.
    Tween& animateFn(std::function<double()> get, std::function<void(double)> set, double end);

    Tween& setDelay(double s) { delay_ = s; return *this; }
    // Extra repetitions after the first run; -1 repeats forever.
    Tween& setRepeat(int n) { repeat_ = n; return *this; }
    // Runs back and forth when repeating.
    Tween& setYoyo(bool on) { yoyo_ = on; return *this; }
    Tween& setRepeatDelay(double s) { repeatDelay_ = s; return *this; }
    Tween& onStart(std::function<void()> f) { onStart_ = std::move(f); return *this; }
    Tween& onUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }
    Tween& onComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    Tween& onRepeat(std::function<void()> f) { onRepeat_ = std::move(f); return *this; }
    // Binds the tween to `owner`: once the owner is gone or no longer current the tween stops
    // where it is, without completing and without calling any of its callbacks again. The owner
    // is kept alive while a callback runs.
    Tween& ownedBy(core::Owner owner) { owner_ = std::move(owner); return *this; }

    double totalTime() const { return time_; }
    double currentTime() const { return current_; }
    double progress() const;
    bool isComplete() const { return done_; }
    void setTimeScale(double s) { timeScale_ = s; }

    bool advanceTime(double dt) override;
    // The whole target object's address (whatever base the tween sees it through).
    const void* target() const override { return identity_; }


private:
    Tween(std::shared_ptr<core::Properties> t, double s, EaseFn e)
        : target_(std::move(t)), identity_(target_ ? dynamic_cast<const void*>(target_.get()) : nullptr),
          time_(s), ease_(std::move(e)) {}
    struct Prop {
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0, end = 0;
        bool hasStart = false;
    };
    Prop resolve(const std::string& property) const;
    void apply(double ratio);
    std::shared_ptr<core::Properties> target_;
    const void* identity_;
    double time_;
    EaseFn ease_;
    std::vector<Prop> props_;
    double delay_ = 0, repeatDelay_ = 0, timeScale_ = 1;
    int repeat_ = 0, repeated_ = 0;
    bool yoyo_ = false, started_ = false, done_ = false, reversed_ = false;
    double current_ = 0, delayLeft_ = -1;
    std::function<void()> onStart_, onUpdate_, onComplete_, onRepeat_;
    core::Owner owner_;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace platform::animation
