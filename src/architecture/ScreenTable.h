#pragma once
#include "dravik/base/ClassInfo.h"
#include <string>
#include <vector>

namespace architecture {

// The game's screens by class name: the one place where a name that arrives as text (the target
// of a message box's "View", of a server notification, a kept-screen name) becomes a screen. The
// names are fixed here; the screens layer binds each name to its class once at start-up, so the
// widgets and the model below it can open a screen without knowing its class.
class ScreenTable {
public:
    // Every screen class name of the game, in a stable order.
    static const std::vector<std::string>& names();
    // Binds a fixed name to its class. A name outside the table is refused (returns false).
    static bool bind(const std::string& name, const dravik::base::ClassInfo& info);
    // The class of a screen named `name` ("Store", or "scenes.Store"); null when the name is not
    // one of the game's screens or is not bound yet.
    static const dravik::base::ClassInfo* find(const std::string& name);
    // The class of a screen that a name in text (a message's or notification's target) may open:
    // only a screen that stands on its own. A match's screens, the loading screen and the second
    // pages of forms (`Game`, `PregameSplash`, `Results`, `Loading`, `CreateGroup`,
    // `SubmitQuestionFields`) need the road that leads into them, so text never opens them.
    static const dravik::base::ClassInfo* findFromText(const std::string& name);
    // Whether `name` is one of those screens that text never opens.
    static bool needsARoad(const std::string& name);
    // Forgets every binding.
    static void reset();
};

} // namespace architecture
