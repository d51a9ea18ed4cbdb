#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"

namespace dravik::demo {

// Debug hints: frames over tappable objects, added and removed by the touch utilities when the
// application's `hints` setting is on. The frames themselves come with the loading graphics;
// until then these calls keep the list empty and do nothing else.
class Hints {
public:
    static bool hintsEnabled;

    static void addObjHint(const platform::display::DisplayObjectPtr& target);
    static void removeObjHint(const platform::display::DisplayObjectPtr& target);
    static void removeAllHints();
    static void toggleHints(platform::display::Event* event = nullptr);
};

} // namespace dravik::demo
