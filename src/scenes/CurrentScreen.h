#pragma once
#include "architecture/RequestOwner.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include <memory>

namespace scenes {

// What a late reply or timer of a screen may touch: the screen behind a weak handle, only while
// it still exists and is the current screen.
class CurrentScreen {
public:
    // The owner of a screen's late callbacks, timers and tweens: the screen, while it is alive
    // and the current screen.
    static architecture::RequestOwner owner(dravik::scene::GpuScene& screen) {
        return architecture::RequestOwner::screen(screen);
    }
    // The same for the screen behind a weak handle (already gone when the handle is empty).
    template <class T>
    static architecture::RequestOwner owner(const std::weak_ptr<T>& screen) {
        return architecture::RequestOwner::screenBehind(screen);
    }
    // The owner of what a screen does whether or not it is current: the screen while it is alive.
    static platform::core::Owner alive(dravik::scene::GpuScene& screen) {
        return platform::core::Owner::of(screen.shared_from_this());
    }
    // `fn` bound to `screen`: it runs only while the screen is alive and current (and the screen
    // stays alive while it runs), so it may use the screen directly.
    template <class F>
    static auto bind(dravik::scene::GpuScene& screen, F fn) {
        return owner(screen).bind(std::move(fn));
    }
    template <class T>
    static std::shared_ptr<T> of(const std::weak_ptr<T>& weak) {
        auto screen = weak.lock();
        if (!screen || dravik::scene::SceneController::state().currentScene != screen) return nullptr;
        return screen;
    }
    // A weak handle of `screen`, typed.
    template <class T>
    static std::weak_ptr<T> handle(T* screen) {
        return std::static_pointer_cast<T>(screen->shared_from_this());
    }
};

} // namespace scenes
