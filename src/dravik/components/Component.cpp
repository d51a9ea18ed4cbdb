/*
 * Runs a widget's one-time steps from its stage events. The constructor only registers listeners;
 * the first arrival on the stage triggers layout, customization and init() in that order, and the
 * first removal afterwards stops the widget's tweens. The customizations and layout bundle are
 * shared by all widgets.
 */
#include "dravik/components/Component.h"
#include "platform/animation/Juggler.h"

namespace dravik::components {

using platform::display::Event;

ZV_CLASS_DEF_ROOT(dravik::components::Component, "dravik.components")


Component::State& Component::shared() {
    static State s;
    return s;
}

Component::Component() {
    // Both listeners belong to this object and go with it.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !added_) firstAdd();
    });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() == this && added_ && !removed_) firstRemove();
    });
}

Component::~Component() = default;

void Component::firstAdd() {
    // Set first, so an add event raised during the steps below cannot start them again.
    added_ = true;
    if (shared().layoutBundle) {
        if (auto clip = shared().layoutBundle->createClip("_Layouts", className())) {
            layout = clip;
            addChild(clip);
        }
    }
    // Comes before init(), which may build from these values: SpinnerRing sizes its ring by the
    // customized radius.
    base::Root::customizeComponent(*this, shared().customizations);
    init();
}

void Component::firstRemove() {
    removed_ = true;
    // Tweens know their target as its property interface.
    const platform::core::Properties* self = this;
    platform::animation::Juggler::main().removeTweens(self);
}

void Component::customize(const base::ClassInfo& component, base::PropertySet properties,
                          std::optional<base::ClassList> scenes) {
    // Only the address of the class information is kept, so it must outlive the list. Widgets
    // already added do not get the new entry.
    shared().customizations.push_back({&component, std::move(properties), std::move(scenes)});
}

} // namespace dravik::components
