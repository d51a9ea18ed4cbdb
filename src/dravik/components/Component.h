#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/base/Root.h"
#include "dravik/scene/LayoutBundle.h"
#include "platform/display/Sprite.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::scene {
class GpuScene;
}

namespace dravik::components {

// Base of every per-screen widget. When it first reaches the stage it takes its layout clip,
// gets the customizations registered for it and runs `init()`; when it first leaves the stage
// the tweens of the widget itself stop.
class Component : public platform::display::Sprite, public base::Classed {
    ZV_CLASS_DECL()

public:
    Component();
    ~Component() override;

    // The screen that built it (null for a widget made outside the registry, or once that screen
    // is gone).
    std::shared_ptr<scene::GpuScene> parentScene() const { return parentScene_.lock(); }
    void setParentScene(const std::shared_ptr<scene::GpuScene>& s) { parentScene_ = s; }
    // The unqualified class name ("SpinnerRing").
    const std::string& className() const { return classInfo().name; }
    // The layout clip taken from the layout bundle, or null.
    std::shared_ptr<platform::display::DisplayObject> layout;

    virtual void init() {}
    virtual void ready() {}

    // Registers property values for a widget class (and the classes derived from it), on the
    // listed screens only, or, with no list, for application-level widgets.
    static void customize(const base::ClassInfo& component, base::PropertySet properties,
                          std::optional<base::ClassList> scenes = std::nullopt);
    struct State {
        // The scoped customizations, in registration order.
        std::vector<base::Root::Customization> customizations;
        // Set by the asset loader once a layout bundle has been converted.
        std::shared_ptr<scene::LayoutBundle> layoutBundle;
    };
    static State& shared();
    static void resetShared() { shared() = {}; }

    // Whether the first-add step has run.
    bool added() const { return added_; }

private:
    void firstAdd();
    void firstRemove();
    std::weak_ptr<scene::GpuScene> parentScene_;
    bool added_ = false, removed_ = false;
};

} // namespace dravik::components
