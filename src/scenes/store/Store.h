#pragma once
#include "controls/PowerupIcon.h"
#include "controls/ProfilePhoto.h"
#include "dravik/scene/GpuScene.h"
#include "platform/animation/Tween.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include "scenes/store/StorePage.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace components {
class CustomError;
}

namespace scenes {

// Where the player spends coins on the three power-ups: the coin total and the stock of each,
// and a carousel of one page per power-up, moved by two arrows or a swipe. A tap on a page's
// large icon buys one unit when the player has the coins. The prices come from the service's
// store items, which the sign-in screen hands to the static setters.
class Store : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr int PAGES = 3;
    static constexpr double DIM_ARROW = 0.5;
    static constexpr double SLIDE_SECONDS = 0.75;
    // The pause between the pages' drop and the return to the menu.
    static constexpr double LEAVE_DELAY = 0.2;
    static const std::string HINT;

    // The prices, kept for the whole run (0 until set).
    struct State {
        int32_t price5050 = 0, priceFreeze = 0, priceAudience = 0;
    };
    static State& state();
    static void fiftyPrice(int32_t value) { state().price5050 = value; }
    static void freezePrice(int32_t value) { state().priceFreeze = value; }
    static void audiencePrice(int32_t value) { state().priceAudience = value; }
    // The price of the page with that reward id (1 50/50, 2 time freeze, 3 audience).
    static int32_t priceOf(int32_t rewardID);
    static void reset();

    void init() override;
    void ready() override;

    // The page shown, 1 to 3.
    int itemIndex() const { return itemIndex_; }
    // A purchase waits for its reply.
    bool purchasePending() const { return pending_; }
    // The x of each slot of the carousel; slot 2 is the page in view.
    const std::array<double, 5>& slots() const { return containerX_; }

    std::shared_ptr<controls::ProfilePhoto> profile;
    controls::PowerupIconPtr fiftyIcon, freezeIcon, audienceIcon;
    std::array<store::StorePagePtr, PAGES> containers;
    platform::display::ButtonPtr leftArrow, rightArrow;
    std::shared_ptr<platform::display::Quad> line;
    platform::display::TextFieldPtr hint;

private:
    void leftArrowClicked();
    void rightArrowClicked();
    void adjustItemIndex(int value, int min = 1, int max = PAGES);
    void animateContainers();
    void fiftyClicked();
    void freezeClicked();
    void audienceClicked();
    void purchase(int32_t rewardID);
    // The reply of a purchase, for the user the store showed; it may come after the store is gone.
    // A purchase that got no reply: the player's row is read again, then the buttons are free.
    static void onPurchaseFailed(const std::weak_ptr<Store>& store, const architecture::game::UserPtr& user);
    static void onPurchased(const std::weak_ptr<Store>& store, const architecture::game::UserPtr& user,
                            platform::xml::XMLNodePtr reply);
    // The coin total and the three counts from the user shown, after reading `reply` when given.
    void updateTotals(platform::xml::XMLNodePtr reply = nullptr);
    void setButtonsEnabled(bool flag = true);
    void animateIn();
    // The back handler: everything slides away, then `leave`.
    void animateOut();
    // The pages are down: they go, and a moment later the menu shows again. (Not the scene
    // machine's `GpuScene::leave`, which that machine calls on its own base.)
    void leave();
    void buildPages(double lineY, double hintY);
    void showMessage(const std::string& text);
    std::weak_ptr<Store> weak();
    // The three small icons, in page order.
    std::array<controls::PowerupIconPtr, 3> smallIcons() const;

    int itemIndex_ = 1;
    bool pending_ = false;
    std::array<double, 5> containerX_{};
    std::array<double, 3> iconX_{};
    std::array<std::shared_ptr<platform::animation::Tween>, PAGES> slides_;
    std::shared_ptr<components::CustomError> message_;
};

} // namespace scenes
