#include "architecture/game/Widgets.h"

namespace architecture::game {

namespace {
std::shared_ptr<Widgets>& installed() {
    static std::shared_ptr<Widgets> w;
    return w;
}
} // namespace

void installWidgets(std::shared_ptr<Widgets> widgets) {
    installed() = std::move(widgets);
}

Widgets& widgets() {
    static Widgets none;
    auto& w = installed();
    return w ? *w : none;
}

bool Widgets::showInCurrentScreen(const std::string&, const std::string&, Action, Action) { return false; }
void Widgets::showInLatestBox(const std::string&) {}
void Widgets::showRankDialog() {}

Widgets::DisplayObjectPtr Widgets::makeChallengeBar(const UserPtr&, Action, Action) { return nullptr; }
void Widgets::killChallengeBar(const DisplayObjectPtr& bar) {
    if (bar) bar->removeFromParent();
}
void Widgets::challengeFailed(const DisplayObjectPtr&) {}
void Widgets::connectionFailed() {}

Widgets::PlayerListAdder Widgets::playerListOf(const std::shared_ptr<dravik::scene::GpuScene>&) { return nullptr; }
Widgets::UserPtr Widgets::versusOpponent() { return nullptr; }
Widgets::DisplayObjectPtr Widgets::makePerformanceBar(const ContainerPtr&, int, int, double, bool) { return nullptr; }
void Widgets::refreshPowerups() {}

void Widgets::saveInvite(int) {}
void Widgets::setDeclineRematchOnExit(bool) {}
void Widgets::openMenu() {}

} // namespace architecture::game
