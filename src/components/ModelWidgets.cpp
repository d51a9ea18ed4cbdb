/*
 * Answers the game model's requests by passing each one to a widget or to the scene controller,
 * and keeps no widget of its own. The message box, the rank dialog and the menu's screen are
 * looked up at the moment of the call, and a request whose target isn't there passes without
 * effect. Invitation bars travel back to the model as plain display objects, so the methods that
 * later close or revive one cast it back to a profile bar first.
 */
#include "components/ModelWidgets.h"
#include "architecture/ScreenTable.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "components/PlayerList.h"
#include "components/Powerups.h"
#include "components/RankDialog.h"
#include "components/VersusProfiles.h"
#include "controls/CategoryPerformanceBar.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"

namespace components {

bool ModelWidgets::showInCurrentScreen(const std::string& text, const std::string& target, Action onClose,
                                       Action onView) {
    auto screen = dravik::scene::SceneController::state().currentScene;
    auto box = screen ? screen->getComponent<CustomError>() : nullptr;
    // False tells the caller that nothing was shown; neither `onClose` nor `onView` is kept or run
    // then.
    if (!box) return false;
    box->show(text, target, std::move(onClose));
    // Assigned on every call, even when empty, so the action of an earlier message can't stay on
    // the box.
    box->onView = std::move(onView);
    return true;
}

void ModelWidgets::showInLatestBox(const std::string& text) {
    if (auto box = CustomError::state().current) box->show(text);
}

void ModelWidgets::showRankDialog() {
    if (auto dialog = RankDialog::state().current) dialog->show();
}

// An invitation's sender as a bar of type "challenge", whose buttons accept and reject it.
ModelWidgets::DisplayObjectPtr ModelWidgets::makeChallengeBar(const UserPtr& sender, Action onAccept,
                                                              Action onReject) {
    return controls::ProfileBar::make(nullptr, 0, sender, controls::ProfileBar::TYPE_CHALLENGE, std::move(onAccept),
                                      std::move(onReject));
}

void ModelWidgets::killChallengeBar(const DisplayObjectPtr& bar) {
    if (auto row = std::dynamic_pointer_cast<controls::ProfileBar>(bar)) {
        row->kill();
    } else if (bar) {
        // An object that isn't a profile bar has no `kill`, so it is only taken off its parent;
        // null is ignored.
        bar->removeFromParent();
    }
}

void ModelWidgets::challengeFailed(const DisplayObjectPtr& bar) {
    // The buttons come back so that the invitation can be answered again; the failure message
    // appears even when `bar` isn't a profile bar.
    if (auto row = std::dynamic_pointer_cast<controls::ProfileBar>(bar)) row->buttonsBack();
    showConnectionFailed();
}

void ModelWidgets::connectionFailed() { showConnectionFailed(); }

ModelWidgets::PlayerListAdder ModelWidgets::playerListOf(const std::shared_ptr<dravik::scene::GpuScene>& screen) {
    return PlayerList::of(screen);
}

ModelWidgets::UserPtr ModelWidgets::versusOpponent() { return VersusProfiles::opponent(); }

ModelWidgets::DisplayObjectPtr ModelWidgets::makePerformanceBar(const ContainerPtr& parent, int categoryID,
                                                                int percent, double scaleY, bool versus) {
    return controls::CategoryPerformanceBar::create(parent, categoryID, percent, scaleY, versus);
}

void ModelWidgets::refreshPowerups() { Powerups::refreshCurrent(); }

void ModelWidgets::openMenu() {
    if (const auto* menu = architecture::ScreenTable::find("Menu")) dravik::scene::SceneController::transition(*menu);
}

} // namespace components
