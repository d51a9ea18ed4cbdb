/*
 * Copies three named prices from a loaded list of power-ups into the store and remembers, until
 * reset, whether a list with entries has arrived.
 */
#include "scenes/store/StorePrices.h"
#include "architecture/game/Powerup.h"
#include "platform/core/Log.h"
#include "scenes/store/Store.h"
#include <string>

namespace scenes::store {

namespace {
struct State {
    bool loaded = false;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void StorePrices::reset() {
    state() = {};
}

bool StorePrices::loaded() { return state().loaded; }

void StorePrices::load() {
    architecture::game::Powerup::loadPowerups([](const std::vector<architecture::game::Powerup::PowerupPtr>& items) {
        for (const auto& item : items) {
            const std::string name = item->name().value_or("");
            platform::core::Log::debugLine(name + ": " + std::to_string(item->price()));
            if (name == "50/50") Store::fiftyPrice(item->price());
            else if (name == "Freeze") Store::freezePrice(item->price());
            else if (name == "ShowStats") Store::audiencePrice(item->price());
        }
        // An empty list leaves the flag unset, so the next `loadIfMissing` asks again; a list with
        // none of the three names still sets it.
        if (!items.empty()) state().loaded = true;
    });
}

// The flag is set in the callback, so calls made before it runs each start a load.
void StorePrices::loadIfMissing() {
    if (!loaded()) load();
}

} // namespace scenes::store
