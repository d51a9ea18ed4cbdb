/*
 * Defines the empty callbacks through which the model reaches the widget layer and enters their
 * clearing in the platform's reset list, so a caller has to test a hook before calling it: an
 * empty `std::function` throws when called.
 */
#include "architecture/game/WidgetHooks.h"
#include "platform/core/Reset.h"

namespace architecture::game {

std::function<bool(const std::string&, const std::string&, WidgetHooks::OnClose, WidgetHooks::OnClose)>
    WidgetHooks::showInCurrentScreen;
std::function<void(const std::string&)> WidgetHooks::showInLatestBox;
std::function<void()> WidgetHooks::showRankDialog;
std::function<platform::display::DisplayObjectPtr(const std::shared_ptr<User>&, std::function<void()>,
                                                  std::function<void()>)>
    WidgetHooks::makeChallengeBar;
std::function<void(const platform::display::DisplayObjectPtr&)> WidgetHooks::killChallengeBar;
std::function<void(const platform::display::DisplayObjectPtr&)> WidgetHooks::challengeFailed;
std::function<void(bool)> WidgetHooks::setDeclineRematchOnExit;

namespace {
// Runs during static initialisation, after the hooks above are constructed because they stand
// earlier in the same source; `reset` mentions the constant just to count as a use.
const bool registered = platform::core::Reset::add([] { WidgetHooks::reset(); });
}

void WidgetHooks::reset() {
    (void)registered;
    showInCurrentScreen = nullptr;
    showInLatestBox = nullptr;
    showRankDialog = nullptr;
    makeChallengeBar = nullptr;
    killChallengeBar = nullptr;
    challengeFailed = nullptr;
    setDeclineRematchOnExit = nullptr;
}

} // namespace architecture::game
