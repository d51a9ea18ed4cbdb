#pragma once
#include "dravik/scene/SceneController.h"
#include <memory>

namespace scenes {

// What a late reply or timer of a screen may touch: the screen behind a weak handle, only while
// it still exists and is the current screen.
class CurrentScreen {
public:
    template <class T>
    static std::shared_ptr<T> of(const std::weak_ptr<T>& weak) {
        auto screen = weak.lock();
        if (!screen || dravik::scene::SceneController::currentScene != screen) return nullptr;
        return screen;
    }
    // A weak handle of `screen`, typed.
    template <class T>
    static std::weak_ptr<T> handle(T* screen) {
        return std::static_pointer_cast<T>(screen->shared_from_this());
    }
};

} // namespace scenes
