/*
 * Gives native display-list widgets their one-time steps: the first arrival on the stage applies
 * the customizations and runs init(), and the first removal stops the tweens. The list of
 * customizations is separate from the one Component keeps.
 */
#include "dravik/components/DisplayListComponent.h"
#include "dravik/scene/DisplayListScene.h"
#include "platform/animation/Juggler.h"

namespace dravik::components {

using platform::display::Event;

ZV_CLASS_DEF_ROOT(dravik::components::DisplayListComponent, "dravik::components")


DisplayListComponent::State& DisplayListComponent::shared() {
    static State s;
    return s;
}

DisplayListComponent::DisplayListComponent() {
    // The listener belongs to the widget and goes with it.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !added_) firstAdd();
    });
}

DisplayListComponent::~DisplayListComponent() = default;

void DisplayListComponent::firstAdd() {
    added_ = true;
    // Registered only on the first arrival, so it needs no check of added_, and before init(), so
    // a removal during init() is heard too.
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() != this || removed_) return;
        removed_ = true;
        platform::animation::Juggler::main().removeTweens(static_cast<const platform::core::Properties*>(this));
    });
    // Values are set before init() runs, so init() can rely on them.
    base::Root::customizeComponent(*this, shared().customizations);
    init();
}

void DisplayListComponent::customize(const base::ClassInfo& component, base::PropertySet properties,
                                     std::optional<base::ClassList> scenes) {
    shared().customizations.push_back({&component, std::move(properties), std::move(scenes)});
}

} // namespace dravik::components
