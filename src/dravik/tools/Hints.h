#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"
#include <vector>

namespace dravik::tools {

// Debug hints: a translucent green frame over every object with a tap handler, swipe or gesture
// tap, added and removed by the touch utilities when the application's `hints` setting is on,
// and shown or hidden all together. The screen base clears them at every change of screen.
class Hints {
public:
    static constexpr uint32_t kColor = 0x13CA4A;
    static constexpr double kFadeSeconds = 0.25;

    struct State {
        // Whether hints are visible; off at start.
        bool hintsEnabled = false;
        // The hint frames, oldest first.
        std::vector<platform::display::DisplayObjectPtr> hints;
    };
    static State& state();
    static void reset() { state() = {}; }

    // A frame of lines 10 / (the larger scale) thick: for a container, of its unscaled size as
    // its last child; for anything else, of its size in its parent at its position, on top of
    // its parent. It fades in when hints are on and is hidden otherwise.
    static void addObjHint(const platform::display::DisplayObjectPtr& target);
    // Takes away the oldest hint that lies where `target`'s hint would be.
    static void removeObjHint(const platform::display::DisplayObjectPtr& target);
    static void removeAllHints();
    // Flips `hintsEnabled` and shows or hides every hint; the event is ignored (a key or button
    // handler).
    static void toggleHints(platform::display::Event* event = nullptr);
};

} // namespace dravik::tools
