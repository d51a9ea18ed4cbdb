/*
 * Plays the store screen as a player would: it taps arrows and buttons or swipes, moves virtual
 * time on, and compares texts, page positions and requests with what is expected. A purchase goes
 * from a page's button to a PurchaseReward request, which the test answers, refuses or loses by
 * hand; the reply then changes the current User and the labels. Tests therefore sign in before
 * open(), let time pass after a slide, and run frames after a tap or reply before looking. The
 * later tests leave the screen, some with a purchase still open, and check what goes on without
 * it.
 */
#include "StoreFixture.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "controls/PowerupIconCount.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"

using architecture::game::User;
using dravik::media::Audio;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using scenes::Store;

namespace {

class StoreTest : public storetest::StoreFixture {
protected:
    // The slot each page stands in, 0 to 4 (-1 for none).
    static std::vector<int> slotsOf(const std::shared_ptr<Store>& store) {
        // A page matches a slot when it stands less than half a unit from it, so a page still
        // sliding gives -1. Slot 2 holds the page in view: with itemIndex() 1 the three pages
        // stand in 2, 3, 4, and with 3 in 0, 1, 2.
        std::vector<int> out;
        for (const auto& page : store->containers) {
            int slot = -1;
            for (int i = 0; i < 5; ++i)
                if (std::abs(page->x() - store->slots()[size_t(i)]) < 0.5) slot = i;
            out.push_back(slot);
        }
        return out;
    }
    static std::string shown(const controls::PowerupIconPtr& icon) { return icon->countField->field->text(); }
    // Taps a page's large button, wherever the page stands.
    void buy(const std::shared_ptr<Store>& store, int reward) {
        // Rewards count from 1 and containers from 0, so reward 2 is containers[1].
        auto page = store->containers[size_t(reward - 1)];
        // Bring the page into view first, so the tap lands on it.
        while (store->itemIndex() < reward) {
            tapOn(store->rightArrow);
            // One second is enough for the slide to end, so the next tap meets a page at rest.
            advance(1);
        }
        while (store->itemIndex() > reward) {
            tapOn(store->leftArrow);
            advance(1);
        }
        tapOn(page->button);
        // The frame lets the tap be handled, so the caller can look for the request at once.
        frames(1);
    }
};

TEST_F(StoreTest, ShowsThePricesCoinsAndStock) {
    // The freeze stock is above what the icon can show: 150 appears as 99. The zero stock must
    // appear as "0" and not as an empty label.
    signIn(12345, 3, 150, 0);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->containers[0]->title->text(), "50/50");
    EXPECT_EQ(store->containers[1]->title->text(), "Time Freeze");
    EXPECT_EQ(store->containers[2]->title->text(), "Audience");
    EXPECT_EQ(store->containers[0]->price->text(), "150");
    EXPECT_EQ(store->containers[2]->price->text(), "1,500");
    EXPECT_EQ(store->profile->txtScore->text(), "12,345");
    EXPECT_EQ(shown(store->fiftyIcon), "3");
    EXPECT_EQ(shown(store->freezeIcon), "99") << "a stock of 150";
    EXPECT_EQ(shown(store->audienceIcon), "0");
    EXPECT_EQ(store->hint->text(), Store::HINT);
    // The counts only display.
    EXPECT_FALSE(store->fiftyIcon->touchable());
    EXPECT_DOUBLE_EQ(store->fiftyIcon->alpha(), 1);
    EXPECT_EQ(slotsOf(store), (std::vector<int>{2, 3, 4}));
}

TEST_F(StoreTest, ArrowsMoveThePagesAndStopAtTheEnds) {
    signIn(500);
    auto store = open();
    EXPECT_DOUBLE_EQ(store->leftArrow->alpha(), Store::DIM_ARROW);
    EXPECT_DOUBLE_EQ(store->rightArrow->alpha(), 1);
    // Stops a click that may still sound, so the check after the tap hears only the new one.
    Audio::kill("analogue_click");
    tapOn(store->leftArrow);
    EXPECT_TRUE(Audio::isPlaying("analogue_click")) << "the click plays at the end too";
    advance(1);
    EXPECT_EQ(store->itemIndex(), 1);
    EXPECT_EQ(slotsOf(store), (std::vector<int>{2, 3, 4}));

    struct Step {
        bool right;
        int index;
        std::vector<int> slots;
        double left, rightAlpha;
    };
    // Starting on page 1, the steps go right to 2 and 3, right again at the end, where nothing
    // moves, then left to 2 and 1. An arrow is dim exactly when there is no page on its side.
    for (const auto& s : {Step{true, 2, {1, 2, 3}, 1, 1}, Step{true, 3, {0, 1, 2}, 1, Store::DIM_ARROW},
                          Step{true, 3, {0, 1, 2}, 1, Store::DIM_ARROW}, Step{false, 2, {1, 2, 3}, 1, 1},
                          Step{false, 1, {2, 3, 4}, Store::DIM_ARROW, 1}}) {
        tapOn(s.right ? store->rightArrow : store->leftArrow);
        // The small extra time makes sure the slide is over before the positions are read.
        advance(Store::SLIDE_SECONDS + 0.05);
        EXPECT_EQ(store->itemIndex(), s.index);
        EXPECT_EQ(slotsOf(store), s.slots) << "page " << s.index;
        EXPECT_DOUBLE_EQ(store->leftArrow->alpha(), s.left);
        EXPECT_DOUBLE_EQ(store->rightArrow->alpha(), s.rightAlpha);
    }
}

TEST_F(StoreTest, SwipesActAsTheArrows) {
    signIn(500);
    auto store = open();
    swipe(900, 300);
    advance(1);
    EXPECT_EQ(store->itemIndex(), 2) << "a swipe to the left shows the next page";
    swipe(900, 300);
    advance(1);
    EXPECT_EQ(store->itemIndex(), 3);
    swipe(300, 900);
    advance(1);
    EXPECT_EQ(store->itemIndex(), 2) << "a swipe to the right shows the page before";
    EXPECT_EQ(slotsOf(store), (std::vector<int>{1, 2, 3}));
}

TEST_F(StoreTest, APurchaseNeedsThePriceInCoins) {
    struct Case {
        int reward, price;
        bool enough;
    };
    // Each reward is tried with exactly its price and with one coin less, for example 150 and 149
    // for the first. This pins the check to "at least the price".
    for (const auto& c : {Case{1, FIFTY, true}, Case{1, FIFTY, false}, Case{2, FREEZE, true},
                          Case{2, FREEZE, false}, Case{3, AUDIENCE, true}, Case{3, AUDIENCE, false}}) {
        // A new start for each case, so no request or sound from the round before is counted.
        start(1080, 1920);
        signIn(c.enough ? c.price : c.price - 1);
        auto store = open();
        buy(store, c.reward);
        const auto* sent = svc().pending("PurchaseReward");
        ASSERT_EQ(sent != nullptr, c.enough) << "reward " << c.reward << (c.enough ? " with" : " one below") << " the price";
        EXPECT_EQ(played("item_purchased"), c.enough);
        // Without enough coins there is no request, so there are no parameters to read.
        if (!sent) continue;
        EXPECT_EQ(sent->param("rewardid"), std::to_string(c.reward));
        EXPECT_EQ(sent->param("userid"), "7");
        EXPECT_TRUE(store->purchasePending());
    }
}

TEST_F(StoreTest, AReplyShowsTheNewTotalsAndFreesTheButtons) {
    signIn(1000, 3, 2, 1);
    auto store = open();
    // Kept to show that the reply updates this same object, as other holders of the pointer rely
    // on, and does not put a new user in its place.
    auto user = User::state().current;
    buy(store, 2);
    ASSERT_EQ(svc().count("PurchaseReward"), 1u);
    for (const auto& page : store->containers) EXPECT_FALSE(page->button->touchable());
    tapOn(store->containers[1]->button);
    frames(1);
    EXPECT_EQ(svc().count("PurchaseReward"), 1u) << "no page answers while a purchase is pending";
    // The service's own totals: 1000 - 100 = 900 coins, and one freeze more than the 2 before.
    svc().answer("PurchaseReward", userRow(900, 3, 3, 1));
    advance(1);
    EXPECT_FALSE(store->purchasePending());
    for (const auto& page : store->containers) EXPECT_TRUE(page->button->touchable());
    EXPECT_EQ(User::state().current, user);
    EXPECT_EQ(user->coins, 900);
    EXPECT_EQ(user->freezes, 3);
    EXPECT_EQ(store->profile->txtScore->text(), "900");
    EXPECT_EQ(shown(store->freezeIcon), "3");
    EXPECT_EQ(shown(store->fiftyIcon), "3");
}

TEST_F(StoreTest, ARefusedPurchaseKeepsTheTotalsAndSaysSo) {
    signIn(1000, 3, 2, 1);
    auto store = open();
    buy(store, 1);
    // A refusal is a well-formed reply with an Error attribute and no totals, so nothing on the
    // player may change and no second read is needed.
    svc().answer("PurchaseReward", "<root><row Error=\"You do not have enough coins.\"/></root>");
    advance(1);
    EXPECT_EQ(message(), "You do not have enough coins.");
    EXPECT_EQ(User::state().current->coins, 1000);
    EXPECT_EQ(User::state().current->fiftyfifties, 3);
    EXPECT_EQ(store->profile->txtScore->text(), "1,000");
    EXPECT_EQ(shown(store->fiftyIcon), "3");
    EXPECT_FALSE(store->purchasePending());
    // The message is closed first, so the tap goes to the page's button.
    closeMessage();
    tapOn(store->containers[0]->button);
    frames(1);
    EXPECT_EQ(svc().count("PurchaseReward"), 2u) << "the player may try again";
}

// A purchase without a reply may still have been carried out: the store says so, reads the
// player's row again and shows what the service holds, and only then frees its buttons.
TEST_F(StoreTest, APurchaseWithoutAReplyShowsTheServicesTotalsAndMayBeMadeAgain) {
    struct Case {
        std::string name;
        bool garbled;      // an error page instead of a lost connection
        bool rereadFails;  // the read of the player's row gets no reply either
    };
    for (const auto& c : {Case{"lost", false, false}, Case{"error page", true, false},
                          Case{"lost, and the re-read lost too", false, true}}) {
        SCOPED_TRACE(c.name);
        start(1080, 1920);
        signIn(1000, 3, 2, 1);
        auto store = open();
        buy(store, 1);
        // Both ways leave the purchase's outcome unknown: a page that is not the expected XML
        // counts the same as a lost connection.
        ASSERT_TRUE(c.garbled ? svc().deliver("PurchaseReward", "<html><body>500</body>")
                              : svc().fail("PurchaseReward"));
        frames(2);
        EXPECT_EQ(message(), "Could not connect to the server.");
        ASSERT_NE(svc().pending("GetUserData"), nullptr);
        EXPECT_EQ(svc().pending("GetUserData")->param("userid"), "7");
        // The purchase stays pending across both requests. It ends when the second read is
        // answered or has failed as well, so a lost read cannot lock the buttons for good.
        EXPECT_TRUE(store->purchasePending()) << "no second purchase before the totals are known";
        if (c.rereadFails) {
            ASSERT_TRUE(svc().fail("GetUserData"));
        } else {
            // The service did charge the purchase.
            svc().answer("GetUserData", userRow(850, 4, 2, 1));
        }
        advance(1);
        EXPECT_FALSE(store->purchasePending());
        for (const auto& page : store->containers) EXPECT_TRUE(page->button->touchable());
        // With an answer the player has 1000 - 150 = 850 coins and 4 of the item. If the read is
        // lost too, the old 1000 and 3 stay on show.
        const int coins = c.rereadFails ? 1000 : 850;
        EXPECT_EQ(User::state().current->coins, coins);
        EXPECT_EQ(store->profile->txtScore->text(), c.rereadFails ? "1,000" : "850");
        EXPECT_EQ(shown(store->fiftyIcon), c.rereadFails ? "3" : "4");
        closeMessage();
        tapOn(store->containers[0]->button);
        frames(1);
        EXPECT_EQ(svc().count("PurchaseReward"), 2u) << "the player may buy again";
        // The totals come from the reply and are not added up on the screen: the stock becomes 5
        // whether 3 or 4 was shown. The coins are 700 or 850, both below 1,000, so plain digits
        // match the label.
        svc().answer("PurchaseReward", userRow(coins - FIFTY, 5, 2, 1));
        advance(1);
        EXPECT_EQ(store->profile->txtScore->text(), std::to_string(coins - FIFTY));
        EXPECT_EQ(shown(store->fiftyIcon), "5");
    }
}

TEST_F(StoreTest, APurchaseLostAfterLeavingStillReadsThePlayerAgain) {
    signIn(1000, 3, 2, 1);
    auto store = open();
    auto user = User::state().current;
    buy(store, 1);
    go(storetest::Events::staticClass());
    // Drops the test's own reference, so the request has to finish without help from the screen.
    store.reset();
    ASSERT_TRUE(svc().fail("PurchaseReward"));
    frames(2);
    // With the store left, no message appears on the next screen, but the player's row is still
    // read again and applied.
    EXPECT_FALSE(messageShowing());
    svc().answer("GetUserData", userRow(850, 4, 2, 1));
    frames(2);
    EXPECT_EQ(user->coins, 850);
    EXPECT_EQ(user->fiftyfifties, 4);
}

TEST_F(StoreTest, BackSlidesAwayAndShowsTheKeptMenu) {
    signIn(500);
    auto store = open();
    // Locked before leaving, so the object can be compared with the screen that returns. The same
    // object means the menu was kept and not built anew.
    const auto menu = menuScreen.lock();
    auto back = store->getComponent<components::BackButton>();
    ASSERT_TRUE(back);
    tapOn(back->button);
    // Touch is off as soon as the button is tapped, so nothing can be bought while the store
    // slides away. After 0.5 seconds it is still the current screen; after 2 the menu is.
    EXPECT_FALSE(store->touchable());
    advance(0.5);
    EXPECT_EQ(current(), "Store");
    advance(1.5);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(SceneController::state().currentScene, menu) << "the menu kept behind the store";
    EXPECT_FALSE(components::BackButton::hasOnClick());
}

TEST_F(StoreTest, LeavingDropsTheSwipesAndTheBackHandler) {
    signIn(500);
    const size_t swipesBefore = Quick::swipeCount();
    // Only a weak pointer is kept, since a strong one would itself hold the store alive and defeat
    // the last check.
    std::weak_ptr<Store> weak = open();
    // One swipe handler for each direction. They are registered outside the screen, so they must
    // be taken off when it goes.
    EXPECT_EQ(Quick::swipeCount(), swipesBefore + 2);
    EXPECT_TRUE(components::BackButton::hasOnClick());
    // Left another way than by its back button.
    SceneController::transition(storetest::Events::staticClass());
    frames(2);
    advance(1);
    EXPECT_EQ(current(), "Events");
    EXPECT_EQ(Quick::swipeCount(), swipesBefore);
    EXPECT_FALSE(components::BackButton::hasOnClick());
    // With a handler left behind, this swipe would still reach the store that was left.
    swipe(900, 300);
    advance(1);
    EXPECT_EQ(current(), "Events");
    // Expires only if no handler, timer or listener still holds a strong reference to the screen.
    EXPECT_TRUE(weak.expired()) << "nothing keeps the store alive";
}

TEST_F(StoreTest, AReplyAfterLeavingStillUpdatesThePlayer) {
    signIn(500, 3, 2, 1);
    auto store = open();
    buy(store, 1);
    // Released before the screen changes, with the request still open. The reply must then reach
    // the player by itself: 500 - 150 = 350 coins and a fourth item.
    store.reset();
    SceneController::transition(storetest::Events::staticClass());
    frames(2);
    svc().answer("PurchaseReward", userRow(350, 4, 2, 1));
    frames(2);
    EXPECT_EQ(User::state().current->coins, 350);
    EXPECT_EQ(User::state().current->fiftyfifties, 4);
    EXPECT_EQ(current(), "Events");
}

TEST_F(StoreTest, Screenshots) {
    // The three sizes differ in proportion, from a tall phone to a wider tablet, so each lays the
    // page out differently.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        start(w, h);
        // Enough coins for the audience by the prices here, but the service says otherwise.
        signIn(1500, 3, 150, 0);
        auto store = open();
        shoot("store_page1_" + size + ".png");
        for (int page = 2; page <= 3; ++page) {
            tapOn(store->rightArrow);
            advance(1);
            shoot("store_page" + std::to_string(page) + "_" + size + ".png");
        }
        // The loop above has ended on page 3, so its button is already in view. The player's 1500
        // coins are exactly the price, so the request goes out and the refusal comes from the
        // service.
        tapOn(store->containers[2]->button);
        frames(1);
        svc().answer("PurchaseReward", "<root><row Error=\"You do not have enough coins.\"/></root>");
        advance(1.5);
        shoot("store_refused_" + size + ".png");
    }
}

} // namespace
