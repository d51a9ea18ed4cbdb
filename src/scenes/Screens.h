#pragma once

namespace scenes {

// Binds every screen class of the game to its name in the fixed screen table.
class Screens {
public:
    // Binds them once; later calls (after a reset of the table, again) bind them anew.
    static void bindAll();
};

} // namespace scenes
