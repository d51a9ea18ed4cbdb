#pragma once
#include "platform/animation/Timeline.h"
#include "platform/display/DisplayObject.h"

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
};

} // namespace dravik::scene
