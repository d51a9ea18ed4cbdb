#pragma once
#include "dravik/base/ClassInfo.h"
#include <string>

namespace components {

// The game's widget registry: which widget each screen shows, and the property values a widget
// takes on which screens. `init` runs once, before the first screen opens.
class Components {
public:
    static void init();

    // The descriptor that names the screen `name` in the registry. Registrations match screens
    // by name, so the widgets need no screen classes.
    static const dravik::base::ClassInfo& screen(const std::string& name);
};

} // namespace components
