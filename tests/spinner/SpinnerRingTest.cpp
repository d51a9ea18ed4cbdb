// The busy spinner: its drawing, showing and hiding, the turning and the arc, on the virtual clock.
#include "SpinnerFixture.h"
#include "dravik/base/Root.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Quad.h"

using dravik::components::SpinnerRing;
using platform::animation::Juggler;
using platform::display::DisplayObjectPtr;
using platform::display::Quad;
using spinnertest::SpinnerTest;

namespace {

// The change of the arc's share in one update: 1 / 0.0125 = 80 updates from nothing to a whole
// ring.
constexpr double kStep = 0.0125;

struct LookCase {
    const char* name;
    uint32_t color;
    int radius, thickness;
};

// SpinnerTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SpinnerLook : public SpinnerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(SpinnerLook, RingIsACircleOutlineAtThreeQuartersUnderItsMask) {
    const LookCase& c = GetParam();
    // The settings go in before the spinner is placed, because init runs on placing and builds the
    // ring from them.
    auto s = place([&](SpinnerRing& r) {
        r.color = c.color;
        r.radius = c.radius;
        r.thickness = c.thickness;
    });
    EXPECT_FALSE(s->visible());
    ASSERT_TRUE(s->ring());
    // The outline's image takes the outer half of the stroke: 2 r + t on each side.
    double side = 2.0 * c.radius + c.thickness;
    EXPECT_NEAR(s->ring()->width(), side * 0.75, 1.0);
    EXPECT_NEAR(s->ring()->height(), side * 0.75, 1.0);
    EXPECT_EQ(s->ring()->scaleX(), 0.75);
    EXPECT_EQ(s->ring()->color(), c.color);
    // A circle outline: the middle is transparent, the stroke white before tinting.
    auto tex = s->ring()->texture();
    // The middle of the unscaled texture, 80 for the defaults. Only the low byte, the alpha, is
    // compared, so the colour of a transparent pixel does not matter.
    int mid = int(side / 2);
    EXPECT_EQ(tex->pixelAt(mid, mid) & 0xFF, 0u);
    // Straight above the middle the stroke reaches from the top edge down to its thickness, so
    // half the thickness is its centre line: row 20 of 0 to 40 for the defaults.
    EXPECT_EQ(tex->pixelAt(mid, int(c.thickness / 2.0)), 0xFFFFFFFFu);
    // The mask sits over the ring and starts with nothing showing.
    ASSERT_TRUE(s->radialMask());
    EXPECT_EQ(s->ring()->mask(), s->radialMask());
    EXPECT_EQ(s->radialMask()->value(), 0);
    // The position is the centre of the ring.
    EXPECT_NEAR(s->pivotX(), side * 0.75 / 2, 1.0);
    EXPECT_NEAR(s->pivotY(), side * 0.75 / 2, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SpinnerLook,
                         ::testing::Values(LookCase{"defaults", 0xFFFFFF, 60, 40},
                                           LookCase{"gameScreens", 0x049FD9, 100, 25},
                                           LookCase{"waitingRoom", 0xFFFFFF, 100, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, SettingsAreCustomizableByName) {
    auto s = std::make_shared<SpinnerRing>();
    // The spinner is never placed here, so this checks the properties alone. The log was cleared
    // in SetUp, and staying empty means that no name was reported as unknown.
    dravik::base::Root::applyProperties(*s, {{"x", 540.0}, {"y", 960.0}, {"color", 0x049FD9},
                                             {"thickness", 25}, {"radius", 100}});
    EXPECT_TRUE(platform::core::Log::captured().empty());
    EXPECT_EQ(s->x(), 540);
    EXPECT_EQ(s->y(), 960);
    EXPECT_EQ(s->color, 0x049FD9u);
    EXPECT_EQ(s->thickness, 25);
    EXPECT_EQ(s->radius, 100);
    EXPECT_EQ(s->getProperty("radius")->asInt(), 100);
    EXPECT_EQ(s->getProperty("color")->asInt(), 0x049FD9);
}

class HiddenObjects : public SpinnerTest {
protected:
    // The base SetUp has to run first, as it makes the screen that the objects and the spinner are
    // added to.
    void SetUp() override {
        SpinnerTest::SetUp();
        for (auto& o : objects) {
            o = Quad::create(10, 10);
            screen->addChild(o);
        }
        spinner = place();
    }
    DisplayObjectPtr objects[3];
    std::shared_ptr<SpinnerRing> spinner;
};

TEST_F(HiddenObjects, HideShowsTheHiddenAgainEveryTime) {
    spinner->show({objects[0], objects[1], objects[2]});
    EXPECT_TRUE(spinner->visible());
    for (auto& o : objects) EXPECT_FALSE(o->visible());
    spinner->hide();
    EXPECT_FALSE(spinner->visible());
    for (auto& o : objects) EXPECT_TRUE(o->visible());
    // The list stays: a second hide shows them again.
    for (auto& o : objects) o->setVisible(false);
    spinner->hide();
    for (auto& o : objects) EXPECT_TRUE(o->visible());
}

TEST_F(HiddenObjects, ALaterShowReplacesTheList) {
    spinner->show({objects[0]});
    spinner->show({objects[1]});
    spinner->hide();
    EXPECT_TRUE(objects[1]->visible());
    // The second show drops objects[0] from the list without showing it again, so it stays hidden
    // after the hide.
    EXPECT_FALSE(objects[0]->visible());
}

// The lost object stands first in the list, so hide has to get past it to reach objects[0].
TEST_F(HiddenObjects, AnObjectGoneMeanwhileIsSkipped) {
    auto gone = Quad::create(5, 5);
    spinner->show({gone, objects[0]});
    gone.reset();
    spinner->hide();
    EXPECT_TRUE(objects[0]->visible());
}

// There is no rotation to act on yet, so pause must not leave a paused state behind that a later
// show would meet.
TEST_F(SpinnerTest, PauseAndPlayBeforeAnyShowDoNothing) {
    auto s = place();
    s->pause();
    s->play();
    EXPECT_FALSE(s->turning());
    EXPECT_FALSE(s->paused());
    EXPECT_FALSE(s->visible());
    frames(10);
    EXPECT_EQ(s->rotation(), 0);
    EXPECT_EQ(s->radialMask()->value(), 0);
}

TEST_F(SpinnerTest, TurnsAFullTurnEveryTwoSecondsScaledByTimeScale) {
    struct Case {
        double timeScale;
        int frames;
        double turns;
    };
    // At time scale 1 a turn takes 120 frames, so the turns are frames * timeScale / 120: 30 * 2 /
    // 120 = 0.5. The case of 130 frames runs past a full turn, and angleGap compares the angles
    // modulo a turn.
    for (Case c : {Case{1, 30, 0.25}, Case{1, 60, 0.5}, Case{1, 130, 130.0 / 120}, Case{2, 30, 0.5},
                   Case{0.5, 60, 0.25}}) {
        SCOPED_TRACE(c.timeScale);
        auto s = place([&](SpinnerRing& r) { r.timeScale = c.timeScale; });
        s->show();
        frames(c.frames);
        EXPECT_LT(angleGap(s->rotation(), c.turns * 2 * M_PI), 1e-6);
        s->hide();
        s->removeFromParent();
    }
}

// Growing takes 80 updates, and the next one only flips the direction and the mirroring, leaving
// the share alone. Shrinking works the same way, so a cycle is 162 frames: whole at 80, flipped at
// 81, empty at 161, flipped back at 162, and growing again at 163.
TEST_F(SpinnerTest, ArcGrowsIn80UpdatesThenShrinksMirroredIn80) {
    auto s = place();
    auto mask = s->radialMask();
    s->show();
    frames(1);
    EXPECT_NEAR(mask->value(), kStep, 1e-12);
    frames(39);
    EXPECT_NEAR(mask->value(), 0.5, 1e-9);
    frames(40);
    // 80 updates: the ring is whole, not yet mirrored.
    EXPECT_NEAR(mask->value(), 1, 1e-9);
    EXPECT_EQ(s->scaleX(), 1);
    EXPECT_TRUE(s->increasing());
    frames(1);
    EXPECT_FALSE(s->increasing());
    EXPECT_EQ(s->scaleX(), -1);
    EXPECT_NEAR(mask->value(), 1, 1e-9);
    // The turn wraps round at frame 120 without a second update of the arc in that frame.
    frames(39);
    EXPECT_NEAR(mask->value(), 1 - 39 * kStep, 1e-9);
    frames(41);
    EXPECT_NEAR(mask->value(), 0, 1e-9);
    EXPECT_EQ(s->scaleX(), -1);
    frames(1);
    EXPECT_TRUE(s->increasing());
    EXPECT_EQ(s->scaleX(), 1);
    frames(1);
    EXPECT_NEAR(mask->value(), kStep, 1e-9);
}

TEST_F(SpinnerTest, MirroringKeepsTheScaleTheSpinnerHadWhenSetUp) {
    // The scale is set before placing, so that init takes 2 as the original scale. The flips at
    // frames 81 and 162 then change only its sign.
    auto s = place([](SpinnerRing& r) { r.setScaleX(2); });
    EXPECT_EQ(s->originalScaleX(), 2);
    s->show();
    frames(81);
    EXPECT_EQ(s->scaleX(), -2);
    frames(81);
    EXPECT_EQ(s->scaleX(), 2);
}

TEST_F(SpinnerTest, PauseFreezesTurningAndArcUntilPlay) {
    auto s = place();
    s->show();
    frames(10);
    double rot = s->rotation(), value = s->radialMask()->value();
    s->pause();
    EXPECT_TRUE(s->paused());
    frames(30);
    // Compared exactly, since a paused spinner must not be written to at all.
    EXPECT_EQ(s->rotation(), rot);
    EXPECT_EQ(s->radialMask()->value(), value);
    s->play();
    frames(1);
    // Just one step after 30 paused frames: the time spent paused is not caught up.
    EXPECT_NEAR(s->radialMask()->value(), value + kStep, 1e-12);
    EXPECT_GT(angleGap(s->rotation(), rot), 1e-3);
}

TEST_F(SpinnerTest, HideResetsAllButTheArcWhichTheNextShowContinues) {
    auto s = place();
    s->show();
    // Frame 81 flips, then nine updates shrink the arc to 1 - 9 * 0.0125 = 0.8875. As hide sets
    // the direction back to growing, the next show goes up from there to 0.9.
    frames(90);
    double value = s->radialMask()->value();
    ASSERT_EQ(s->scaleX(), -1);
    s->hide();
    EXPECT_FALSE(s->turning());
    EXPECT_EQ(s->rotation(), 0);
    EXPECT_TRUE(s->increasing());
    EXPECT_EQ(s->increaseAmount(), kStep);
    EXPECT_EQ(s->scaleX(), 1);
    EXPECT_EQ(s->originalScaleX(), 1);
    EXPECT_EQ(s->radialMask()->value(), value);
    frames(10);
    EXPECT_EQ(s->radialMask()->value(), value);
    s->show();
    frames(1);
    EXPECT_NEAR(s->radialMask()->value(), value + kStep, 1e-12);
}

// The second show carries on from the angle reached, 90 degrees after 30 frames, rather than from
// 0. A leftover first rotation would step the arc twice in the next frame, giving 32 steps instead
// of 31.
TEST_F(SpinnerTest, ShowWhileTurningRestartsOneRotation) {
    auto s = place();
    s->show();
    frames(30);
    double rot = s->rotation();
    s->show();
    frames(1);
    // One step of the arc per frame: only one rotation drives it.
    EXPECT_NEAR(s->radialMask()->value(), 31 * kStep, 1e-9);
    EXPECT_LT(angleGap(s->rotation(), rot + 2 * M_PI / 120), 1e-6);
    // Tweens are removed by their target, passed here as the Properties base of the spinner. That
    // turning() then becomes false shows the rotation is in the main juggler under this target.
    const platform::core::Properties* self = s.get();
    Juggler::main().removeTweens(self);
    EXPECT_FALSE(s->turning());
}

TEST_F(SpinnerTest, StoppingAllTweensStopsTheSpinnerButLeavesItShown) {
    auto s = place();
    s->show();
    frames(5);
    Juggler::main().purge(); // as every change of screen does
    EXPECT_FALSE(s->turning());
    EXPECT_TRUE(s->visible());
    double value = s->radialMask()->value();
    // Pause and play act on an existing rotation only. After the purge they must not bring it
    // back, so the arc stays at five steps, 0.0625.
    s->pause();
    s->play();
    frames(5);
    EXPECT_EQ(s->radialMask()->value(), value);
}

// The block ends the test's own shared pointer while the rotation has not been stopped by hide.
// The weak pointer then tells whether a tween still owns the spinner.
TEST_F(SpinnerTest, ASpinnerLeftTurningIsReleasedWithItsScreen) {
    std::weak_ptr<SpinnerRing> weak;
    {
        auto s = place();
        weak = s;
        s->show();
        frames(3);
        screen->removeChildren();
    }
    // Leaving the stage stopped the widget's own tweens, so nothing holds it any more.
    EXPECT_TRUE(weak.expired());
    // The clock runs on after the release, so a callback left behind would be called with its
    // spinner gone.
    frames(3);
}

} // namespace
