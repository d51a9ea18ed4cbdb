#pragma once
#include "platform/animation/Animatable.h"
#include <functional>
#include <vector>

namespace platform::animation {

class Tween;

// Tweens and calls placed at times, run together; a time scale speeds the whole up.
class Timeline : public Animatable {
public:
    static std::shared_ptr<Timeline> create();

    // Places a tween at `at` seconds from the start.
    Timeline& insert(std::shared_ptr<Tween> tween, double at = 0);
    // Places a call at `at` seconds.
    Timeline& call(std::function<void()> fn, double at);
    Timeline& onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    Timeline& setTimeScale(double s) { timeScale_ = s; return *this; }
    double timeScale() const { return timeScale_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }
    double elapsed() const { return elapsed_; }
    // The end of the last tween or call.
    double duration() const;

    bool advanceTime(double dt) override;
    bool animates(const void* t) const override;
    bool removeTarget(const void* t) override;

private:
    Timeline() = default;
    struct Item {
        double at;
        std::shared_ptr<Tween> tween;
        std::function<void()> fn;
        bool started = false, done = false;
    };
    std::vector<Item> items_;
    std::function<void()> onComplete_;
    double timeScale_ = 1, elapsed_ = 0;
    bool paused_ = false, done_ = false;
};

} // namespace platform::animation
