/*
 * Keeps pointers to widget classes in two tables, one for every screen with optional exclusions
 * and one keyed by unqualified screen name, and merges both on lookup; duplicates are kept, and a
 * registered class must outlive the registry.
 */
#include "dravik/scene/ComponentRegistry.h"

namespace dravik::scene {

void ComponentRegistry::add(const base::ClassInfo& component, std::optional<base::ClassList> scenes,
                            std::optional<base::ClassList> excludedScenes) {
    // With a non-empty list the exclusions are ignored; an empty list counts as none given.
    if (scenes && !scenes->empty()) {
        for (const base::ClassInfo* s : *scenes)
            if (s) perScreen_[s->name].push_back(&component);
        return;
    }
    allScreens_.push_back({&component, std::move(excludedScenes)});
}

std::vector<const base::ClassInfo*> ComponentRegistry::classesFor(const std::string& name) const {
    std::vector<const base::ClassInfo*> out;
    for (const auto& entry : allScreens_) {
        bool excluded = false;
        // A substring test: an excluded class `MainMenu` also keeps the widget off a screen named
        // `Menu`.
        if (entry.excluded)
            for (const base::ClassInfo* ex : *entry.excluded)
                if (ex && ex->qualifiedName().find(name) != std::string::npos) {
                    excluded = true;
                    break;
                }
        if (!excluded && entry.component) out.push_back(entry.component);
    }
    auto own = perScreen_.find(name);
    if (own != perScreen_.end())
        for (const base::ClassInfo* cls : own->second)
            if (cls) out.push_back(cls);
    return out;
}

void ComponentRegistry::clear() {
    allScreens_.clear();
    perScreen_.clear();
}

} // namespace dravik::scene
