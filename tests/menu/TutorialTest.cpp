/*
 * Drives the tutorial widget over a small menu by tapping its own buttons and reading its step
 * index, block position and backdrop pixels. begin() enters the menu, hooks the completion
 * counter, creates the widget and lets 0.45 seconds pass before a test touches it. The menu also
 * carries the burger and the mode selector, because the tutorial measures its holes from their
 * controls. Step indices count from 0, while the step numbers in comments, picture names and
 * screenshot names count from 1.
 */
#include "MenuFixture.h"
#include "components/Burger.h"
#include "components/ModeSelector.h"
#include "components/Tutorial.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include <cmath>

using components::Burger;
using components::Tutorial;
using dravik::scene::SceneController;

namespace {

class TutorialTest : public menutest::MenuFixture {
protected:
    // The tutorial looks for controls of the side menu and the mode selector, so both are placed
    // on the same menu. Without them the expected holes for those steps would have nothing to be
    // measured from.
    void registerWidgets() override {
        dravik::scene::GpuScene::addComponent(Burger::staticClass(), dravik::base::ClassList{&menutest::Menu::staticClass()});
        dravik::scene::GpuScene::addComponent(components::ModeSelector::staticClass(),
                                              dravik::base::ClassList{&menutest::Menu::staticClass()});
        dravik::scene::GpuScene::addComponent(Tutorial::staticClass(), dravik::base::ClassList{&menutest::Menu::staticClass()});
    }
    // The completion handler is set before create(), so no completion can slip past the counter.
    // It captures the fixture, which outlives the widget's use in the test.
    std::shared_ptr<Tutorial> begin() {
        go(menutest::Menu::staticClass());
        auto t = SceneController::state().currentScene->getComponent<Tutorial>();
        t->onComplete = [this] { ++completions; };
        t->create();
        advance(0.45);
        return t;
    }
    static void tapText(const platform::display::DisplayObjectPtr& t) {
        auto c = centreOf(t);
        tap(c.x, c.y);
    }
    // The backdrop's alpha at a point of the widget.
    static int veilAlpha(const Tutorial& t, double x, double y) {
        // The backdrop is a scaled texture, so a widget position is divided by the scale to find
        // its pixel: at scale 2, x 540 reads pixel 270. The lowest byte of the pixel holds the
        // alpha, from 0 for a hole to 255 for opaque.
        return int(t.backdropTexture()->pixelAt(int(x / t.backdrop()->scaleX()), int(y / t.backdrop()->scaleY())) & 0xFF);
    }
    int completions = 0;
};

// The click sound is absent before the first tap, which shows that opening the tutorial is silent.
// The seventh tap finishes it instead of turning a page, so no blink is awaited there.
TEST_F(TutorialTest, SevenStepsWithTheirImagesThenCompleteOnce) {
    auto t = begin();
    EXPECT_EQ(t->stepIndex(), 0);
    EXPECT_FALSE(played("analogue_click"));
    for (int step = 0; step < Tutorial::STEPS; ++step) {
        EXPECT_EQ(t->stepIndex(), step);
        EXPECT_EQ(t->titleField()->text(), Tutorial::steps()[size_t(step)].title);
        EXPECT_EQ(t->image()->texture(), dravik::base::Assets::getTexture("tutorial_bar_" + std::to_string(step + 1)));
        EXPECT_DOUBLE_EQ(t->block()->alpha(), 1);
        tapText(t->nextButton());
        if (step + 1 < Tutorial::STEPS) {
            // The block blinks on every step: out, then in at the turn.
            advance(0.1);
            EXPECT_LT(t->block()->alpha(), 1);
            // Together with the 0.1 seconds above this makes 0.45, enough for the block to be
            // fully opaque again when the next round checks its alpha.
            advance(0.35);
        }
    }
    EXPECT_TRUE(played("analogue_click"));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->completed());
    // A second tap on "next" while the menu fades the widget out does nothing.
    tapText(t->nextButton());
    tapText(t->skipButton());
    EXPECT_EQ(completions, 1);
}

// Skipping leaves the step index at 0: it ends the tutorial without running through the remaining
// steps. A later tap on "next" must neither turn a page nor complete a second time.
TEST_F(TutorialTest, SkipOnTheFirstStepCompletesAtOnce) {
    auto t = begin();
    tapText(t->skipButton());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->stepIndex(), 0);
    EXPECT_TRUE(played("analogue_click"));
    tapText(t->nextButton());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->stepIndex(), 0);
}

TEST_F(TutorialTest, HolesAreMeasuredFromTheControlsAndStepThreeHasTwo) {
    auto t = begin();
    auto menu = std::dynamic_pointer_cast<menutest::Menu>(SceneController::state().currentScene);
    auto burger = SceneController::state().currentScene->getComponent<Burger>();
    // A reference to the widget's own list, indexed from 0: step 3 is spots[2]. The first hole of
    // a step is optional, and so is the second.
    const auto& spots = t->spots();
    // Step 1: the side menu's button, 25 wider.
    ASSERT_TRUE(spots[0].first);
    EXPECT_NEAR(spots[0].first->x, burger->icon->x() + burger->icon->width() / 2, 1e-6);
    EXPECT_NEAR(spots[0].first->radius, burger->icon->width() / 2 + 25, 1e-6);
    EXPECT_FALSE(spots[0].second);
    // Step 3: the coins, 25 wider, and the store button.
    ASSERT_TRUE(spots[2].first && spots[2].second);
    EXPECT_NEAR(spots[2].first->radius, menu->score->width() / 2 + 25, 1e-6);
    // The store button's hole has no margin: its radius is half the button's width, without the 25
    // added for the coins.
    EXPECT_NEAR(spots[2].second->radius, menu->shop->width() / 2, 1e-6);
    for (int i = 0; i < Tutorial::STEPS; ++i)
        if (i != 2) {
            EXPECT_FALSE(spots[size_t(i)].second) << i;
        }

    // The holes are cut out of the veil; elsewhere it is 95 % blue.
    EXPECT_EQ(veilAlpha(*t, spots[0].first->x, spots[0].first->y), 0);
    // A point away from the first step's hole. 95 % of 255 is 242.25, stored as 242.
    EXPECT_EQ(veilAlpha(*t, 540, 1500), 242);
    tapText(t->nextButton());
    tapText(t->nextButton());
    EXPECT_EQ(t->stepIndex(), 2);
    EXPECT_EQ(veilAlpha(*t, spots[2].first->x, spots[2].first->y), 0);
    EXPECT_EQ(veilAlpha(*t, spots[2].second->x, spots[2].second->y), 0);
    // The veil is drawn anew for the current step, so the first step's hole is closed again by
    // step 3.
    EXPECT_EQ(veilAlpha(*t, spots[0].first->x, spots[0].first->y), 242);
}

TEST_F(TutorialTest, TheBlockStandsRightOfAHoleAndInsideTheScreen) {
    auto t = begin();
    advance(0.5);
    const auto& hole = *t->spots()[0].first;
    // Centred on the hole's right edge would pass the left edge: 50 in from it.
    EXPECT_DOUBLE_EQ(t->block()->x(), 50);
    // The block hangs 100 below the hole's lower edge, rounded to a whole pixel. With the hole's
    // centre at 200 and a radius of 80, its top would be at 380.
    EXPECT_DOUBLE_EQ(t->block()->y(), std::round(hole.y + hole.radius + 100));
    EXPECT_LE(t->block()->x() + t->block()->width(), dravik::device::Screen::width());
}

TEST_F(TutorialTest, TheBlockGoesAboveTheLowModeButtons) {
    auto t = begin();
    auto modes = SceneController::state().currentScene->getComponent<components::ModeSelector>();
    const auto& spots = t->spots();
    ASSERT_TRUE(spots[4].first && spots[5].first && spots[6].first);
    // The measured centre is in stage coordinates, while a spot counts from the visible screen's
    // left edge. Subtracting that edge makes the two comparable on screens where it is not 0.
    EXPECT_NEAR(spots[6].first->x, centreOf(modes->multiMode).x - dravik::device::Screen::left(), 1e-6);
    // Four taps lead from index 0 to index 4, the first mode button. The loop below taps three
    // more times, and the last of these is the seventh tap, which completes the tutorial.
    for (int i = 0; i < 4; ++i) tapText(t->nextButton());
    for (int step = 4; step < Tutorial::STEPS; ++step) {
        advance(0.5);
        const auto& hole = *spots[size_t(step)].first;
        // Below the hole it would pass the screen's bottom: its bottom is 160 above the centre.
        EXPECT_DOUBLE_EQ(t->block()->y() + t->block()->height(), std::round(hole.y - 160)) << step;
        tapText(t->nextButton());
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, TheVeilTakesEveryTouch) {
    auto t = begin();
    auto burger = SceneController::state().currentScene->getComponent<Burger>();
    auto c = centreOf(burger->icon);
    // Through the hole over the side menu's button: nothing opens.
    tap(c.x, c.y);
    // Time for the side menu to react, had the tap reached it. Checking at once could miss an
    // opening that starts later.
    advance(0.5);
    EXPECT_EQ(burger->state(), Burger::State::Closed);
}

TEST_F(TutorialTest, AMissingControlGetsNoHoleAndTheTutorialRunsThrough) {
    // Has to be set before begin(), which enters the menu and lets the tutorial measure its
    // controls.
    menutest::Menu::withMedal = false;
    auto t = begin();
    EXPECT_FALSE(t->spots()[1].first);
    tapText(t->nextButton());
    advance(0.5);
    EXPECT_EQ(t->stepIndex(), 1);
    // No hole at all, and the block in the middle of the screen.
    const auto& tex = *t->backdropTexture();
    // Counts fully transparent samples on a grid of 20 pixels. A round hole with a radius of 15
    // pixels or more cannot fall between the grid points, so a count of 0 rules out a hole of that
    // size.
    int clear = 0;
    for (int y = 0; y < int(tex.height()); y += 20)
        for (int x = 0; x < int(tex.width()); x += 20) clear += (tex.pixelAt(x, y) & 0xFF) == 0;
    EXPECT_EQ(clear, 0);
    EXPECT_NEAR(t->block()->y() + t->block()->height() / 2, dravik::device::Screen::height() / 2.0, 1);
    // One tap was made above, so six more bring the total to seven and complete the tutorial. The
    // step without a hole still takes its own tap.
    for (int i = 0; i < 6; ++i) tapText(t->nextButton());
    EXPECT_EQ(completions, 1);
}

// Every step over the menu, on three screen shapes.
class TutorialShots : public TutorialTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TutorialShots, EachStep) {
    auto [w, h] = GetParam();
    // The screen size is set before begin(), because the holes and the block are placed from the
    // screen's measures.
    start(w, h);
    auto t = begin();
    for (const auto& spot : t->spots()) EXPECT_TRUE(spot.first);
    for (int step = 0; step < Tutorial::STEPS; ++step) {
        advance(0.5);
        shoot("tutorial_step" + std::to_string(step + 1) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        // The block lies inside the visible screen.
        EXPECT_GE(t->block()->x(), 0) << step;
        EXPECT_GE(t->block()->y(), 0) << step;
        EXPECT_LE(t->block()->x() + t->block()->width(), dravik::device::Screen::width()) << step;
        EXPECT_LE(t->block()->y() + t->block()->height(), dravik::device::Screen::height()) << step;
        tapText(t->nextButton());
    }
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialShots,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048)));

} // namespace
