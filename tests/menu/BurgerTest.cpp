/*
 * Drives the burger widget with taps and virtual time on the test screens: its slides, its
 * entries, the ways to close it and what happens to the screen an entry leaves. SetUp opens the
 * menu with the widget already attached, and the tests then alternate taps with advance, because
 * the panel moves on only as virtual time passes. The current and kept scenes live in
 * SceneController, so a lookup through burger() follows the screen of the moment. A parameterised
 * suite starts again at several sizes and checks placement and pixels.
 */
#include "MenuFixture.h"
#include "architecture/game/Room.h"
#include "components/Burger.h"
#include "dravik/device/Screen.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"

using components::Burger;
using dravik::scene::SceneController;

namespace {

class BurgerTest : public menutest::MenuFixture {
protected:
    // The widget is attached to these three screens only, so one of them must be current when
    // burger() is called.
    void registerWidgets() override {
        dravik::scene::GpuScene::addComponent(
            Burger::staticClass(), dravik::base::ClassList{&menutest::Menu::staticClass(),
                                                           &menutest::PregameSplash::staticClass(),
                                                           &menutest::Game::staticClass()});
    }
    void SetUp() override {
        MenuFixture::SetUp();
        go(menutest::Menu::staticClass());
    }
    // A test that needs the menu's widget after leaving the menu takes this pointer beforehand, as
    // a later call would search the new screen.
    static std::shared_ptr<Burger> burger() {
        return SceneController::state().currentScene->getComponent<Burger>();
    }
    static void openMenu() {
        auto c = centreOf(burger()->icon);
        tap(c.x, c.y);
    }
    // Relies on entries() and entryButtons() having the same order: "Friends" is found at index 2,
    // so button 2 is tapped. An unknown text marks the test as failed, but the test runs on, since
    // ADD_FAILURE does not return from the caller.
    static void tapEntry(const std::string& text) {
        const auto& list = Burger::entries();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].text != text) continue;
            auto c = centreOf(burger()->entryButtons()[i]);
            tap(c.x, c.y);
            return;
        }
        ADD_FAILURE() << text;
    }
};

TEST_F(BurgerTest, TheTenEntriesInOrderOnTheOpenPanel) {
    auto b = burger();
    EXPECT_FALSE(b->panel()->visible());
    openMenu();
    EXPECT_TRUE(played("burger"));
    EXPECT_EQ(b->state(), Burger::State::Opening);
    advance(0.45);
    EXPECT_EQ(b->state(), Burger::State::Open);
    EXPECT_DOUBLE_EQ(b->panel()->x(), 0);
    // Stops the test on a mismatch, because the loop and the index 9 below would read past the end
    // of a shorter list.
    ASSERT_EQ(b->entryButtons().size(), 10u);
    const std::vector<std::string> texts = {"Home", "Store", "Friends", "Events", "Achievements", "Leaderboards",
                                            "Submit a Question", "Settings", "Credits", "Log Out"};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(Burger::entries()[i].text, texts[i]);
        if (i < 9) {
            // Rows are 150 apart from 225 on: "Home" at 225, "Store" at 375, "Credits" at 225 + 8
            // * 150 = 1425. The tenth is placed from the bottom instead.
            EXPECT_DOUBLE_EQ(b->entryButtons()[i]->y(), 225 + 150 * double(i)) << texts[i];
        }
    }
    // "Log Out" stands on the visible screen's bottom.
    EXPECT_DOUBLE_EQ(b->entryButtons()[9]->y() + 150, dravik::device::Screen::height());
    // The widget came above the screen's other widgets.
    auto* holder = b->parent();
    EXPECT_EQ(holder->getChildIndex(b.get()), holder->numChildren() - 1);
    shoot("burger_open_1080x1920.png");
}

// "Home" leads to the screen already showing, so the scene list must stay at one instead of
// gaining a second menu.
TEST_F(BurgerTest, HomeOnTheMenuOnlyClosesThePanel) {
    openMenu();
    advance(0.5);
    tapEntry("Home");
    EXPECT_TRUE(played("analogue_click"));
    EXPECT_EQ(burger()->state(), Burger::State::Closing);
    advance(0.5);
    EXPECT_EQ(burger()->state(), Burger::State::Closed);
    EXPECT_FALSE(burger()->panel()->visible());
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(SceneController::state().sceneList.size(), 1u);
}

TEST_F(BurgerTest, TheDimmedScreenIgnoresTapsWhileThePanelSlidesIn) {
    openMenu();
    advance(0.2);
    // Right of the panel, on the dimmed screen.
    tap(1000, 1500);
    // Time passes before the check so that a tap acted on late would show too: still Opening at
    // 0.3 s, Open at 0.5 s.
    advance(0.1);
    EXPECT_EQ(burger()->state(), Burger::State::Opening);
    advance(0.2);
    EXPECT_EQ(burger()->state(), Burger::State::Open);
    tap(1000, 1500);
    EXPECT_EQ(burger()->state(), Burger::State::Closing);
    advance(0.5);
    // The button is armed again: one tap opens it.
    openMenu();
    EXPECT_EQ(burger()->state(), Burger::State::Opening);
}

TEST_F(BurgerTest, TheCloseAreaAtThePanelsTopRightClosesIt) {
    openMenu();
    advance(0.5);
    auto p = burger()->panel();
    // Reckoned from the panel's own corner, then moved by the visible screen's left and top: 100
    // in from the panel's right edge and 100 down.
    tap(p->x() + Burger::PANEL_WIDTH - 100 + dravik::device::Screen::left(), dravik::device::Screen::top() + 100);
    EXPECT_EQ(burger()->state(), Burger::State::Closing);
}

TEST_F(BurgerTest, AnEntryOpensItsScreenKeepingTheMenuWhoseClosedPanelAwaitsTheReturn) {
    auto menu = SceneController::state().currentScene;
    auto b = burger();
    openMenu();
    advance(0.5);
    tapEntry("Store");
    advance(0.5);
    EXPECT_EQ(current(), "Store");
    ASSERT_EQ(SceneController::keptScenes().size(), 1u);
    EXPECT_EQ(SceneController::keptScenes()[0], menu);
    EXPECT_EQ(b->state(), Burger::State::Closed);
    EXPECT_FALSE(b->panel()->visible());
    go(menutest::Menu::staticClass());
    // The same object, not merely another menu: the kept scene is brought back, and with it the
    // widget held in `b`.
    EXPECT_EQ(SceneController::state().currentScene, menu);
    openMenu();
    EXPECT_EQ(b->state(), Burger::State::Opening);
}

TEST_F(BurgerTest, ComingBackBeforeTheClosingSlideEndsStillFindsItClosed) {
    auto b = burger();
    openMenu();
    advance(0.5);
    tapEntry("Friends");
    frames(2);
    // Straight back: the change of screen stops the closing slide half-way.
    go(menutest::Menu::staticClass());
    advance(0.5);
    EXPECT_EQ(b->state(), Burger::State::Closed);
    openMenu();
    EXPECT_EQ(b->state(), Burger::State::Opening);
}

TEST_F(BurgerTest, LogOutDisposesOfNothingButOpensTheSignInScreen) {
    openMenu();
    advance(0.5);
    tapEntry("Log Out");
    advance(0.5);
    EXPECT_EQ(current(), "Login");
}

TEST_F(BurgerTest, FromAMatchScreenAnEntryLeavesTheRunningRoomFirst) {
    for (const auto* screen : {&menutest::PregameSplash::staticClass(), &menutest::Game::staticClass()}) {
        go(*screen);
        architecture::game::Room::create(platform::xml::XMLNode::parse(
            "<root><row UserID=\"7\" QuestionSetID=\"88\"/><row UserID=\"9\" QuestionSetID=\"88\"/></root>"));
        // Emptied on each pass, just before the tap, so the request and the log line found below
        // cannot be left over from the first match screen.
        svc().clear();
        platform::core::Log::clearCaptured();
        openMenu();
        advance(0.5);
        tapEntry("Store");
        EXPECT_TRUE(platform::core::Log::capturedContains("User should forfeit the game before continuing."));
        ASSERT_TRUE(svc().pending("LeaveRoom")) << screen->name;
        // 88 is the QuestionSetID shared by both rows, so that value, not a user's ID, goes out as
        // the room's id.
        EXPECT_EQ(svc().pending("LeaveRoom")->param("roomid"), "88");
        advance(0.5);
        // LeaveRoom has been given no answer by now, so the change of screen does not wait for
        // one.
        EXPECT_EQ(current(), "Store");
        // The match screen is not kept.
        for (const auto& kept : SceneController::keptScenes()) EXPECT_NE(kept->className(), screen->name);
    }
}

// The button's height follows the screen's shape.
class BurgerPlacement : public BurgerTest, public ::testing::WithParamInterface<std::tuple<int, int, double, const char*>> {};

TEST_P(BurgerPlacement, IconAndOpenPanel) {
    auto [w, h, top, file] = GetParam();
    // SetUp has already opened a menu at 1080 x 1920; this boots again at the wanted size, so the
    // menu has to be opened anew.
    start(w, h);
    go(menutest::Menu::staticClass());
    // 1080 x 1920 and the taller 1080 x 2340 both give 225; the squarer 1536 x 2048 gives 262.
    EXPECT_DOUBLE_EQ(burger()->icon->y(), top);
    EXPECT_DOUBLE_EQ(burger()->icon->x(), 75);
    // The widget stands at the visible screen's top-left corner.
    EXPECT_DOUBLE_EQ(burger()->y(), dravik::device::Screen::top());
    EXPECT_DOUBLE_EQ(burger()->x(), dravik::device::Screen::left());
    openMenu();
    advance(0.5);
    shoot(file);
    // The panel's blue on the left, the dimmed page on the right, a white entry text.
    auto& win = platform::render::Window::get();
    // The shift drops the lowest byte and leaves red, green and blue: 0x049FD9FF becomes 0x049FD9.
    const uint32_t panel = win.pixel(20, win.height() / 2) >> 8;
    EXPECT_EQ(panel, 0x049FD9u) << std::hex << panel;
    const uint32_t dim = win.pixel(win.width() - 10, win.height() / 2) >> 8;
    // The low byte is now blue. The page is white, 0xFF, so a value under 0x80 shows it dimmed to
    // about half or less.
    EXPECT_LT(dim & 0xFF, 0x80u) << std::hex << dim;
}

INSTANTIATE_TEST_SUITE_P(Screens, BurgerPlacement,
                         ::testing::Values(std::make_tuple(1080, 1920, 225.0, "burger_open_1080x1920.png"),
                                           std::make_tuple(1080, 2340, 225.0, "burger_open_1080x2340.png"),
                                           std::make_tuple(1536, 2048, 262.0, "burger_open_1536x2048.png")));

} // namespace
