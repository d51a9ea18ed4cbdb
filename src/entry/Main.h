#pragma once
#include "dravik/base/Application.h"
#include <string>

namespace entry {

// The game's entry: sets the start-up settings and the life-cycle handlers, starts the
// social-network and push extensions on phones, and once the engine's root exists registers the
// widgets, loads the first assets and opens the loading screen.
class Main : public dravik::base::Application {
public:
    // The window of a desktop run: this share of the largest size at which the design fits the
    // display, with its top-left corner here.
    static constexpr double WINDOW_SCALE = 0.85;
    static constexpr int WINDOW_X = 150, WINDOW_Y = 65;
    struct State {
        // The sender id that push registration on Android gets.
        std::string androidSenderID;
    };
    static State& state();

    Main();
    void ready() override;
};

} // namespace entry
