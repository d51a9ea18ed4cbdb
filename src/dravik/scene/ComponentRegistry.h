#pragma once
#include "dravik/base/Application.h"
#include "dravik/base/ClassInfo.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::scene {

// Which widget classes a screen builds: those registered for every screen (but the excluded
// ones), then those registered for the screen by name. Each screen base keeps one of its own.
class ComponentRegistry {
public:
    struct AllScreensEntry {
        const base::ClassInfo* component;
        std::optional<base::ClassList> excluded;
    };

    // A non-empty `scenes`: the widget goes on each listed screen (by unqualified name).
    // Otherwise it goes on every screen but those whose name the qualified name of an excluded
    // class contains.
    void add(const base::ClassInfo& component, std::optional<base::ClassList> scenes,
             std::optional<base::ClassList> excludedScenes);
    // The widget classes of the screen `sceneName`, in the order they are built.
    std::vector<const base::ClassInfo*> classesFor(const std::string& sceneName) const;
    void clear();

    const std::vector<AllScreensEntry>& allScreens() const { return allScreens_; }
    const std::map<std::string, base::ClassList>& perScreen() const { return perScreen_; }

    // Builds a screen's widgets into `widgets`: all made first (each told its screen), then
    // appended one by one to `container` (each running its first-add step, when `widgets`
    // already lists them all), then `ready()` on each.
    template <class Widget, class Scene, class Container>
    void build(const std::string& sceneName, const std::shared_ptr<Scene>& scene, Container& container,
               std::vector<std::shared_ptr<Widget>>& widgets) const {
        for (const base::ClassInfo* cls : classesFor(sceneName)) {
            auto w = std::dynamic_pointer_cast<Widget>(cls->create());
            if (!w) continue; // not a widget class of this kind, or an abstract one
            w->setParentScene(scene);
            widgets.push_back(std::move(w));
        }
        auto made = widgets; // a widget's steps may change the screen's list
        for (auto& w : made) container.addChild(w);
        for (auto& w : made) w->ready();
    }

private:
    std::vector<AllScreensEntry> allScreens_;
    std::map<std::string, base::ClassList> perScreen_;
};

} // namespace dravik::scene
