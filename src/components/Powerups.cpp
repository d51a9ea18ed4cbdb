/*
 * Keeps the three power-up icons of a match, showing the current user's stock and passing on the
 * click handlers it is given. `init` builds the icons as a column and registers the bar in the
 * shared state, and `ready` turns it into a centred row on the game screen. `refreshCurrent`
 * reaches the registered bar from anywhere.
 */
#include "components/Powerups.h"
#include "architecture/game/User.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Quick.h"

ZV_CLASS_DEF(components::Powerups, "components", dravik::components::Component)

namespace components {

using architecture::game::User;
using controls::PowerupIcon;

Powerups::State& Powerups::state() {
    static State s;
    return s;
}

// Releases the shared state's hold on the last bar, after which `refreshCurrent` does nothing
// until another is built.
void Powerups::reset() { state() = {}; }

void Powerups::refreshCurrent() {
    if (auto bar = state().current) bar->update();
}

void Powerups::init() {
    auto me = std::static_pointer_cast<Powerups>(shared_from_this());
    const auto& u = User::state().current;
    _5050 = PowerupIcon::create(me, 0, 0, "powerup_5050", u ? u->fiftyfifties : 0);
    freeze = PowerupIcon::create(me, 0, 0, "powerup_tme_frz", u ? u->freezes : 0);
    showStats = PowerupIcon::create(me, 0, 0, "powerup_ask_audience", u ? u->audiences : 0);
    setLayout(false);
    state().current = me;
}

void Powerups::ready() {
    auto screen = parentScene();
    if (!screen || screen->className() != "Game") return;
    setLayout(true);
    // The pivot follows the layout because row and column differ in size; `Quiz::ready` positions
    // the bar by this centre.
    dravik::tools::Quick::pivot(std::static_pointer_cast<Powerups>(shared_from_this()), 0.5, 0.5);
}

void Powerups::update() {
    const auto& u = User::state().current;
    if (!u || !_5050) return;
    _5050->setCount(u->fiftyfifties);
    freeze->setCount(u->freezes);
    showStats->setCount(u->audiences);
}

// Each icon starts 1.1 sizes after the one before: icons 100 wide stand at 0, 110 and 220, making
// a row of 320.
void Powerups::setLayout(bool horizontal) {
    if (!_5050) return;
    if (horizontal) {
        _5050->setPosition(0, 0);
        freeze->setPosition(1.1 * _5050->width(), 0);
        showStats->setPosition(freeze->x() + 1.1 * freeze->width(), 0);
    } else {
        _5050->setPosition(0, 0);
        freeze->setPosition(0, 1.1 * _5050->height());
        showStats->setPosition(0, freeze->y() + 1.1 * freeze->height());
    }
}

void Powerups::set_5050_click(std::function<void()> handler) {
    if (_5050) _5050->setOnClick(std::move(handler));
}
void Powerups::setFreeze_click(std::function<void()> handler) {
    if (freeze) freeze->setOnClick(std::move(handler));
}
void Powerups::setAudiences_click(std::function<void()> handler) {
    if (showStats) showStats->setOnClick(std::move(handler));
}

} // namespace components
