#include "components/ModelWidgets.h"
#include "architecture/game/WidgetHooks.h"
#include "components/RankDialog.h"

namespace components {

void ModelWidgets::install() {
    using architecture::game::WidgetHooks;
    WidgetHooks::showRankDialog = [] {
        if (auto dialog = RankDialog::current) dialog->show();
    };
}

} // namespace components
