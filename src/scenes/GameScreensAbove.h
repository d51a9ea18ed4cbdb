#pragma once
#include "controls/ScreensAbove.h"

namespace scenes {

// The screens' answers to the controls: the profile screen's player (`user` of `Profile`) and the
// menu's leaving animation while the menu is the current screen.
class GameScreensAbove : public controls::ScreensAbove {
public:
    void setProfileUser(const UserPtr& user) override;
    bool menuAnimateOut(Step step) override;
};

} // namespace scenes
