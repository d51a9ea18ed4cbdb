/*
 * Checks the pill and circle buttons: the skin chosen for a colour, the placing and label, and
 * what a tap does over time. Taps go through the stage and the action runs later on the virtual
 * clock, so the tests advance the clock before they count runs.
 */
#include "ControlsFixture.h"
#include "controls/QuiboButton.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"
#include <stdexcept>

using controls::QuiboButton;
using dravik::tools::Quick;

namespace {

class QuiboButtonTest : public controlstest::ControlsFixture {};

TEST_F(QuiboButtonTest, SkinsByColour) {
    // A colour of -1 gives green, the same as 0xABC233, and 0x123456, which has no skin of its
    // own, falls back to the blue of 0x049FD9. Small pills have their own green and blue skins,
    // but dark blue is the same in both sizes.
    struct Case {
        int64_t color;
        bool small;
        const char* pill;
    } cases[] = {
        {-1, false, "greenPillButton"},          {-1, true, "smallGreenPillButton"},
        {0xABC233, false, "greenPillButton"},    {0xABC233, true, "smallGreenPillButton"},
        {0x2B5592, false, "darkBluePillButton"}, {0x2B5592, true, "darkBluePillButton"},
        {0x049FD9, false, "halvexBluePillButton"}, {0x049FD9, true, "smallBluePillButton"},
        {0x123456, false, "halvexBluePillButton"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuiboButton::pillSkin(c.color, c.small), c.pill) << std::hex << c.color;
    EXPECT_EQ(QuiboButton::circleSkin(-1), "greenCircle");
    EXPECT_EQ(QuiboButton::circleSkin(0xABC233), "greenCircle");
    EXPECT_EQ(QuiboButton::circleSkin(0xF8E71C), "goldMedalLarge");
}

TEST_F(QuiboButtonTest, PillIsCentredOnTheDesignWidthWithATextOrAnImageLabel) {
    auto pill = QuiboButton::pill(stage(), 900, "Log In", 0x049FD9, nullptr, true);
    EXPECT_EQ(pill->parent(), stage().get());
    EXPECT_DOUBLE_EQ(pill->x(), 540);
    EXPECT_DOUBLE_EQ(pill->y(), 900);
    // Anchored at its centre: the 750-wide small pill spans 165 to 915.
    auto bounds = pill->getBounds(stage().get());
    // 540 - 750 / 2 = 165, and the height of 135 puts the top 67.5 above the given y.
    EXPECT_NEAR(bounds.x, 165, 1);
    EXPECT_NEAR(bounds.y, 900 - 67.5, 1);
    ASSERT_TRUE(pill->label);
    EXPECT_EQ(pill->label->text(), "Log In");
    EXPECT_DOUBLE_EQ(pill->label->boxWidth(), pill->bg->width());
    EXPECT_DOUBLE_EQ(pill->label->boxHeight(), 135);
    EXPECT_FALSE(pill->iconImage);

    // A label that names a texture shows that picture.
    auto circle = QuiboButton::circle(nullptr, "greenCircleTiny", 100, 200);
    // With a null parent the button is made but added to nothing.
    EXPECT_FALSE(circle->parent());
    EXPECT_TRUE(circle->iconImage);
    EXPECT_FALSE(circle->label);
    // Without an action the button registers no tap.
    EXPECT_FALSE(Quick::hasClick(circle.get()));
    EXPECT_FALSE(Quick::hasClick(pill.get()));
}

// A tap squeezes the button for 0.2 s and then runs the action; a one-shot button takes one tap
// per arming, a normal one every tap.
TEST_F(QuiboButtonTest, OneShotAndNormalButtonsOnTheVirtualClock) {
    // The counts are running totals. The second tap comes 0.1 s after the first, while the press
    // still runs: a normal button counts it and reaches 2, a one-shot button ignores it and stays
    // at 1. One more tap after listen() adds 1 to each.
    struct Case {
        bool oneShot;
        int afterTwoTaps, afterListenAndTap;
    } cases[] = {{true, 1, 2}, {false, 2, 3}};
    for (const auto& c : cases) {
        int runs = 0;
        auto b = QuiboButton::pill(stage(), 960, "Log In", -1, [&] { ++runs; }, false, c.oneShot);
        tap(540, 960);
        advance(0.1);
        EXPECT_EQ(runs, 0) << "the action waits for the press";
        // Half way through the 0.2 s press the button is at its smallest.
        EXPECT_NEAR(b->scaleX(), 0.95, 0.01);
        tap(540, 960);
        advance(0.5);
        EXPECT_EQ(runs, c.afterTwoTaps) << c.oneShot;
        EXPECT_DOUBLE_EQ(b->scaleX(), 1);
        // A one-shot button stays untouchable after its tap until listen() arms it again.
        EXPECT_EQ(b->touchable(), !c.oneShot);
        b->listen();
        EXPECT_TRUE(b->touchable());
        EXPECT_FALSE(b->clicked);
        tap(540, 960);
        advance(0.5);
        EXPECT_EQ(runs, c.afterListenAndTap) << c.oneShot;
        // The next case puts its button on the same spot, so this one must be gone before it is
        // tapped.
        b->removeFromParent(true);
    }
}

TEST_F(QuiboButtonTest, TapPlaysTheClickAndAnErrorOfTheActionIsLogged) {
    withAssets();
    auto b = QuiboButton::pill(stage(), 960, "Broken", -1, [] { throw std::runtime_error("no service"); });
    tap(540, 960);
    EXPECT_TRUE(dravik::media::Audio::isPlaying("analogue_click"));
    // The action throws in here, once the press is over. The button has to catch the error, as one
    // that escaped would end the test at this line.
    advance(0.5);
    EXPECT_TRUE(platform::core::Log::capturedContains("no service"));
    // The button still works.
    int runs = 0;
    // A new button, placed clear of the first, shows that taps and the clock carry on after the
    // throw.
    auto ok = QuiboButton::pill(stage(), 1400, "OK", -1, [&] { ++runs; });
    tap(540, 1400);
    advance(0.5);
    EXPECT_EQ(runs, 1);
}

} // namespace
