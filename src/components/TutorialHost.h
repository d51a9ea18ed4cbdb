#pragma once
#include "platform/display/DisplayObject.h"

namespace components {

// What the first-run tutorial points at on the screen that runs it (the menu), besides the side
// menu's button and the mode selector's buttons, which it finds among the screen's widgets. A
// control that is not there (null) gets no spotlight.
class TutorialHost {
public:
    virtual ~TutorialHost() = default;
    // The medal of the player's photo (`rankingIcon` of the menu's `profile`).
    virtual platform::display::DisplayObjectPtr tutorialRankMedal() const = 0;
    // The photo's number, the player's coins (`txtScore`).
    virtual platform::display::DisplayObjectPtr tutorialScore() const = 0;
    // The store and events buttons (`shopButton`, `eventButton`).
    virtual platform::display::DisplayObjectPtr tutorialShopButton() const = 0;
    virtual platform::display::DisplayObjectPtr tutorialEventButton() const = 0;
};

} // namespace components
