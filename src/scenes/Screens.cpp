#include "scenes/Screens.h"
#include "architecture/ScreenTable.h"
#include "scenes/Game.h"
#include "scenes/Loading.h"

namespace scenes {

void Screens::bindAll() {
    using architecture::ScreenTable;
    ScreenTable::bind("Loading", Loading::staticClass());
    ScreenTable::bind("Game", Game::staticClass());
}

} // namespace scenes
