#include "components/ModelWidgets.h"
#include "architecture/game/WidgetHooks.h"
#include "components/CustomError.h"
#include "components/RankDialog.h"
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
}

} // namespace components
