/*
 * Sends registrations that come with a scene list to the screen and widget bases, and keeps the
 * others in the process-wide settings. Unscoped customizations wait there in two parallel vectors
 * until a widget is checked against them by class. displayListMode is read at the moment of a
 * scoped call, so it must have its final value before that.
 */
#include "dravik/base/Application.h"
#include "dravik/base/Root.h"
#include "dravik/components/Component.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/scene/DisplayListScene.h"
#include "dravik/scene/GpuScene.h"

namespace dravik::base {

// With screens, registrations go to the screen and widget bases of the mode the program runs
// in: the native display list's in the display-list mode, the engine's otherwise.

void Application::addComponent(const ClassInfo& component, std::optional<ClassList> scenes,
                               std::optional<ClassList> excludedScenes) {
    // An empty list still counts as given; only nullopt makes an application-level widget, and
    // excludedScenes then has no effect.
    if (scenes) {
        if (settings().displayListMode) scene::DisplayListScene::addComponent(component, std::move(scenes), std::move(excludedScenes));
        else scene::GpuScene::addComponent(component, std::move(scenes), std::move(excludedScenes));
        return;
    }
    // An application-level widget: made now, placed by start().
    auto made = component.create();
    // The type of the made object picks the list, not the mode. A class without a factory yields
    // null, fails both casts and registers nothing.
    if (auto w = std::dynamic_pointer_cast<components::Component>(made)) settings().components.push_back(std::move(w));
    else if (auto n = std::dynamic_pointer_cast<components::DisplayListComponent>(made))
        settings().displayListComponents.push_back(std::move(n));
}

void Application::customize(const ClassInfo& component, PropertySet properties, std::optional<ClassList> scenes) {
    if (scenes) {
        if (settings().displayListMode)
            components::DisplayListComponent::customize(component, std::move(properties), std::move(scenes));
        else components::Component::customize(component, std::move(properties), std::move(scenes));
        return;
    }
    // Both vectors grow together, since index i pairs a property set with its class. The
    // descriptor is kept by address and must outlive the settings.
    settings().unscopedCustomizations.push_back(std::move(properties));
    settings().unscopedCustomizationClasses.push_back(&component);
}

void Application::applyUnscopedCustomizations(platform::display::DisplayObject& widget, const ClassInfo& cls) {
    // isA also matches derived classes, so a customization of a base reaches its subclasses. Sets
    // are applied in the order they were registered.
    for (size_t i = 0; i < settings().unscopedCustomizations.size() && i < settings().unscopedCustomizationClasses.size(); ++i)
        if (cls.isA(settings().unscopedCustomizationClasses[i])) Root::applyProperties(widget, settings().unscopedCustomizations[i]);
}

} // namespace dravik::base
