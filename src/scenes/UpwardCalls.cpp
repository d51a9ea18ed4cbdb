/*
 * Each call of `install` builds fresh objects and registers them as the targets of the lower
 * layers' upward calls.
 */
#include "scenes/UpwardCalls.h"
#include "architecture/game/ServiceModel.h"
#include "scenes/GameScreensAbove.h"
#include "scenes/GameWidgets.h"

namespace scenes {

void UpwardCalls::install() {
    architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
    architecture::game::installWidgets(std::make_shared<GameWidgets>());
    controls::installScreensAbove(std::make_shared<GameScreensAbove>());
}

} // namespace scenes
