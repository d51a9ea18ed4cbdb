#pragma once
#include "dravik/base/Application.h"
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/ComponentRegistry.h"
#include "dravik/scene/LayoutBundle.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::components {
class Component;
}

namespace dravik::scene {

// Base of every screen. When it is first placed on the stage it builds its widgets from the
// registry (all-screens widgets first, then its own), lets each initialise, takes its layout
// clip and runs `init()`. The scene machine then calls `ready()` once, `script()` each time the
// screen becomes current and `terminate()` each time it is left.
class GpuScene : public platform::display::Sprite, public base::Classed {
    ZV_CLASS_DECL()

public:
    GpuScene();
    ~GpuScene() override;

    // The unqualified class name ("Menu").
    const std::string& className() const { return classInfo().name; }
    // Holds the screen's widgets; always the top child of the screen's own content.
    std::shared_ptr<platform::display::Sprite> componentContainer;
    // The layout clip taken from the layout bundle, or null.
    std::shared_ptr<platform::display::DisplayObject> layout;
    // How many times the base `script` has run.
    int32_t cue = 0;

    virtual void init() {}
    virtual void ready() {}
    virtual void terminate() {}
    // With an event: stops this handler from running again for that event's type on its
    // current target. Removes every debug hint and counts the call.
    virtual void script(platform::display::Event* event = nullptr);

    // Runs `undo` when the screen is next left, just after `terminate()`. Whatever a screen
    // installs in process-wide places for its visit (a one-time back handler, ...) is undone
    // through this, so none of it acts on a later screen.
    void untilLeft(std::function<void()> undo);
    // `terminate()`, then the undos collected by `untilLeft`, in the order they were given. The
    // scene machine calls it when the screen is left.
    void leave();

    // The same request as SceneController::transition.
    void transition(const base::ClassInfo& to, int type = 0, double timeScale = 1, bool removeOnComplete = true);

    // The first widget of this screen, in creation order, with the unqualified name of `component`.
    std::shared_ptr<components::Component> getComponent(const base::ClassInfo& component) const;
    template <class T>
    std::shared_ptr<T> getComponent() const {
        return std::dynamic_pointer_cast<T>(getComponent(T::staticClass()));
    }
    // The widgets in creation order.
    const std::vector<std::shared_ptr<components::Component>>& widgets() const { return widgets_; }

    // Appends `componentContainer`; puts any other child just below it, so the screen's own
    // content lies under its widgets. addChildAt is unchanged.
    platform::display::DisplayObjectPtr addChild(platform::display::DisplayObjectPtr child) override;

    // -- the registry (see ComponentRegistry::add)
    static void addComponent(const base::ClassInfo& component, std::optional<base::ClassList> scenes = std::nullopt,
                             std::optional<base::ClassList> excludedScenes = std::nullopt);
    struct State {
        ComponentRegistry registry;
        // Set by the asset loader once a layout bundle has been converted.
        std::shared_ptr<LayoutBundle> layoutBundle;
    };
    static State& shared();
    static void resetShared() { shared() = {}; }

    // Whether the first-add step has run.
    bool built() const { return built_; }

private:
    void firstAdd();
    std::vector<std::shared_ptr<components::Component>> widgets_;
    std::vector<std::function<void()>> untilLeft_;
    bool built_ = false, disposedLogged_ = false;
};

using GpuScenePtr = std::shared_ptr<GpuScene>;

} // namespace dravik::scene
