/*
 * Exercises the mode panel on the menu: where it rests, what its three buttons write into Room,
 * which screens they open and when they can be tapped again. A tap starts a slide out of sight,
 * and mode and category are written only after it, along with the change of screen; the re-arm
 * does not depend on that step. The menu is kept, so a return meets the same widget still hidden,
 * and the tests put its y back to restingY() before the next tap. The parameterised suite compares
 * pixels at several sizes.
 */
#include "MenuFixture.h"
#include "architecture/game/Room.h"
#include "components/ModeSelector.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Quick.h"
#include "platform/render/Window.h"

using architecture::game::Room;
using components::ModeSelector;
using dravik::scene::SceneController;

namespace {

class ModeSelectorTest : public menutest::MenuFixture {
protected:
    void registerWidgets() override {
        dravik::scene::GpuScene::addComponent(ModeSelector::staticClass(),
                                              dravik::base::ClassList{&menutest::Menu::staticClass()});
    }
    void SetUp() override {
        MenuFixture::SetUp();
        go(menutest::Menu::staticClass());
    }
    // Finds the widget only while the menu is current, the one screen it is attached to, so tests
    // hold the pointer across a change of screen.
    static std::shared_ptr<ModeSelector> selector() {
        return SceneController::state().currentScene->getComponent<ModeSelector>();
    }
    static void press(const controls::QuiboButtonPtr& b) {
        auto c = centreOf(b);
        tap(c.x, c.y);
    }
};

TEST_F(ModeSelectorTest, ThePanelRestsNineHundredThirtyAboveTheBottom) {
    auto s = selector();
    // With a visible bottom of 1920 the panel's y is 990.
    EXPECT_DOUBLE_EQ(s->y(), dravik::device::Screen::bottom() - 930);
    EXPECT_DOUBLE_EQ(s->x(), 0);
    // The positions are within the panel: 540 is the middle of the 1080 wide design area, with the
    // single and versus buttons 180 to either side.
    EXPECT_DOUBLE_EQ(s->singleMode->x(), 360);
    EXPECT_DOUBLE_EQ(s->singleMode->y(), 315);
    EXPECT_DOUBLE_EQ(s->versusMode->x(), 720);
    EXPECT_DOUBLE_EQ(s->multiMode->x(), 540);
    EXPECT_DOUBLE_EQ(s->multiMode->y(), 600);
    EXPECT_TRUE(s->singleMode->removeOnComplete);
}

TEST_F(ModeSelectorTest, EachChoiceSetsTheModeAndOpensItsScreenKeepingTheMenu) {
    struct Case {
        const char* button;
        Room::Mode mode;
        const char* screen;
        // True where the change of screen stays pending until the test calls transitionComplete().
        bool manual;
    };
    const std::vector<Case> cases = {
        {"single", Room::MODE_SINGLE, "CategorySelection", false},
        {"versus", Room::MODE_VERSUS, "PregameSplash", true},
        {"group", Room::MODE_GROUP_RANKED, "MultiplayerMenu", false},
    };
    auto menu = SceneController::state().currentScene;
    for (const auto& c : cases) {
        auto s = selector();
        // Room's state outlives a round, so it is reset to values that show a write: None must
        // change in each case, while 4 must stay for single and group and become 0 for versus.
        Room::state().mode = Room::Mode::None;
        Room::state().selectedCategory = 4;
        auto b = std::string(c.button) == "single" ? s->singleMode : std::string(c.button) == "versus" ? s->versusMode
                                                                                                        : s->multiMode;
        press(b);
        EXPECT_TRUE(played("analogue_click"));
        // The values are set only when the step runs, just before the change of screen.
        advance(0.5);
        EXPECT_EQ(Room::state().mode, Room::Mode::None) << c.button;
        // Now 0.5 + 0.7 = 1.2 s after the tap, by which time the slide is over and the step has
        // run.
        advance(0.7);
        EXPECT_EQ(current(), c.screen) << c.button;
        EXPECT_EQ(Room::state().mode, c.mode) << c.button;
        EXPECT_DOUBLE_EQ(s->y(), ModeSelector::hiddenY());
        // Versus always asks for every category.
        EXPECT_EQ(Room::state().selectedCategory, c.manual ? 0 : 4) << c.button;
        if (c.manual) {
            EXPECT_TRUE(SceneController::manualPending());
            SceneController::transitionComplete();
        }
        advance(0.5);
        ASSERT_EQ(SceneController::keptScenes().size(), 1u) << c.button;
        EXPECT_EQ(SceneController::keptScenes()[0], menu);
        // The next round calls selector(), which needs the menu to be current again.
        go(menutest::Menu::staticClass());
        // The menu slides the panel back in.
        s->setY(ModeSelector::restingY());
    }
}

TEST_F(ModeSelectorTest, ASecondTapIsIgnoredUntilTheReArmOneSecondLater) {
    auto s = selector();
    press(s->singleMode);
    advance(0.3);
    press(s->singleMode);
    advance(0.9);
    EXPECT_EQ(current(), "CategorySelection");
    // The kept menu and the opened screen make two; a second tap that counted must not add a
    // third.
    EXPECT_EQ(SceneController::state().sceneList.size(), 2u);
    // Re-armed while the menu is hidden: back on the menu it answers again.
    advance(0.5);
    // This is 0.3 + 0.9 + 0.5 = 1.7 s after the first tap.
    EXPECT_FALSE(s->singleMode->clicked);
    go(menutest::Menu::staticClass());
    s->setY(ModeSelector::restingY());
    press(s->singleMode);
    advance(1.2);
    EXPECT_EQ(current(), "CategorySelection");
}

TEST_F(ModeSelectorTest, TheMenusOwnStepReArmsNothingAndStillRunsAfterTheSlide) {
    auto s = selector();
    press(s->versusMode);
    advance(1.2);
    SceneController::transitionComplete();
    go(menutest::Menu::staticClass());
    s->setY(ModeSelector::restingY());
    // The versus button was re-armed; tap the single one so it stays spent.
    press(s->singleMode);
    advance(1.2);
    go(menutest::Menu::staticClass());
    s->setY(ModeSelector::restingY());
    // Set by hand as a marker: a re-arm caused by the slide below would clear it.
    s->singleMode->clicked = true;

    int ran = 0;
    // The slide is run here without a button. The given step has not run at 0.8 s and has run
    // exactly once at 0.9 s.
    auto action = s->animateOut([&] { ++ran; });
    action();
    advance(0.8);
    EXPECT_EQ(ran, 0);
    advance(0.1);
    EXPECT_EQ(ran, 1);
    // Longer than the re-arm after a tap takes, so a flag still set proves that none was started.
    advance(2);
    EXPECT_TRUE(s->singleMode->clicked);
}

TEST_F(ModeSelectorTest, AChangeOfScreenDuringTheSlideDropsTheStepButStillReArms) {
    auto s = selector();
    press(s->multiMode);
    advance(0.4);
    // At 0.4 s the slide is still under way, so its step has not run; leaving now must keep the
    // mode at None for good.
    go(menutest::Store::staticClass(), true);
    advance(2);
    EXPECT_EQ(current(), "Store");
    EXPECT_EQ(Room::state().mode, Room::Mode::None);
    EXPECT_FALSE(s->multiMode->clicked);
}

class ModeSelectorShots : public ModeSelectorTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ModeSelectorShots, OnTheMenu) {
    auto [w, h] = GetParam();
    start(w, h);
    go(menutest::Menu::staticClass());
    shoot("mode_selector_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    // The panel's blue near the bottom, and the green of a button.
    auto& win = platform::render::Window::get();
    EXPECT_EQ(win.pixel(win.width() / 2, win.height() - 10) >> 8, 0x049FD9u);
    auto c = centreOf(selector()->versusMode);
    // Window pixels are half the units that tap takes: a centre at 720 falls on column 360, and
    // the sample is taken at 290.
    const uint32_t green = win.pixel(int(c.x / 2) - 70, int(c.y / 2)) >> 8;
    // The shift picks the middle byte, the green channel: 0x12A034 gives 0xA0.
    EXPECT_GT((green >> 8) & 0xFF, 0x90u) << std::hex << green;
}

// Beside the design area of a wide screen the panel runs on to the visible edges: the bottom
// corners of the screen are the panel's blue, not the page's white.
TEST_P(ModeSelectorShots, TheSlabReachesBothVisibleEdges) {
    auto [w, h] = GetParam();
    start(w, h);
    go(menutest::Menu::staticClass());
    shoot("mode_selector_edges_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    auto& win = platform::render::Window::get();
    // One pixel in from each edge: in a window 540 wide, columns 1 and 538.
    for (int x : {1, win.width() - 2})
        EXPECT_EQ(win.pixel(x, win.height() - 10) >> 8, 0x049FD9u) << x;
}

// 1536 x 2048 is the wide case, with a width of 0.75 of its height against 0.5625 for 1080 x 1920.
INSTANTIATE_TEST_SUITE_P(Screens, ModeSelectorShots,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048)));

} // namespace
