#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include <functional>
#include <memory>
#include <string>

namespace dravik::scene {
class GpuScene;
}

namespace architecture::game {

class User;

// What the model needs from the widgets and screens above it: the message box, the rank dialog,
// an invitation's bar, the waiting room's player list, the versus header, the result bars, the
// power-up bar, the host's invitation list, the results screen's flag and the way to the menu.
// The game installs one implementation at start-up (`installWidgets`). This base is what the
// model talks to while none is installed: every call reads as "nothing there" (no message shown,
// no dialog, no bar, no list, no opponent).
class Widgets {
public:
    using Action = std::function<void()>;
    using UserPtr = std::shared_ptr<User>;
    using DisplayObjectPtr = platform::display::DisplayObjectPtr;
    using ContainerPtr = std::shared_ptr<platform::display::DisplayObjectContainer>;
    // Adds a user to a screen's player list; false when adding fails.
    using PlayerListAdder = std::function<bool(const UserPtr&)>;

    virtual ~Widgets() = default;

    // Shows `text` in the message box of the current screen, with `target` behind its "View"
    // (empty for none). `onClose` runs once when the player closes the box by a tap; `onView`
    // runs once after "View" has opened the target. False, and nothing shown, when the current
    // screen has no message box.
    virtual bool showInCurrentScreen(const std::string& text, const std::string& target, Action onClose,
                                     Action onView);
    // Shows `text` in the message box built last (`current` of `CustomError`), whichever screen
    // it is on.
    virtual void showInLatestBox(const std::string& text);
    // Opens the rank dialog built last (`current` of `RankDialog`).
    virtual void showRankDialog();

    // A profile bar of type "challenge" for an invitation's sender, built without a parent, whose
    // accept and reject buttons run the two actions; none without widgets.
    virtual DisplayObjectPtr makeChallengeBar(const UserPtr& sender, Action onAccept, Action onReject);
    // Removes such a bar (`kill` of the bar); without widgets the bar is only taken off its parent.
    virtual void killChallengeBar(const DisplayObjectPtr& bar);
    // Gives such a bar its buttons back and says that the request could not reach the service.
    virtual void challengeFailed(const DisplayObjectPtr& bar);
    // Says in the latest message box that a request could not reach the service; nothing without
    // widgets.
    virtual void connectionFailed();

    // The player list of a screen (`getComponent` of `PlayerList`) as its adder; empty when the
    // screen has none.
    virtual PlayerListAdder playerListOf(const std::shared_ptr<dravik::scene::GpuScene>& screen);
    // The opponent the versus header shows (`oppUser` of `VersusProfiles`).
    virtual UserPtr versusOpponent();
    // Builds one category bar (`CategoryPerformanceBar`) in `parent`; none without widgets.
    virtual DisplayObjectPtr makePerformanceBar(const ContainerPtr& parent, int categoryID, int percent,
                                                double scaleY, bool versus);
    // Refreshes the power-up bar (`update` of `current` of `Powerups`).
    virtual void refreshPowerups();

    // Appends an id to the stored "invites" list (`saveInvite` of the private-game host).
    virtual void saveInvite(int userid);
    // Sets `declineRematchOnExit` of the results screen.
    virtual void setDeclineRematchOnExit(bool on);
    // Opens the menu (`Menu`, no transition).
    virtual void openMenu();
};

// Makes `widgets` the one the model talks to; nothing (or a reset) puts back the empty base.
void installWidgets(std::shared_ptr<Widgets> widgets);
// The installed widgets, or the empty base.
Widgets& widgets();

} // namespace architecture::game
