#include "dravik/scene/GpuScene.h"
#include "dravik/scene/BelowWidgets.h"
#include "dravik/components/Component.h"
#include "dravik/tools/Hints.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"

namespace dravik::scene {

using components::Component;
using platform::display::DisplayObjectPtr;
using platform::display::Event;
using platform::display::Sprite;

ZV_CLASS_DEF_ROOT(dravik::scene::GpuScene, "dravik.scene")


GpuScene::State& GpuScene::shared() {
    static State s;
    return s;
}

GpuScene::GpuScene() {
    // Listeners on the screen itself go with the screen.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !built_) firstAdd();
    });
}

GpuScene::~GpuScene() = default;

void GpuScene::firstAdd() {
    built_ = true;
    // 1. the first removal from the stage is logged
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() != this || disposedLogged_) return;
        disposedLogged_ = true;
        platform::core::Log::debugLine("Disposed: " + className());
    });

    // 2. content coordinates are design coordinates
    double cx = device::Screen::stageWidth() / 2.0, cy = device::Screen::stageHeight() / 2.0;
    setX(cx);
    setPivotX(cx);
    setY(cy);
    setPivotY(cy);

    // 3. the widget container
    componentContainer = Sprite::create();
    Sprite::addChild(componentContainer);

    // 4-7. the widgets: every-screen ones first, then this screen's own; all constructed, then
    // appended (each running its first-add step: layout clip, customizations, init), then ready
    auto self = std::static_pointer_cast<GpuScene>(shared_from_this());
    const std::string& name = className();
    shared().registry.build<Component>(name, self, *componentContainer, widgets_);

    // 8. the layout clip lies under everything
    if (shared().layoutBundle) {
        if (auto clip = shared().layoutBundle->createClip("_Layouts", name)) {
            layout = clip;
            addChildAt(clip, 0);
        }
    }
    // 9.
    init();
}

void GpuScene::script(Event* event) {
    // Handed to an event as a handler, it runs once for that event's type.
    if (event) tools::Quick::removeEvent(*event);
    tools::Hints::removeAllHints();
    ++cue;
}

void GpuScene::transition(const base::ClassInfo& to, int type, double timeScale, bool removeOnComplete) {
    SceneController::transition(to, type, timeScale, removeOnComplete);
}

std::shared_ptr<Component> GpuScene::getComponent(const base::ClassInfo& component) const {
    for (const auto& w : widgets_)
        if (w->className() == component.name) return w;
    return nullptr;
}

DisplayObjectPtr GpuScene::addChild(DisplayObjectPtr child) {
    return addBelowWidgets<platform::display::Sprite>(*this, std::move(child), componentContainer);
}

void GpuScene::addComponent(const base::ClassInfo& component, std::optional<base::ClassList> scenes,
                            std::optional<base::ClassList> excludedScenes) {
    shared().registry.add(component, std::move(scenes), std::move(excludedScenes));
}

void GpuScene::untilLeft(std::function<void()> undo) {
    if (undo) untilLeft_.push_back(std::move(undo));
}

void GpuScene::leave() {
    auto keep = shared_from_this();
    terminate();
    auto undos = std::move(untilLeft_);
    untilLeft_.clear();
    for (auto& undo : undos) undo();
}

} // namespace dravik::scene
