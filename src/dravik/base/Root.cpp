/*
 * Matches registered property values to widgets and sets them. customizeComponent picks the
 * entries that fit the target's class and screen and hands each to applyProperties;
 * unscopedCustomizations turns the application's settings into entries of the same form.
 */
#include "dravik/base/Root.h"
#include "platform/core/Log.h"

namespace dravik::base {

using platform::display::DisplayObject;
using platform::display::Event;

Root::Root() {
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        // The listener belongs to this object, so it cannot outlive it.
        if (e.target() == this) removeFromParent();
    });
}

void Root::applyProperties(DisplayObject& target, const PropertySet& properties) {
    for (const auto& [name, value] : properties) {
        // The current value decides: a property that exists but is still absent is logged and
        // skipped like an unknown one.
        auto current = target.getProperty(name);
        if (current && !current->isAbsent()) {
            target.setProperty(name, value);
        } else {
            platform::core::Log::debugLine("Component: " + classNameOf(&target) + ", does not have property: " + name);
        }
    }
}

void Root::customizeComponent(DisplayObject& target, const std::vector<Customization>& customizations) {
    // A target without class information cannot be matched and is left as it is.
    const ClassInfo* cls = classOf(&target);
    if (!cls) return;
    // The screen a widget sits on is its grandparent: widget -> componentContainer -> screen.
    std::string sceneName;
    if (auto* parent = target.parent())
        if (auto* grand = parent->parent()) sceneName = classNameOf(grand);
    // Walk a copy: a setter may register further customizations.
    auto entries = customizations;
    // Where several entries set the same property, the last one that fits wins.
    for (const auto& c : entries) {
        if (!c.component || !cls->isA(c.component)) continue;
        // An empty list differs from no list: it matches no screen, while no list applies without
        // looking at the screen.
        if (c.scenes) {
            if (sceneName.empty()) continue;
            for (const ClassInfo* s : *c.scenes)
                if (s && s->name == sceneName) applyProperties(target, c.properties);
        } else {
            applyProperties(target, c.properties);
        }
    }
}

std::vector<Root::Customization> Root::unscopedCustomizations() {
    std::vector<Customization> out;
    const auto& classes = Application::settings().unscopedCustomizationClasses;
    const auto& sets = Application::settings().unscopedCustomizations;
    // The two lists are paired by index and the shorter one sets the end: three classes with two
    // sets give two entries.
    for (size_t i = 0; i < classes.size() && i < sets.size(); ++i) out.push_back({classes[i], sets[i], std::nullopt});
    return out;
}

} // namespace dravik::base
