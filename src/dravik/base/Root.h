#pragma once
#include "dravik/base/Application.h"
#include "dravik/base/ClassInfo.h"
#include "platform/display/Sprite.h"
#include <optional>
#include <vector>

namespace dravik::base {

// A sprite that takes itself off its parent as soon as it is on the stage. It holds the routine
// that applies customizations to a widget.
class Root : public platform::display::Sprite {
public:
    // One customization: a widget class, the property values it gets, and the screens it applies
    // on (none: an unscoped customization).
    struct Customization {
        const ClassInfo* component = nullptr;
        PropertySet properties;
        std::optional<ClassList> scenes;
    };

    Root();

    // Applies, in order, every customization that fits `target` (an instance of the entry's
    // class or of a class derived from it). A scoped entry applies once for each of its screens
    // whose name is the unqualified class name of the target's grandparent.
    static void customizeComponent(platform::display::DisplayObject& target,
                                   const std::vector<Customization>& customizations);

    // The unscoped customizations that Application::customize collected, in registration order.
    static std::vector<Customization> unscopedCustomizations();

    // Sets each property whose current value is set; logs the others.
    static void applyProperties(platform::display::DisplayObject& target, const PropertySet& properties);
};

} // namespace dravik::base
