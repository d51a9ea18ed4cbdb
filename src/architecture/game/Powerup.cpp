/*
 * Turns the store's rows into items and passes purchases and uses on to the database calls,
 * keeping no list of its own.
 */
#include "architecture/game/Powerup.h"
#include "architecture/Database.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/RowValue.h"

namespace architecture::game {

Powerup::Powerup(XMLNodePtr row) : XMLClass(std::move(row)) {
    id_ = RowValue::toInt(att("ID"));
    name_ = att("DisplayName");
    price_ = RowValue::toInt(att("Price"));
    description_ = att("Description");
}

void Powerup::loadPowerups(std::function<void(const std::vector<PowerupPtr>&)> handler) {
    Database::getStoreItems([handler](XMLNodePtr reply) {
        std::vector<PowerupPtr> items;
        if (reply) {
            for (const auto& row : reply->children()) {
                if (XMLHelper::hasError(row, ErrorScope::Own)) continue;
                items.push_back(std::make_shared<Powerup>(row));
            }
        }
        // A null reply that gets here still calls the handler, with an empty list, so callers must
        // cope with no items.
        if (handler) handler(items);
    });
}

// Only the item's id is sent, not its price. The reply goes straight to the caller; nothing here
// updates the player.
void Powerup::purchase(XMLHandler onUserData) { Database::purchaseStoreItem(id_, std::move(onUserData)); }

void Powerup::consume5050(std::function<void()> onComplete) { Database::consume5050(std::move(onComplete)); }

void Powerup::consumeFreeze(std::function<void()> onComplete) { Database::consumeFreeze(std::move(onComplete)); }

} // namespace architecture::game
