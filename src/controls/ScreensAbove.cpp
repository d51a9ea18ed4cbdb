/*
 * Holds the process-wide link from the controls up to the screens, with base bodies that leave the
 * caller to carry on alone.
 */
#include "controls/ScreensAbove.h"
#include "platform/core/Installed.h"

namespace controls {

void installScreensAbove(std::shared_ptr<ScreensAbove> screens) {
    platform::core::Installed<ScreensAbove>::set(std::move(screens));
}

ScreensAbove& screensAbove() { return platform::core::Installed<ScreensAbove>::get(); }

void ScreensAbove::setProfileUser(const UserPtr&) {}
bool ScreensAbove::menuAnimateOut(Step) { return false; }

} // namespace controls
