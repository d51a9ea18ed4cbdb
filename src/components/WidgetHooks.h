#pragma once

namespace components {

// Connects the model's upward calls to the widgets: the room adds joined players to the waiting
// room's player list, falls back to the versus header's opponent and builds the result bars, and
// a spent power-up refreshes the power-up bar. The game's widget registry installs it once at
// start-up; the player list, the versus header and the power-up bar also connect their own hook
// when one is built, so a screen built after a reset of the model's hooks still has them.
class WidgetHooks {
public:
    static void install();
};

} // namespace components
