#pragma once
#include "platform/animation/Animatable.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"
#include <functional>
#include <type_traits>
#include <vector>

namespace platform::animation {

// Advances tweens, timelines and delayed calls each frame. `main()` is the application's juggler,
// advanced in the Animation phase of every frame.
class Juggler {
public:
    static Juggler& main();
    // Empties the main juggler and puts its clock back, if it was made (tests).
    static void resetMain();

    void add(AnimatablePtr a);
    void remove(const Animatable* a);
    bool contains(const Animatable* a) const;
    // Stops every tween of `target` (also inside timelines), without completing them. Objects
    // are matched by their whole-object address, whatever base pointer is given.
    template <class T> void removeTweens(const T* target) { removeTweensOf(identity(target)); }
    template <class T> bool containsTweens(const T* target) const { return containsTweensOf(identity(target)); }
    void removeTweensOf(const void* identity);
    bool containsTweensOf(const void* identity) const;
    template <class T> static const void* identity(const T* p) {
        if constexpr (std::is_polymorphic_v<T>) return p ? dynamic_cast<const void*>(p) : nullptr;
        else return p;
    }
    // Stops everything without completing anything.
    void purge();

    // A call `delay` seconds from now; one that names an owner is dropped when its owner is gone
    // or no longer current by then.
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> fn, double delay, core::Owner owner = {});
    // A tween of `target`; one that names an owner stops (without completing) once its owner is
    // gone or no longer current.
    std::shared_ptr<Tween> tween(std::shared_ptr<core::Properties> target, double seconds,
                                 EaseFn ease = Easing::defaultEase, core::Owner owner = {});
    std::shared_ptr<Tween> tween(std::shared_ptr<core::Properties> target, double seconds, core::Owner owner) {
        return tween(std::move(target), seconds, Easing::defaultEase, std::move(owner));
    }

    void advanceTime(double dt);
    size_t size() const { return items_.size(); }
    double elapsedTime() const { return elapsed_; }
    bool paused() const { return paused_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

private:
    std::vector<AnimatablePtr> items_;
    double elapsed_ = 0;
    bool paused_ = false;
    uint64_t generation_ = 0;
};

} // namespace platform::animation
