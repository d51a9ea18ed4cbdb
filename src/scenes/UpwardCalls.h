#pragma once

namespace scenes {

// Connects the lower layers' calls up to the game above them, once at start-up: the service
// client to the model (`architecture::installModel`), the model to the widgets and screens
// (`architecture::game::installWidgets`), and the controls to the screens
// (`controls::installScreensAbove`).
class UpwardCalls {
public:
    static void install();
};

} // namespace scenes
