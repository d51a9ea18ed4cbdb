#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/base/Root.h"
#include "platform/native/Sprite.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::scene {
class DisplayListScene;
}

namespace dravik::components {

// Base of the widgets of the display-list mode: a sprite of the native display list. When it
// first reaches the stage it gets the customizations registered for it and runs `init()` (there
// is no layout clip); when it first leaves the stage the tweens of the widget itself stop.
class DisplayListComponent : public platform::native::Sprite, public base::Classed {
    ZV_CLASS_DECL()

public:
    DisplayListComponent();
    ~DisplayListComponent() override;

    std::shared_ptr<scene::DisplayListScene> parentScene() const { return parentScene_.lock(); }
    void setParentScene(const std::shared_ptr<scene::DisplayListScene>& s) { parentScene_ = s; }
    const std::string& className() const { return classInfo().name; }

    virtual void init() {}
    virtual void ready() {}

    // Registers property values for a widget class (and those derived from it), on the listed
    // screens, or, with no list, for application-level widgets.
    static void customize(const base::ClassInfo& component, base::PropertySet properties,
                          std::optional<base::ClassList> scenes = std::nullopt);
    struct State {
        std::vector<base::Root::Customization> customizations;
    };
    static State& shared();
    static void resetShared() { shared() = {}; }

    bool added() const { return added_; }

private:
    void firstAdd();
    std::weak_ptr<scene::DisplayListScene> parentScene_;
    bool added_ = false, removed_ = false;
};

} // namespace dravik::components
