#include "components/ModelWidgets.h"
#include "architecture/game/Notification.h"
#include "architecture/game/WidgetHooks.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "components/RankDialog.h"
#include "controls/ProfileBar.h"
#include "controls/Setting.h"
#include "dravik/scene/SceneController.h"

namespace components {

void ModelWidgets::install() {
    using architecture::game::WidgetHooks;
    WidgetHooks::showInCurrentScreen = [](const std::string& text, const std::string& target,
                                          WidgetHooks::OnClose onClose, WidgetHooks::OnClose onView) {
        auto screen = dravik::scene::SceneController::currentScene;
        auto box = screen ? screen->getComponent<CustomError>() : nullptr;
        if (!box) return false;
        box->show(text, target, std::move(onClose));
        box->onView = std::move(onView);
        return true;
    };
    WidgetHooks::showInLatestBox = [](const std::string& text) {
        if (auto box = CustomError::state().current) box->show(text);
    };
    WidgetHooks::showRankDialog = [] {
        if (auto dialog = RankDialog::state().current) dialog->show();
    };
    // An invitation's sender as a bar of type "challenge", whose buttons accept and reject it.
    WidgetHooks::makeChallengeBar = [](const architecture::game::UserPtr& sender, std::function<void()> onAccept,
                                       std::function<void()> onReject) -> platform::display::DisplayObjectPtr {
        return controls::ProfileBar::make(nullptr, 0, sender, controls::ProfileBar::TYPE_CHALLENGE, std::move(onAccept),
                                          std::move(onReject));
    };
    WidgetHooks::killChallengeBar = [](const platform::display::DisplayObjectPtr& bar) {
        if (auto row = std::dynamic_pointer_cast<controls::ProfileBar>(bar)) {
            row->kill();
        } else if (bar) {
            bar->removeFromParent();
        }
    };
    WidgetHooks::challengeFailed = [](const platform::display::DisplayObjectPtr& bar) {
        if (auto row = std::dynamic_pointer_cast<controls::ProfileBar>(bar)) row->buttonsBack();
        showConnectionFailed();
    };
    // The Notifications setting turns the server-notification checks on and off.
    controls::Setting::notificationsSwitch = [](bool on) { architecture::game::Notification::state().enabled = on; };
}

} // namespace components
