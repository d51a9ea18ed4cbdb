#pragma once
#include "architecture/game/Widgets.h"

namespace components {

// The widgets' answers to the model (`architecture::game::Widgets`): the message box of the
// current screen or the one built last, the rank dialog built last, an invitation's profile bar,
// the waiting room's player list, the versus header's opponent, the result bars and the power-up
// bar. What only a screen can answer (the host's invitation list, the results screen's flag) is
// left to the screens' implementation built on this one; the way to the menu goes through the
// screen table.
class ModelWidgets : public architecture::game::Widgets {
public:
    bool showInCurrentScreen(const std::string& text, const std::string& target, Action onClose,
                             Action onView) override;
    void showInLatestBox(const std::string& text) override;
    void showRankDialog() override;

    DisplayObjectPtr makeChallengeBar(const UserPtr& sender, Action onAccept, Action onReject) override;
    void killChallengeBar(const DisplayObjectPtr& bar) override;
    void challengeFailed(const DisplayObjectPtr& bar) override;
    void connectionFailed() override;

    PlayerListAdder playerListOf(const std::shared_ptr<dravik::scene::GpuScene>& screen) override;
    UserPtr versusOpponent() override;
    DisplayObjectPtr makePerformanceBar(const ContainerPtr& parent, int categoryID, int percent, double scaleY,
                                        bool versus) override;
    void refreshPowerups() override;

    void openMenu() override;
};

} // namespace components
