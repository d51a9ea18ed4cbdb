#include "dravik/base/Application.h"
#include "dravik/components/Component.h"
#include "dravik/scene/GpuScene.h"

namespace dravik::base {

// The display-list mode keeps registries of its own; this game leaves that mode off, so every
// registration goes to the engine's screen and widget bases.

void Application::addComponent(const ClassInfo& component, std::optional<ClassList> scenes,
                               std::optional<ClassList> excludedScenes) {
    if (scenes) {
        scene::GpuScene::addComponent(component, std::move(scenes), std::move(excludedScenes));
        return;
    }
    // An application-level widget: made now, placed by start().
    if (auto w = std::dynamic_pointer_cast<components::Component>(component.create()))
        components.push_back(std::move(w));
}

void Application::customize(const ClassInfo& component, PropertySet properties, std::optional<ClassList> scenes) {
    if (scenes) {
        components::Component::customize(component, std::move(properties), std::move(scenes));
        return;
    }
    unscopedCustomizations.push_back(std::move(properties));
    unscopedCustomizationClasses.push_back(&component);
}

} // namespace dravik::base
