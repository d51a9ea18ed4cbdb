/*
 * Drives the menu screen against a scripted service and a clock stepped by hand, then checks what
 * the menu requests, saves and shows. Player 7 is signed in before each test body runs. A test
 * then opens the menu, moves time on with advance or frames, and reads request counts, saved
 * values or the scene itself. Saved values sit under keys that end in the player's id, so a test
 * can seed a state before the menu opens. Leaving with go and leaving with keepAndGo are different
 * cases: the second keeps the menu object for a later return.
 */
#include "SigninFixture.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/ModeSelector.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/xml/XMLNode.h"
#include "scenes/Menu.h"
#include "scenes/store/Store.h"
#include "architecture/game/PlayerLevelThreshold.h"

using architecture::game::User;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using platform::core::Value;
using scenes::Menu;

namespace {

class MenuTest : public signintest::SigninFixture {
protected:
    // Signing in follows the fixture's own set-up, so a test body can use User::state().current
    // from its first line.
    void SetUp() override {
        SigninFixture::SetUp();
        signIn(7);
    }
    // Only the id varies, so signIn(8) gives a second player with the same name but a separate set
    // of saved keys.
    static void signIn(int id) {
        User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(id) +
                                                   "\" Username=\"zorpy\" Password=\"c7\" LifetimeScore=\"1250\"/></root>"),
                     nullptr, true);
    }
    // Opens `screen`, keeping the screen that is left.
    static void keepAndGo(const dravik::base::ClassInfo& screen) {
        // The two frames let the change take effect, as callers look at the current screen
        // straight after this returns.
        SceneController::transition(screen, 0, 1, false);
        frames(2);
    }
    // A running total, which is why the tests expect 1, 2, 3 rather than a fresh count after each
    // step.
    size_t checks() const { return scripted->count("CheckNotifications"); }
    // key("Genius") gives "Genius7" and key("Genius", 8) gives "Genius8".
    static std::string key(const std::string& name, int id = 7) { return name + std::to_string(id); }
};

TEST_F(MenuTest, NotificationsAreCheckedAtFourFourteenAndTwentyFourSecondsAndNotAfterLeaving) {
    go(Menu::staticClass());
    // Each due time is probed from both sides. The clock reads 3.9 (no check), 4.1 (one), 13.9
    // (still one), 14.1 (two) and 24.1 (three).
    advance(3.9);
    EXPECT_EQ(checks(), 0u);
    advance(0.2);
    EXPECT_EQ(checks(), 1u);
    advance(9.8);
    EXPECT_EQ(checks(), 1u);
    advance(0.2);
    EXPECT_EQ(checks(), 2u);
    advance(10);
    EXPECT_EQ(checks(), 3u);
    // The menu is kept alive here, so the checks have to stop because it was left, not because it
    // was destroyed. Thirty seconds would hold several more checks at the ten-second step.
    keepAndGo(signintest::Store::staticClass());
    advance(30);
    EXPECT_EQ(checks(), 3u);
}

TEST_F(MenuTest, ComingBackWithinFourSecondsKeepsOneChainOfChecks) {
    go(Menu::staticClass());
    advance(2);
    keepAndGo(signintest::Store::staticClass());
    advance(1);
    keepAndGo(Menu::staticClass());
    ASSERT_EQ(current(), "Menu");
    // The first visit's check would fall due 4 s after the first opening, which is 1 s after this
    // return. A count of zero after 3.8 s shows that it was dropped and that the wait began anew.
    advance(3.8);
    EXPECT_EQ(checks(), 0u);
    advance(0.4);
    EXPECT_EQ(checks(), 1u);
    // From the return the clock now reads 14.2 and then 24.2. A second chain running beside the
    // first would push the totals past 2 and 3.
    advance(10);
    EXPECT_EQ(checks(), 2u);
    advance(10);
    EXPECT_EQ(checks(), 3u);
}

TEST_F(MenuTest, TheFirstVisitResetsTheCountersOnceAndStartsTheTutorial) {
    // A value other than 0 is seeded so that a real reset can be told from a counter that was
    // never touched.
    Save::data(key("Genius"), 9);
    go(Menu::staticClass());
    advance(0.5);
    // The reset is not immediate: it is still undone at 0.5 s and done by 2 s.
    EXPECT_NE(Save::data(key("achievementDataInitialized")), Value(true));
    advance(1.5);
    EXPECT_EQ(Save::data(key("achievementDataInitialized")), Value(true));
    EXPECT_EQ(Save::data(key("tutorialWatched")), Value(true));
    for (const char* name : {"Challenger", "Outgoing", "Well-rounded", "Genius", "Host", "Inquisitive",
                             "correctAnswersIn_1", "correctAnswersIn_6"})
        EXPECT_EQ(Save::data(key(name)), Value(0)) << name;
    auto menu = std::dynamic_pointer_cast<Menu>(SceneController::state().currentScene);
    // Starting the tutorial must not leave the menu or its mode selector closed to touches.
    EXPECT_TRUE(menu->modeSelector->touchable());
    EXPECT_TRUE(menu->touchable());

    // A later visit leaves the counters; another player on this device gets a reset of their own.
    Save::data(key("Genius"), 4);
    // The 4 stored above would fall back to 0 if this visit ran the reset again.
    go(signintest::Store::staticClass());
    go(Menu::staticClass());
    advance(2);
    EXPECT_EQ(Save::data(key("Genius")), Value(4));
    // The flag that marks the reset as done carries the id too, so player 7's flag does not stop
    // the reset for player 8.
    signIn(8);
    go(signintest::Store::staticClass());
    go(Menu::staticClass());
    advance(2);
    EXPECT_EQ(Save::data(key("Genius", 8)), Value(0));
    EXPECT_EQ(Save::data(key("tutorialWatched", 8)), Value(true));
}

TEST_F(MenuTest, AMenuReachedWithoutTheSignInLoadsTheLevelsAndThePricesOnce) {
    // As after a registration: nothing has loaded the level thresholds or the store's prices.
    ASSERT_TRUE(architecture::game::PlayerLevelThreshold::state().list.empty());
    go(Menu::staticClass());
    // Both requests are already out once the menu is open, before the test steps the clock.
    EXPECT_EQ(scripted->count("GetPlayerLevelThresholds"), 1u);
    EXPECT_EQ(scripted->count("GetStoreItems"), 1u);
    ASSERT_TRUE(svc().answer("GetPlayerLevelThresholds", "<root><row Level=\"1\" ScoreRequired=\"0\"/>"
                                                         "<row Level=\"2\" ScoreRequired=\"1000\"/></root>"));
    ASSERT_TRUE(svc().answer("GetStoreItems", "<root><row ID=\"1\" DisplayName=\"50/50\" Price=\"150\"/>"
                                              "<row ID=\"2\" DisplayName=\"Freeze\" Price=\"100\"/>"
                                              "<row ID=\"3\" DisplayName=\"ShowStats\" Price=\"250\"/></root>"));
    frames(1);
    EXPECT_EQ(architecture::game::PlayerLevelThreshold::state().list.size(), 2u);
    // The row named 50/50 fills price5050, Freeze fills priceFreeze and ShowStats fills
    // priceAudience.
    EXPECT_EQ(scenes::Store::state().price5050, 150);
    EXPECT_EQ(scenes::Store::state().priceFreeze, 100);
    EXPECT_EQ(scenes::Store::state().priceAudience, 250);
    // Back on the menu with both loaded, nothing is asked again.
    keepAndGo(signintest::Store::staticClass());
    keepAndGo(Menu::staticClass());
    // The totals still stand at 1, so the return found both lists loaded and sent nothing.
    EXPECT_EQ(scripted->count("GetPlayerLevelThresholds"), 1u);
    EXPECT_EQ(scripted->count("GetStoreItems"), 1u);
}

TEST_F(MenuTest, AMenuKeptBehindTheSettingsShowsAChangedNameOnItsReturn) {
    User::state().current->displayName = "Old Name";
    go(Menu::staticClass());
    auto menu = std::dynamic_pointer_cast<Menu>(SceneController::state().currentScene);
    ASSERT_TRUE(menu && menu->profile);
    EXPECT_EQ(menu->profile->nameField()->text(), "Old Name");
    // The menu stays alive behind this screen, and the name changes while it is out of view.
    keepAndGo(signintest::Events::staticClass());
    // The settings' name change re-reads the current player from the reply.
    User::state().current->updateFromXML(platform::xml::XMLNode::parse("<root><row ID=\"7\" DisplayName=\"New Name\"/></root>"));
    keepAndGo(Menu::staticClass());
    // It is the same menu object, so the new name has to come from a refresh on return and not
    // from building the menu again.
    EXPECT_EQ(SceneController::state().currentScene, menu);
    EXPECT_EQ(menu->profile->nameField()->text(), "New Name");
}

TEST_F(MenuTest, TheFriendsCountSkipsErrorRows) {
    go(Menu::staticClass());
    ASSERT_NE(svc().pending("GetFriends"), nullptr);
    // Three rows, one of them with an Error attribute, give a count of 2.
    svc().answer("GetFriends", "<root><row ID=\"1\"/><row Error=\"No more friends\"/><row ID=\"2\"/></root>");
    EXPECT_EQ(Save::data(key("Outgoing")), Value(2));
}

TEST_F(MenuTest, ALateFriendsReplyAfterTheMenuIsGoneOnlyStoresTheCount) {
    go(Menu::staticClass());
    // Unlike keepAndGo, this does not ask for the menu to be kept, so the reply below arrives with
    // no menu to show it on.
    go(signintest::Store::staticClass());
    advance(1);
    svc().answer("GetFriends", "<root><row ID=\"1\"/></root>");
    EXPECT_EQ(Save::data(key("Outgoing")), Value(1));
    EXPECT_EQ(current(), "Store");
}

TEST_F(MenuTest, EventsAreExplainedOnceAfterTheTutorialAndOnlyInAnEvent) {
    // With the tutorial marked as watched, it cannot take the place of the event message.
    Save::data(key("tutorialWatched"), true);
    go(Menu::staticClass());
    advance(2);
    EXPECT_FALSE(messageShowing());
    // Without an event the flag stays unset, so the explanation is still available when an event
    // does begin.
    EXPECT_NE(Save::data(key("eventExplained")), Value(true));
    architecture::game::ZVEvent::create(platform::xml::XMLNode::parse("<root><row ID=\"3\" Name=\"spring\"/></root>"));
    ASSERT_NE(architecture::game::ZVEvent::current(), nullptr);
    go(signintest::Store::staticClass());
    go(Menu::staticClass());
    advance(2);
    EXPECT_EQ(message(), Menu::EVENT_EXPLANATION);
    EXPECT_EQ(Save::data(key("eventExplained")), Value(true));
    closeMessage();
    // The event is still there on this third visit; the saved flag is what keeps the message away.
    go(signintest::Store::staticClass());
    go(Menu::staticClass());
    advance(2);
    EXPECT_FALSE(messageShowing());
}

TEST_F(MenuTest, Screenshots) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        start(w, h);
        // The player and the tutorial flag are set again after each start, so that every size
        // shows the same menu. The first picture is menu_1080x1920.png.
        signIn(7);
        Save::data(key("tutorialWatched"), true);
        go(Menu::staticClass());
        advance(2.5);
        shoot("menu_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    }
}

} // namespace
