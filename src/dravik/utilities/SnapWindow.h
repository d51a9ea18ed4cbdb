#pragma once
#include "platform/display/Geometry.h"
#include <optional>
#include <vector>

namespace dravik::utilities {

// Snaps a dragged desktop window into the corners of the visible screen.
class SnapWindow {
public:
    struct State {
        bool snapped = false;
        int snapDistance = 10;
        int borderOffset = 0;
        platform::display::Point center;
        // The frame work that watches the window's moves (0: snapping is off), the window's
        // bounds as last seen, and whether a snap is moving the window just now.
        int watchHandle = 0;
        platform::display::Rectangle lastBounds;
        bool moving = false;
    };
    static State& state();

    static void enableSnap();
    static void disableSnap();
    static bool enabled();

    // One move of the window from `before` to `after` (outer bounds) over displays with the
    // given bounds and visible bounds. Returns where the window goes instead when the move is
    // cancelled (a snap, or a small move while snapped); nothing when the move is allowed.
    static std::optional<platform::display::Point> onMove(const platform::display::Rectangle& before,
                                                          const platform::display::Rectangle& after,
                                                          const std::vector<platform::display::Rectangle>& displays,
                                                          const std::vector<platform::display::Rectangle>& visible);
    static void reset();
};

} // namespace dravik::utilities
