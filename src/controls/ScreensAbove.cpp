#include "controls/ScreensAbove.h"

namespace controls {

namespace {
std::shared_ptr<ScreensAbove>& installed() {
    static std::shared_ptr<ScreensAbove> s;
    return s;
}
} // namespace

void installScreensAbove(std::shared_ptr<ScreensAbove> screens) {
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
