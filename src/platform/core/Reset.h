#pragma once
#include <functional>

namespace platform::core {

// Process-wide state registers a function that puts it back to its initial state.
// `Reset::all()` runs them stage by stage, in the order of `Stage`: what is built on something
// is reset while that something still stands. Within one stage the order is not defined, so
// the entries of one stage must not depend on one another.
class Reset {
public:
    enum class Stage {
        Game,      // the game's model, service client and tables
        Screens,   // screens and widgets (the scene machine and the registry)
        Framework, // the rest of the framework: timers, sound, assets, store, shell settings
        Services,  // the platform's services: network, assets, mixer, controls, tweens
        Runtime,   // the runtime singletons: window, input, clock and log, which go last
    };
    static bool add(Stage stage, std::function<void()> fn);
    // The game's own state (the first stage).
    static bool add(std::function<void()> fn) { return add(Stage::Game, std::move(fn)); }
    static void all();
};

} // namespace platform::core
