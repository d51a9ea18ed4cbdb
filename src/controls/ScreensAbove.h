#pragma once
#include <functional>
#include <memory>

namespace architecture::game {
class User;
}

namespace controls {

// What the controls need from the screens above them: the profile screen's player, and the
// menu's leaving animation before a profile photo opens the profile. The game installs one
// implementation at start-up (`installScreensAbove`). This base is what the controls talk to
// while none is installed: no player is handed on, and there is no animation to wait for.
class ScreensAbove {
public:
    using UserPtr = std::shared_ptr<architecture::game::User>;
    using Step = std::function<void()>;

    virtual ~ScreensAbove() = default;

    // Makes `user` the player the profile screen shows (`user` of `Profile`).
    virtual void setProfileUser(const UserPtr& user);
    // While the menu is the current screen: runs its leaving animation, then `step`, and says
    // true. False, with `step` not run, when there is no menu to animate.
    virtual bool menuAnimateOut(Step step);
};

// Makes `screens` the one the controls talk to; nothing (or a reset) puts back the empty base.
void installScreensAbove(std::shared_ptr<ScreensAbove> screens);
// The installed screens, or the empty base.
ScreensAbove& screensAbove();

} // namespace controls
