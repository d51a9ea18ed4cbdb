/*
 * Checks tap and swipe recognisers by feeding timed touches to a pad on the stage. The recognisers
 * listen to the pad and report through onRecognized, which counts and, for swipes, stores the
 * direction. Time moves on only where a test advances the runtime, so durations and speeds are
 * exact. A test must keep the returned recogniser, since letting go of it ends the listening.
 */
#include "GfxFixture.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/input/SwipeGesture.h"
#include "platform/input/TapGesture.h"

using namespace platform::display;
using namespace platform::input;
using platform::core::Runtime;

namespace {

class GestureTest : public gfxtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        pad = Sprite::create();
        pad->addChild(Quad::create(300, 200, 0x333333));
        // The pad covers x from 50 to 350 and y from 50 to 250; touches outside it reach no
        // recogniser.
        pad->setPosition(50, 50);
        stage->addChild(pad);
    }
    std::shared_ptr<TapGesture> tapOn(int taps = 1) {
        auto g = TapGesture::create(pad, taps);
        g->onRecognized = [this](Gesture&) { ++recognized; };
        return g;
    }
    std::shared_ptr<SwipeGesture> swipeOn(int fingers = 1, int dir = SwipeGesture::ANY) {
        auto g = SwipeGesture::create(pad, fingers, dir);
        g->onRecognized = [this](Gesture& s) {
            ++recognized;
            lastDirection = static_cast<SwipeGesture&>(s).recognizedDirection();
        };
        return g;
    }
    // Splits the move into equal steps and advances the clock before each, so the speed is even.
    // 120 units in 0.15 s with five steps gives 24 units every 0.03 s.
    void drag(int id, double x0, double y0, double x1, double y1, double seconds, int steps = 5) {
        touches().begin(id, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            Runtime::get().advance(seconds / steps);
            touches().move(id, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        }
        touches().end(id, x1, y1);
    }
    std::shared_ptr<Sprite> pad;
    int recognized = 0;
    int lastDirection = -1;
};

TEST_F(GestureTest, SingleTapIsRecognisedWhereItBegan) {
    auto g = tapOn();
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 1);
    EXPECT_DOUBLE_EQ(g->location().x, 100);
    touches().tap(300, 200);
    EXPECT_EQ(recognized, 2);
    touches().tap(10, 10); // outside the target
    EXPECT_EQ(recognized, 2);
}

TEST_F(GestureTest, TapFailsWhenTheFingerTravelsOrStaysTooLong) {
    auto g = tapOn();
    touches().begin(0, 100, 100);
    // One move past the limit fails the tap for good; coming back to the start does not rescue it.
    touches().move(0, 100 + TapGesture::kDefaultMaxTapDistance + 5, 100);
    touches().move(0, 100, 100);
    touches().end(0, 100, 100);
    EXPECT_EQ(recognized, 0);
    touches().begin(0, 100, 100);
    Runtime::get().advance(TapGesture::kDefaultMaxTapDuration + 0.2);
    touches().end(0, 100, 100);
    EXPECT_EQ(recognized, 0);
    touches().begin(0, 100, 100);
    touches().move(0, 110, 105); // a little wobble is fine
    touches().end(0, 110, 105);
    EXPECT_EQ(recognized, 1);
}

TEST_F(GestureTest, DoubleTapNeedsTheSecondTapSoonAndNearby) {
    auto g = tapOn(2);
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 0);
    // The first tap is counted but not yet reported.
    EXPECT_EQ(g->tapCount(), 1);
    Runtime::get().advance(0.2);
    touches().tap(105, 100);
    EXPECT_EQ(recognized, 1);

    touches().tap(100, 100);
    // The pair before is complete, so the tap above opened a new one, which has now run out of
    // time.
    Runtime::get().advance(TapGesture::kDefaultMaxTapDelay + 0.2);
    touches().tap(100, 100); // too late: counts as the first of a new pair
    EXPECT_EQ(recognized, 1);
    EXPECT_EQ(g->tapCount(), 1);
    Runtime::get().advance(0.1);
    // This tap is about 180 units away. It ends the old pair but starts its own, which the tap at
    // the same place completes below.
    touches().tap(250, 200); // too far from the first
    EXPECT_EQ(recognized, 1);
    Runtime::get().advance(0.1);
    touches().tap(250, 200);
    EXPECT_EQ(recognized, 2);
}

TEST_F(GestureTest, TwoFingerTapNeedsBothFingers) {
    auto g = tapOn();
    g->numTouchesRequired = 2;
    // One finger that comes and goes does not count towards the two.
    touches().tap(100, 100, 0);
    EXPECT_EQ(recognized, 0);
    touches().begin(0, 100, 100);
    touches().begin(1, 160, 100);
    // Both fingers were down together, but the tap is reported once the last one has been lifted.
    touches().end(0, 100, 100);
    EXPECT_EQ(recognized, 0);
    touches().end(1, 160, 100);
    EXPECT_EQ(recognized, 1);
    // Three fingers are too many.
    touches().begin(0, 100, 100);
    touches().begin(1, 160, 100);
    touches().begin(2, 200, 100);
    touches().end(0, 100, 100);
    touches().end(1, 160, 100);
    touches().end(2, 200, 100);
    EXPECT_EQ(recognized, 1);
}

TEST_F(GestureTest, DisposedRecogniserNeverReports) {
    auto g = tapOn();
    g->dispose();
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 0);
    // Disposing also takes the touch listener off the pad, which had no other.
    EXPECT_FALSE(pad->hasEventListener(Event::TOUCH));
}

TEST_F(GestureTest, CallbackMayDisposeAndStopTheEvent) {
    // Made directly instead of through tapOn(), because this callback has to act on the gesture
    // that it is given.
    auto g = TapGesture::create(pad);
    int bubbled = 0;
    stage->addEventListener(Event::TOUCH, [&](Event&) { ++bubbled; });
    g->onRecognized = [&](Gesture& r) {
        ++recognized;
        r.event()->stopPropagation();
        r.dispose();
    };
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 1);
    EXPECT_EQ(bubbled, 1); // the began event bubbled; the ended one stopped at the target
    // Releasing an already disposed recogniser must be harmless, and the next tap must not be
    // counted.
    g.reset();
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 1);
}

TEST_F(GestureTest, RecogniserGoneWithItsOwnerStopsListening) {
    // Drops the last reference at once. The pad does not keep the recogniser alive.
    tapOn().reset();
    touches().tap(100, 100);
    EXPECT_EQ(recognized, 0);
}

struct SwipeCase {
    // The name becomes part of the test's name. The offsets are added to a start point of 200,
    // 150.
    const char* name;
    double dx, dy;
    int expected;
};

class SwipeDirections : public GestureTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeDirections, GivesTheDominantAxis) {
    auto g = swipeOn();
    const SwipeCase& c = GetParam();
    // The larger offset decides: -120 across and -30 down is still a swipe to the left.
    drag(0, 200, 150, 200 + c.dx, 150 + c.dy, 0.15);
    EXPECT_EQ(recognized, 1);
    EXPECT_EQ(lastDirection, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeDirections,
                         ::testing::Values(SwipeCase{"right", 120, 10, SwipeGesture::RIGHT},
                                           SwipeCase{"left", -120, -30, SwipeGesture::LEFT},
                                           SwipeCase{"up", 20, -120, SwipeGesture::UP},
                                           SwipeCase{"down", -10, 120, SwipeGesture::DOWN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, SwipeRespectsItsDirectionSet) {
    // Directions are bit flags and can be combined; the recogniser ignores a swipe whose flag is
    // not in the set.
    auto g = swipeOn(1, SwipeGesture::RIGHT | SwipeGesture::UP);
    drag(0, 200, 150, 80, 150, 0.15); // left: not wanted
    EXPECT_EQ(recognized, 0);
    drag(0, 100, 150, 250, 150, 0.15);
    EXPECT_EQ(recognized, 1);
    drag(0, 200, 230, 200, 80, 0.15);
    EXPECT_EQ(recognized, 2);
}

TEST_F(GestureTest, SlowOrShortMovesAreNoSwipes) {
    auto g = swipeOn();
    // Distance is not the problem here: 150 units are enough when done in 0.15 s. Over 0.9 s the
    // speed drops from 1000 to about 167 units per second.
    drag(0, 100, 150, 250, 150, 0.9, 30); // 150 units in 0.9 s
    EXPECT_EQ(recognized, 0);
    // 40 units in 0.05 s is 800 units per second, as fast as the direction cases that pass, so the
    // distance alone rules it out.
    drag(0, 100, 150, 140, 150, 0.05); // too short
    EXPECT_EQ(recognized, 0);
}

TEST_F(GestureTest, OneSwipePerSequenceAndEveryNewSequenceCounts) {
    auto g = swipeOn();
    touches().begin(0, 60, 150);
    Runtime::get().advance(0.05);
    touches().move(0, 200, 150);
    // A further 140 units in the same sequence adds no second swipe; a new one needs the finger to
    // lift first.
    touches().move(0, 340, 150);
    touches().end(0, 340, 150);
    EXPECT_EQ(recognized, 1);
    drag(0, 340, 150, 100, 150, 0.1);
    EXPECT_EQ(recognized, 2);
    EXPECT_EQ(lastDirection, SwipeGesture::LEFT);
}

TEST_F(GestureTest, TwoFingerSwipeFollowsTheCentre) {
    auto g = swipeOn(2);
    // One finger alone does not swipe.
    drag(0, 100, 150, 300, 150, 0.1);
    EXPECT_EQ(recognized, 0);
    touches().begin(0, 100, 120);
    touches().begin(1, 100, 180);
    // Both fingers move by 30 units a step, so their centre goes from 100, 150 to 250, 150 without
    // leaving its height.
    for (int i = 1; i <= 5; ++i) {
        Runtime::get().advance(0.03);
        touches().move(0, 100 + 30 * i, 120);
        touches().move(1, 100 + 30 * i, 180);
    }
    touches().end(0, 250, 120);
    touches().end(1, 250, 180);
    EXPECT_EQ(recognized, 1);
    EXPECT_EQ(lastDirection, SwipeGesture::RIGHT);
    // A lower bound, as the swipe may be recognised before the fingers have gone the full 150
    // units.
    EXPECT_GE(g->offset().x, SwipeGesture::kDefaultMinDistance);
    EXPECT_NEAR(g->offset().y, 0, 1e-9);
}

} // namespace
