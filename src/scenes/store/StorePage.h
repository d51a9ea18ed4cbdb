#pragma once
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <memory>
#include <string>

namespace scenes::store {

// One page of the store's carousel: the power-up's large button, its title and description, and
// "cost" with the price in coins. The page's origin is the button's top-left corner; the texts
// are centred under the button.
class StorePage : public platform::display::Sprite {
public:
    struct Content {
        std::string buttonImage, title, description;
        // Sent as `rewardid` when the page's power-up is bought.
        int32_t rewardID = 0;
    };
    static constexpr double TITLE_SIZE = 75, DESCRIPTION_SIZE = 47, DESCRIPTION_HEIGHT = 310, COST_SIZE = 35,
                            PRICE_SIZE = 65, COIN_SCALE = 0.65;

    static constexpr double TITLE_HEIGHT = 90, COST_HEIGHT = 80;
    // The height of everything under the button.
    static constexpr double TEXTS_HEIGHT = TITLE_HEIGHT + DESCRIPTION_HEIGHT + COST_HEIGHT;

    static std::shared_ptr<StorePage> create(const Content& content, int32_t price);

    // Scales the button (its natural size at 1) and lays the texts out under it again.
    void setButtonScale(double scale);

    // The price shown, with grouping separators, and the coin after it, centred under the button.
    void setPrice(int32_t price);
    // Where the middle of the description is, in the page's coordinates.
    double descriptionMiddle() const;

    Content content;
    platform::display::ButtonPtr button;
    platform::display::TextFieldPtr title, description, cost, price;
    platform::display::ImagePtr coin;

private:
    void placeCost();
};

using StorePagePtr = std::shared_ptr<StorePage>;

} // namespace scenes::store
