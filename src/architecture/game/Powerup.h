#pragma once
#include "architecture/game/XMLClass.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

// One item of the store's price list (the three power-ups), from a row of GetStoreItems.
class Powerup : public XMLClass {
public:
    using PowerupPtr = std::shared_ptr<Powerup>;
    using XMLHandler = std::function<void(XMLNodePtr)>;

    explicit Powerup(XMLNodePtr row);

    // "DisplayName": the sign-in screen recognises "50/50", "Freeze" and "ShowStats".
    const std::optional<std::string>& name() const { return name_; }
    // "Price", in coins.
    int32_t price() const { return price_; }
    const std::optional<std::string>& description() const { return description_; }
    int32_t id() const { return id_; }

    // GetStoreItems; `handler` receives the items in reply order (rows that carry an `Error` are
    // left out). Without a reply the handler never runs.
    static void loadPowerups(std::function<void(const std::vector<PowerupPtr>&)> handler);

    // PurchaseReward for this item; `onUserData` receives the buyer's user row.
    void purchase(XMLHandler onUserData);
    static void consume5050(std::function<void()> onComplete = nullptr);
    static void consumeFreeze(std::function<void()> onComplete = nullptr);

private:
    int32_t id_ = 0;
    std::optional<std::string> name_;
    int32_t price_ = 0;
    std::optional<std::string> description_;
};

} // namespace architecture::game
