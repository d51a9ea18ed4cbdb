#include "architecture/game/Widgets.h"
#include "platform/core/Installed.h"

namespace architecture::game {

void installWidgets(std::shared_ptr<Widgets> widgets) { platform::core::Installed<Widgets>::set(std::move(widgets)); }

Widgets& widgets() { return platform::core::Installed<Widgets>::get(); }

// False tells the caller that no box opened; neither action is kept or run.
bool Widgets::showInCurrentScreen(const std::string&, const std::string&, Action, Action) { return false; }
void Widgets::showInLatestBox(const std::string&) {}
void Widgets::showRankDialog() {}

Widgets::DisplayObjectPtr Widgets::makeChallengeBar(const UserPtr&, Action, Action) { return nullptr; }
void Widgets::killChallengeBar(const DisplayObjectPtr& bar) {
    // A null bar is accepted, as `makeChallengeBar` above returns one.
    if (bar) bar->removeFromParent();
}
void Widgets::challengeFailed(const DisplayObjectPtr&) {}
void Widgets::connectionFailed() {}

// The returned adder is an empty function, so callers must test it before calling.
Widgets::PlayerListAdder Widgets::playerListOf(const std::shared_ptr<dravik::scene::GpuScene>&) { return nullptr; }
Widgets::UserPtr Widgets::versusOpponent() { return nullptr; }
Widgets::DisplayObjectPtr Widgets::makePerformanceBar(const ContainerPtr&, int, int, double, bool) { return nullptr; }
void Widgets::refreshPowerups() {}

void Widgets::saveInvite(int) {}
void Widgets::setDeclineRematchOnExit(bool) {}
void Widgets::openMenu() {}

} // namespace architecture::game
