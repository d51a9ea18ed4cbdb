#include "controls/ScreensAbove.h"
#include "platform/core/Reset.h"

namespace controls {

namespace {
std::shared_ptr<ScreensAbove>& installed() {
    static std::shared_ptr<ScreensAbove> s;
    return s;
}

const bool registered = platform::core::Reset::add([] { installScreensAbove(nullptr); });
} // namespace

void installScreensAbove(std::shared_ptr<ScreensAbove> screens) {
    (void)registered;
    installed() = std::move(screens);
}

ScreensAbove& screensAbove() {
    static ScreensAbove none;
    auto& s = installed();
    return s ? *s : none;
}

void ScreensAbove::setProfileUser(const UserPtr&) {}
bool ScreensAbove::menuAnimateOut(Step) { return false; }

} // namespace controls
