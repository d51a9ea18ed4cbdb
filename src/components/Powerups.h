#pragma once
#include "controls/PowerupIcon.h"
#include "dravik/components/Component.h"
#include <functional>
#include <memory>

namespace components {

// The player's three power-ups during a match, each usable once per question while owned.
class Powerups : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    struct State {
        // The bar built last; the service client refreshes it after every spent power-up.
        std::shared_ptr<Powerups> current;
    };
    static State& state();

    void init() override;
    void ready() override;
    // The three counts from the current user.
    void update();
    void setLayout(bool horizontal = true);
    // Arm (or dim) one icon with the board's handler.
    void set_5050_click(std::function<void()> handler);
    void setFreeze_click(std::function<void()> handler);
    void setAudiences_click(std::function<void()> handler);

    controls::PowerupIconPtr _5050, freeze, showStats;

    // Refreshes `current`: what a spent power-up's reply runs (`refreshPowerups` of the model's widgets).
    static void refreshCurrent();

    static void reset();
};

} // namespace components
