#pragma once
#include "platform/animation/Timeline.h"
#include "platform/display/DisplayObject.h"
#include <functional>

namespace dravik::scene {

// The animations of the kinds of change of screen (Transitions), on the outgoing and incoming
// objects: the screens themselves on the scene graph, their wrappers on the native display list.
struct TransitionKinds {
    struct Geometry {
        double stageWidth = 0, stageHeight = 0, centerX = 0, centerY = 0;
        // Off-screen positions of the sliding kinds.
        double top = 0, bottom = 0, left = 0, right = 0;
        // A quarter turn in the objects' angle unit (radians on the scene graph, degrees on the
        // native display list).
        double quarterTurn = 0;
    };

    // Puts the tweens of kind `code` on the timeline; false for a code outside the table.
    static bool add(int code, platform::animation::Timeline& tl, const platform::display::DisplayObjectPtr& O,
                    const platform::display::DisplayObjectPtr& N, const Geometry& g);

    // The child index at which the incoming screen is added: above the outgoing one for the kinds
    // that show it over the old screen (manual, fade, zoom in), below it for the rest.
    static int incomingIndex(int code);
    // A random code becomes one of the kinds 1 to 25, drawn from `random` (0..1) when it is set;
    // every other code stays as it is.
    static int resolve(int code, const std::function<double()>& random);
    // Plays kind `code` from O to N at `timeScale` and calls `finish` at its end. A code outside
    // the table logs why and calls `finish` at once: nothing else would ever end the change.
    static void play(int code, double timeScale, const platform::display::DisplayObjectPtr& O,
                     const platform::display::DisplayObjectPtr& N, const Geometry& g, std::function<void()> finish);
};

} // namespace dravik::scene
