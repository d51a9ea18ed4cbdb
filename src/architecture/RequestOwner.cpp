/*
 * Builds owners whose check asks SceneController for the current screen each time it runs, so an
 * outcome is dropped once another screen has taken over; screens are compared by address, widgets
 * by walking up their parents.
 */
#include "architecture/RequestOwner.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"

namespace architecture {

using dravik::scene::SceneController;

RequestOwner RequestOwner::screen(const std::shared_ptr<dravik::scene::GpuScene>& screen) {
    // Compared by address only while `holds` has found the screen alive, so the address is its.
    const dravik::scene::GpuScene* raw = screen.get();
    return of(screen, [raw] { return SceneController::state().currentScene.get() == raw; });
}

RequestOwner RequestOwner::screen(dravik::scene::GpuScene& screen) {
    // shared_from_this needs a shared_ptr already holding the screen, so this cannot be used from
    // its constructor.
    return RequestOwner::screen(std::static_pointer_cast<dravik::scene::GpuScene>(screen.shared_from_this()));
}

RequestOwner RequestOwner::screenBehind(const std::weak_ptr<dravik::scene::GpuScene>& screen) {
    auto s = screen.lock();
    return s ? RequestOwner::screen(s) : RequestOwner(platform::core::Owner::gone());
}

RequestOwner RequestOwner::widget(const std::shared_ptr<platform::display::DisplayObject>& widget) {
    const platform::display::DisplayObject* raw = widget.get();
    return of(widget, [raw] {
        const platform::display::DisplayObject* screen = SceneController::state().currentScene.get();
        // With no current screen, no widget counts as current.
        if (!screen) return false;
        // Starts at the widget itself, so the current screen passed as a widget also holds.
        for (const platform::display::DisplayObject* o = raw; o; o = o->parent())
            if (o == screen) return true;
        return false;
    });
}

RequestOwner RequestOwner::currentScreen() {
    return SceneController::state().currentScene ? screen(SceneController::state().currentScene) : RequestOwner();
}

} // namespace architecture
