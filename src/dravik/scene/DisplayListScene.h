#pragma once
#include "dravik/base/Application.h"
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/ComponentRegistry.h"
#include "platform/display/Event.h"
#include "platform/native/MovieClip.h"
#include "platform/native/Sprite.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::components {
class DisplayListComponent;
}

namespace dravik::scene {

// Base of the screens of the display-list mode: a movie clip of the native display list. When
// it is first placed it builds its widgets from a registry of its own (by the rules of the
// scene graph's screens) and runs `init()`; it has no pivot step and no layout clip. The scene
// machine calls `ready()`, `script()` and `terminate()` as for every screen.
class DisplayListScene : public platform::native::MovieClip, public base::Classed {
    ZV_CLASS_DECL()

public:
    DisplayListScene();
    ~DisplayListScene() override;

    // The unqualified class name.
    const std::string& className() const { return classInfo().name; }
    // Holds the screen's widgets; the screen's own content lies under it.
    std::shared_ptr<platform::native::Sprite> componentContainer;
    // How many times the base `script` has run.
    int32_t cue = 0;

    virtual void init() {}
    virtual void ready() {}
    virtual void terminate() {}
    // With an event: stops this handler from running again for that event's type on its
    // current target. Removes every debug hint and counts the call.
    virtual void script(platform::display::Event* event = nullptr);

    // The same request as SceneController::transition (the kind has no default here).
    void transition(const base::ClassInfo& to, int type, double timeScale = 1, bool removeOnComplete = true);

    // The first child of the widget container with the unqualified name of `component`.
    std::shared_ptr<components::DisplayListComponent> getComponent(const base::ClassInfo& component) const;
    const std::vector<std::shared_ptr<components::DisplayListComponent>>& widgets() const { return widgets_; }

    // Puts any child but the widget container just below it.
    platform::display::DisplayObjectPtr addChild(platform::display::DisplayObjectPtr child) override;

    static void addComponent(const base::ClassInfo& component, std::optional<base::ClassList> scenes = std::nullopt,
                             std::optional<base::ClassList> excludedScenes = std::nullopt);
    struct State {
        ComponentRegistry registry;
    };
    static State& shared();
    static void resetShared() { shared() = {}; }

    bool built() const { return built_; }

private:
    void firstAdd();
    std::vector<std::shared_ptr<components::DisplayListComponent>> widgets_;
    bool built_ = false, disposedLogged_ = false;
};

using DisplayListScenePtr = std::shared_ptr<DisplayListScene>;

} // namespace dravik::scene
