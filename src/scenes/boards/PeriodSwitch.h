#pragma once
#include "platform/display/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include <functional>
#include <memory>

namespace scenes::boards {

// The period tag at the top right of a leaderboard: "weekly" (or "daily") and "all_time" in one
// place, one of them at scale 0, under an invisible button 50 units larger on every side. The
// button answers one tap per arming; a switch shrinks the shown tag in 0.35 s, then grows the
// other in 0.35 s, and only then says it is done.
class PeriodSwitch {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    static constexpr double MARGIN = 50, HALF_SWAP = 0.35, RIGHT_INSET = 70;

    // Tags centred at `centerY`, their right edge RIGHT_INSET in from the visible screen's right.
    static std::shared_ptr<PeriodSwitch> create(const Parent& parent, double centerY);

    // Arms the button for one tap that runs `onTap`.
    void arm(std::function<void()> onTap);
    // Swaps the tags towards `lifetime`; `done` runs once the new tag has grown.
    void swap(bool lifetime, std::function<void()> done);

    platform::display::ImagePtr weekly, allTime;
    platform::display::ButtonPtr button;
};

} // namespace scenes::boards
