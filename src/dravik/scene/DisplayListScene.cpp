/*
 * Builds a screen on its first arrival on the stage and passes its requests on to shared services.
 * The constructor only installs a listener; `firstAdd` then creates the widget container, has the
 * shared registry fill it and calls `init()`. From then on `addChild` slips content under that
 * container. The screen must be owned by a `shared_ptr` before it is placed, since building calls
 * `shared_from_this()`.
 */
#include "dravik/scene/DisplayListScene.h"
#include "dravik/scene/BelowWidgets.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/tools/Hints.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"

namespace dravik::scene {

using components::DisplayListComponent;
using platform::display::DisplayObjectPtr;
using platform::display::Event;

ZV_CLASS_DEF_ROOT(dravik::scene::DisplayListScene, "dravik::scene")


DisplayListScene::State& DisplayListScene::shared() {
    static State s;
    return s;
}

DisplayListScene::DisplayListScene() {
    // The listener belongs to the screen and goes with it.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !built_) firstAdd();
    });
}

DisplayListScene::~DisplayListScene() = default;

void DisplayListScene::firstAdd() {
    // Set before anything is built, so a later arrival, as when a kept screen gets a new wrapper,
    // does not build it again.
    built_ = true;
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        // Only the first removal is logged; a kept screen can leave the stage several times.
        if (e.target() != this || disposedLogged_) return;
        disposedLogged_ = true;
        platform::core::Log::debugLine("Disposed: " + className());
    });
    componentContainer = platform::native::Sprite::create();
    // Placed before the build, so that widgets appended to it reach the stage at once.
    MovieClip::addChild(componentContainer);
    auto self = std::static_pointer_cast<DisplayListScene>(shared_from_this());
    shared().registry.build<DisplayListComponent>(className(), self, *componentContainer, widgets_);
    init();
}

void DisplayListScene::script(Event* event) {
    if (event) tools::Quick::removeEvent(*event);
    tools::Hints::removeAllHints();
    ++cue;
}

void DisplayListScene::transition(const base::ClassInfo& to, int type, double timeScale, bool removeOnComplete) {
    SceneController::transition(to, type, timeScale, removeOnComplete);
}

std::shared_ptr<DisplayListComponent> DisplayListScene::getComponent(const base::ClassInfo& component) const {
    // There is no container before the first placement. Only its direct children are searched, so
    // a widget taken out of it is not found.
    if (!componentContainer) return nullptr;
    for (const auto& child : componentContainer->children())
        if (auto w = std::dynamic_pointer_cast<DisplayListComponent>(child); w && w->className() == component.name)
            return w;
    return nullptr;
}

DisplayObjectPtr DisplayListScene::addChild(DisplayObjectPtr child) {
    return addBelowWidgets<platform::native::MovieClip>(*this, std::move(child), componentContainer);
}

void DisplayListScene::addComponent(const base::ClassInfo& component, std::optional<base::ClassList> scenes,
                                    std::optional<base::ClassList> excludedScenes) {
    shared().registry.add(component, std::move(scenes), std::move(excludedScenes));
}

} // namespace dravik::scene
