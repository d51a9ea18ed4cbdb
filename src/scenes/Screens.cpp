#include "scenes/Screens.h"
#include "architecture/ScreenTable.h"
#include "scenes/Loading.h"

namespace scenes {

void Screens::bindAll() {
    using architecture::ScreenTable;
    ScreenTable::bind("Loading", Loading::staticClass());
}

} // namespace scenes
