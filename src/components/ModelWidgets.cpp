#include "components/ModelWidgets.h"
#include "architecture/game/Notification.h"
#include "architecture/game/WidgetHooks.h"
#include "components/CustomError.h"
#include "components/RankDialog.h"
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
        if (auto box = CustomError::current) box->show(text);
    };
    WidgetHooks::showRankDialog = [] {
        if (auto dialog = RankDialog::current) dialog->show();
    };
    // The Notifications setting turns the server-notification checks on and off.
    controls::Setting::notificationsSwitch = [](bool on) { architecture::game::Notification::enabled = on; };
}

} // namespace components
