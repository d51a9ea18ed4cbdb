#pragma once
#include "platform/display/DisplayObject.h"
#include <functional>
#include <memory>
#include <string>

namespace architecture::game {

class User;

// What the model asks of the widgets and screens above it: the message box, the rank dialog, the
// invitation bar and the results screen's flag. The widget layer sets these at start-up
// (`components::ModelWidgets::install`); until then each reads as "nothing there": a message is
// not shown, no dialog opens, an invitation has no bar.
class WidgetHooks {
public:
    using OnClose = std::function<void()>;

    // Shows `text` in the message box of the current screen, with `target` behind its "View"
    // (empty for none). `onClose` runs once when the player closes the box by a tap; `onView`
    // runs once after "View" has opened the target. False, and nothing shown, when the current
    // screen has no message box.
    static std::function<bool(const std::string& text, const std::string& target, OnClose onClose, OnClose onView)>
        showInCurrentScreen;
    // Shows `text` in the message box built last (`current` of `CustomError`), whichever screen
    // it is on.
    static std::function<void(const std::string& text)> showInLatestBox;
    // Opens the rank dialog built last (`current` of `RankDialog`).
    static std::function<void()> showRankDialog;

    // A profile bar of type "challenge" for an invitation's sender, built without a parent, whose
    // accept and reject buttons run the two actions.
    static std::function<platform::display::DisplayObjectPtr(const std::shared_ptr<User>& sender,
                                                             std::function<void()> onAccept,
                                                             std::function<void()> onReject)>
        makeChallengeBar;
    // Removes such a bar (`kill` of the bar). When unset the bar is only taken off its parent.
    static std::function<void(const platform::display::DisplayObjectPtr& bar)> killChallengeBar;
    // Gives such a bar its buttons back and says that the request could not reach the service.
    static std::function<void(const platform::display::DisplayObjectPtr& bar)> challengeFailed;

    // Sets `declineRematchOnExit` of the results screen.
    static std::function<void(bool)> setDeclineRematchOnExit;

    // Forgets every hook.
    static void reset();
};

} // namespace architecture::game
