#pragma once

namespace scenes::store {

// The store's prices, read from the service's store items by their display names: "50/50",
// "Freeze" and "ShowStats" set the prices of `Store`; other items are left out. The sign-in
// screen loads them on every visit; a menu reached another way (registration, the leaderboard
// edition) loads them when no reply has set them yet in this run.
class StorePrices {
public:
    // GetStoreItems; a reply sets the prices it names and marks them loaded.
    static void load();
    // `load` unless a reply has already set the prices.
    static void loadIfMissing();
    static bool loaded();
    static void reset();
};

} // namespace scenes::store
