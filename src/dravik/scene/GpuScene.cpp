#include "dravik/scene/GpuScene.h"
#include "dravik/components/Component.h"
#include "dravik/demo/Hints.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace dravik::scene {

using components::Component;
using platform::display::DisplayObjectPtr;
using platform::display::Event;
using platform::display::Sprite;

ZV_CLASS_DEF_ROOT(dravik::scene::GpuScene, "dravik.scene")

std::vector<GpuScene::AllScreensEntry> GpuScene::allScreensComponents;
std::map<std::string, base::ClassList> GpuScene::sceneComponents;
std::shared_ptr<LayoutBundle> GpuScene::layoutBundle;

namespace {
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Screens, [] {
    GpuScene::allScreensComponents.clear();
    GpuScene::sceneComponents.clear();
    GpuScene::layoutBundle.reset();
});
} // namespace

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

    // 4-5. construct the widgets: every-screen ones first, then this screen's own
    auto self = std::static_pointer_cast<GpuScene>(shared_from_this());
    const std::string& name = className();
    auto make = [&](const base::ClassInfo* cls) {
        if (!cls) return;
        auto w = std::dynamic_pointer_cast<Component>(cls->create());
        if (!w) return; // not a widget class, or an abstract one
        w->setParentScene(self);
        widgets_.push_back(std::move(w));
    };
    auto all = allScreensComponents;
    for (const auto& entry : all) {
        bool excluded = false;
        if (entry.excluded)
            for (const base::ClassInfo* ex : *entry.excluded)
                if (ex && ex->qualifiedName().find(name) != std::string::npos) {
                    excluded = true;
                    break;
                }
        if (!excluded) make(entry.component);
    }
    auto own = sceneComponents.find(name);
    if (own != sceneComponents.end()) {
        auto list = own->second;
        for (const base::ClassInfo* cls : list) make(cls);
    }

    // 6. each widget's first-add step (layout clip, customizations, init) as it is appended
    auto widgets = widgets_;
    for (auto& w : widgets) componentContainer->addChild(w);
    // 7.
    for (auto& w : widgets) w->ready();

    // 8. the layout clip lies under everything
    if (layoutBundle) {
        if (auto clip = layoutBundle->createClip("_Layouts", name)) {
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
    demo::Hints::removeAllHints();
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
    if (!child) return child;
    int ci = componentContainer ? getChildIndex(componentContainer.get()) : -1;
    if (child == componentContainer || ci < 0) return Sprite::addChild(std::move(child));
    if (child->parent() == this) {
        // Already here: move it to just below the container.
        int cur = getChildIndex(child.get());
        setChildIndex(child.get(), cur < ci ? ci - 1 : ci);
        return child;
    }
    return addChildAt(std::move(child), ci);
}

void GpuScene::addComponent(const base::ClassInfo& component, std::optional<base::ClassList> scenes,
                            std::optional<base::ClassList> excludedScenes) {
    if (scenes && !scenes->empty()) {
        for (const base::ClassInfo* s : *scenes)
            if (s) sceneComponents[s->name].push_back(&component);
        return;
    }
    allScreensComponents.push_back({&component, std::move(excludedScenes)});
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
