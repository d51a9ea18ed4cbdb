/*
 * Runs screen transitions on the virtual clock and compares the two screens with values worked out
 * by hand. The kinds table drives TransitionKind: it requests a transition, steps to a checkpoint,
 * checks properties, follows the order swap if there is one, and then checks the finishing frame.
 * OffScreenBounds and the last test cover the positions that sliding screens travel to, which
 * SceneController computes at the first transition and then keeps. The order matters throughout,
 * because the first transition both creates the outgoing screen and fixes those positions.
 */
#include "SceneTestSupport.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "platform/animation/Easing.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include <gmock/gmock.h>
#include <cmath>
#include <numbers>

using namespace scenetest;
using dravik::scene::SceneController;
using dravik::scene::Transitions;
using platform::animation::Easing;

namespace {

constexpr double PI = std::numbers::pi;
// The off-screen positions of a 1080 by 1920 screen.
constexpr double TOP = -960, BOTTOM = 2880, LEFT = -540, RIGHT = 1620;

// Quadratic ease-out is 1 - (1 - t)^2, so halfway through it gives 0.75. That is where the plain
// 0.75 and 0.25 in the table come from.
double qo(double t) { return Easing::quadOut(t); }
// Ease-in-out gives 0.125 at a quarter of the time and 0.5 at half.
double qio(double t) { return Easing::quadInOut(t); }
// The last argument is progress that has already been eased, not time. For example, lerp(540,
// 1080, 0.64) is 885.6.
double lerp(double a, double b, double e) { return a + (b - a) * e; }

struct Expect {
    // The test treats anything other than 'O' as the incoming screen.
    char who; // 'O' outgoing, 'N' incoming
    const char* prop;
    double value;
};

// One row of the table. The checkpoint must come before the swap, if there is one, and before the
// last frame, because the test only steps forward. Rows with a swap need index 0, as N is expected
// to lie behind O until then.
struct Kind {
    int code;
    int index;        // child index of the incoming screen right after the request
    double at;        // the checkpoint, in seconds after the request
    std::vector<Expect> expects;
    double duration;  // when the finish step runs
    double swapAt;    // the order swap puts N in front after this time (-1: none)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Kind. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << "code " << k.code; }

// These come to 0.64 and 0.36. The table below reads them while it is being initialized, so they
// must be defined above it.
const double e25 = qo(0.4), e125 = qo(0.2); // cubes at 0.1 s: O at 0.4 of its 0.25 s, N at 0.2 of 0.5 s
// About 0.306 and 0.556: the turn takes the whole 0.6 s, while the depth move to 800 takes 0.3 s
// and has reached about 444 at the checkpoint.
const double f = qo(0.1 / 0.6), d = qo(0.1 / 0.3); // flips at 0.1 s

// Carousel up as a worked row, at 0.25 s of 1 s. O has z 900 * 0.125 = 112.5 and is halfway from y
// 960 to 0.15 * -960 = -144, so y is 408. N has come forward from z 900 to 506.25 and is halfway
// from 960 to 0.7 * 2880 = 2016, so y is 1488. Rows list only the properties worth checking for
// that kind, and flags such as visible are written as 1 or 0.
const std::vector<Kind> kinds = {
    // RANDOM with r = 0.38 draws ceil(9.5) = 10, the cube to the right, but stays at index 0
    {Transitions::RANDOM, 0, 0.1,
     {{'O', "x", lerp(540, 1080, e25)}, {'O', "rotationY", -PI / 2 * e25}, {'N', "x", lerp(0, 540, e125)},
      {'N', "rotationY", PI / 2 * (1 - e125)}, {'N', "visible", 1}},
     0.5, -1},
    {Transitions::NONE, 0, 0, {{'N', "visible", 0}, {'O', "visible", 1}}, 1.0 / 60, -1},
    {Transitions::FADE, 1, 0.25, {{'N', "alpha", 0.75}, {'O', "alpha", 1}}, 0.5, -1},
    {Transitions::CROSS_FADE, 0, 0.25, {{'O', "alpha", 0.25}, {'N', "alpha", 0.75}}, 0.5, -1},
    {Transitions::CAROUSEL_UP, 0, 0.25,
     {{'O', "z", 900 * qio(0.25)}, {'N', "z", lerp(900, 0, qo(0.25))}, {'O', "y", lerp(960, 0.15 * TOP, qio(0.5))},
      {'N', "y", lerp(960, 0.7 * BOTTOM, qio(0.5))}},
     1, 0.5},
    {Transitions::CAROUSEL_DOWN, 0, 0.25,
     {{'O', "y", lerp(960, 0.7 * BOTTOM, qio(0.5))}, {'N', "y", lerp(960, 0.15 * TOP, qio(0.5))}}, 1, 0.5},
    {Transitions::CAROUSEL_LEFT, 0, 0.25,
     {{'O', "x", lerp(540, 0.1 * LEFT, qio(0.5))}, {'N', "x", lerp(540, 0.7 * RIGHT, qio(0.5))},
      {'O', "z", 900 * qio(0.25)}},
     1, 0.5},
    {Transitions::CAROUSEL_RIGHT, 0, 0.25,
     {{'O', "x", lerp(540, 0.7 * RIGHT, qio(0.5))}, {'N', "x", lerp(540, 0.1 * LEFT, qio(0.5))}}, 1, 0.5},
    {Transitions::CUBE_UP, 0, 0.1,
     {{'O', "y", lerp(960, 0, e25)}, {'O', "rotationX", -PI / 2 * e25}, {'O', "z", 1920 * e25}, {'O', "alpha", 1 - e25},
      {'N', "alpha", e125}, {'N', "y", lerp(1920, 960, e125)}, {'N', "rotationX", PI / 2 * (1 - e125)},
      {'N', "z", 1920 * (1 - e125)}},
     0.5, -1},
    {Transitions::CUBE_DOWN, 0, 0.1,
     {{'O', "y", lerp(960, 1920, e25)}, {'O', "rotationX", PI / 2 * e25}, {'O', "z", 1920 * e25},
      {'N', "y", lerp(0, 960, e125)}, {'N', "rotationX", -PI / 2 * (1 - e125)}, {'N', "z", 1920 * (1 - e125)}},
     0.5, -1},
    {Transitions::CUBE_LEFT, 0, 0.1,
     {{'O', "x", lerp(540, 0, e25)}, {'O', "rotationY", PI / 2 * e25}, {'O', "z", 1080 * e25}, {'O', "alpha", 1 - e25},
      {'N', "alpha", e125}, {'N', "x", lerp(1080, 540, e125)}, {'N', "rotationY", -PI / 2 * (1 - e125)},
      {'N', "z", 1080 * (1 - e125)}},
     0.5, -1},
    {Transitions::CUBE_RIGHT, 0, 0.1,
     {{'O', "x", lerp(540, 1080, e25)}, {'O', "rotationY", -PI / 2 * e25}, {'O', "z", 1080 * e25},
      {'N', "x", lerp(0, 540, e125)}, {'N', "rotationY", PI / 2 * (1 - e125)}, {'N', "z", 1080 * (1 - e125)}},
     0.5, -1},
    {Transitions::FLIP_LEFT, 0, 0.1,
     {{'O', "rotationY", PI * f}, {'N', "rotationY", -PI * (1 - f)}, {'N', "z", 800 * d}}, 0.6, 0.175},
    {Transitions::FLIP_RIGHT, 0, 0.1,
     {{'O', "rotationY", -PI * f}, {'N', "rotationY", PI * (1 - f)}, {'N', "z", 800 * d}}, 0.6, 0.175},
    {Transitions::FLIP_UP, 0, 0.1,
     {{'O', "rotationX", -PI * f}, {'N', "rotationX", PI * (1 - f)}, {'N', "z", 800 * d}}, 0.6, 0.175},
    {Transitions::FLIP_DOWN, 0, 0.1,
     {{'O', "rotationX", PI * f}, {'N', "rotationX", -PI * (1 - f)}, {'O', "z", 800 * d}, {'N', "z", 800 * d}}, 0.6,
     0.175},
    {Transitions::PUSH_UP, 0, 0.25, {{'O', "y", lerp(960, TOP, 0.75)}, {'N', "y", lerp(BOTTOM, 960, 0.75)}}, 0.5, -1},
    {Transitions::PUSH_DOWN, 0, 0.25, {{'O', "y", lerp(960, BOTTOM, 0.75)}, {'N', "y", lerp(TOP, 960, 0.75)}}, 0.5, -1},
    {Transitions::PUSH_LEFT, 0, 0.25, {{'O', "x", lerp(540, LEFT, 0.75)}, {'N', "x", lerp(RIGHT, 540, 0.75)}}, 0.5, -1},
    {Transitions::PUSH_RIGHT, 0, 0.25, {{'O', "x", lerp(540, RIGHT, 0.75)}, {'N', "x", lerp(LEFT, 540, 0.75)}}, 0.5, -1},
    {Transitions::REVEAL_UP, 0, 0.25, {{'O', "y", lerp(960, TOP, 0.75)}, {'N', "y", 960}, {'N', "alpha", 1}}, 0.5, -1},
    {Transitions::REVEAL_DOWN, 0, 0.25, {{'O', "y", lerp(960, BOTTOM, 0.75)}, {'N', "y", 960}}, 0.5, -1},
    {Transitions::REVEAL_LEFT, 0, 0.25, {{'O', "x", lerp(540, LEFT, 0.75)}, {'N', "x", 540}}, 0.5, -1},
    {Transitions::REVEAL_RIGHT, 0, 0.25, {{'O', "x", lerp(540, RIGHT, 0.75)}, {'N', "x", 540}}, 0.5, -1},
    {Transitions::ZOOM_IN, 1, 0.25, {{'O', "alpha", 0.25}, {'N', "scale", 0.75}, {'N', "alpha", 0.75}}, 0.5, -1},
    {Transitions::ZOOM_OUT, 0, 0.25, {{'O', "scale", 0.25}, {'N', "alpha", 0.75}, {'N', "scale", 1}}, 0.5, -1},
    {Transitions::ZOOM_OUT_IN, 0, 0.2, {{'O', "scale", 0.25}, {'N', "scale", 0}, {'N', "alpha", 1}}, 0.8, -1},
};

// Flags become 1 or 0 so that one numeric comparison serves every property. An unknown property
// gives NAN, which fails any EXPECT_NEAR, so a misspelled name in the table cannot pass.
double read(dravik::scene::GpuScene& s, const char* prop) {
    auto v = s.getProperty(prop);
    return v ? (v->isFlag() ? (v->asFlag() ? 1 : 0) : v->asReal()) : NAN;
}

} // namespace

class TransitionKind : public SceneFixture, public ::testing::WithParamInterface<Kind> {};

// Both screens are held by shared pointer for the whole test, so O can still be asked whether it
// is disposed after the controller has let go of it.
TEST_P(TransitionKind, MidpointAndEndState) {
    const Kind& k = GetParam();
    auto& rt = platform::core::Runtime::get();
    // Fixes the draw for the RANDOM row and must be set before the request that uses it.
    SceneController::state().random = [] { return 0.38; };
    SceneController::transition(Menu::staticClass());
    auto O = current();
    SceneController::transition(Game::staticClass(), k.code);
    auto N = current();
    // Stops here if no new screen became current; the later checks would otherwise compare a
    // screen with itself.
    ASSERT_NE(O, N);
    EXPECT_EQ(indexOf(N), k.index);
    // The container holds just these two screens, so their indices are 0 and 1 in one order or the
    // other.
    EXPECT_EQ(indexOf(O), 1 - k.index);
    EXPECT_TRUE(SceneController::state().isTransitioning);

    // Times in whole frames of 1/60 s.
    auto frames = [](double s) { return int(std::lround(s * 60)); };
    // Counts the frames run since the request. Each later step subtracts it, so the target times
    // stay absolute.
    int done = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) rt.frame();
        done += n;
    };
    // NONE has its checkpoint at 0, so no frame runs and the state right after the request is
    // checked.
    run(frames(k.at));
    for (const auto& e : k.expects) {
        auto& s = e.who == 'O' ? *O : *N;
        EXPECT_NEAR(read(s, e.prop), e.value, 1e-6) << e.who << "." << e.prop << " at " << k.at << " s";
    }
    if (k.swapAt >= 0) {
        // Before the swap N lies behind O; after it, in front.
        EXPECT_LT(indexOf(N), indexOf(O));
        // Goes one frame past the swap time. For a carousel, 30 + 1 - 15 = 16 frames lead from
        // frame 15 to frame 31.
        run(frames(k.swapAt) + 1 - done);
        EXPECT_GT(indexOf(N), indexOf(O));
    }

    // Still running one frame before the end, finished at the end.
    run(frames(k.duration) - 1 - done);
    EXPECT_TRUE(SceneController::state().isTransitioning);
    EXPECT_FALSE(O->isDisposed());
    // This single frame must run the finish step, which pins the duration to the exact frame.
    run(1);
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_TRUE(O->isDisposed());
    // The finished transition must also take O out of the container, not just dispose it.
    EXPECT_EQ(indexOf(O), -1);
    EXPECT_EQ(SceneController::state().currentScene, N);
    EXPECT_TRUE(N->visible());
    EXPECT_TRUE(N->touchable());
    // Whatever the kind animated, N must end at the centre of the 1080 by 1920 screen with no
    // depth, rotation, scaling or transparency left over.
    EXPECT_NEAR(N->x(), 540, 1e-6);
    EXPECT_NEAR(N->y(), 960, 1e-6);
    EXPECT_NEAR(N->z(), 0, 1e-6);
    EXPECT_NEAR(N->rotationX(), 0, 1e-6);
    EXPECT_NEAR(N->rotationY(), 0, 1e-6);
    EXPECT_NEAR(N->scale(), 1, 1e-6);
    EXPECT_NEAR(N->alpha(), 1, 1e-6);
    EXPECT_TRUE(happened("script Game"));
}

INSTANTIATE_TEST_SUITE_P(EveryCode, TransitionKind, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                             // Test names may not contain a minus sign, so a code of -1 becomes
                             // "minus1". Codes must differ between rows, or the names would clash.
                             int c = i.param.code;
                             return c < 0 ? "minus" + std::to_string(-c) : "code" + std::to_string(c);
                         });

// ---- the off-screen positions

struct Bounds {
    // Zero for both means no resize after the engine is created.
    int nativeW, nativeH;
    int top, bottom, left, right;
};

class OffScreenBounds : public SceneFixture, public ::testing::WithParamInterface<Bounds> {};

// For the taller phone the visible height exceeds the design by 420, or 210 at each end, and the
// top is -210 - 1170 = -1380. The tablet shows 1440 design units across, 180 extra on each side,
// so the left is -180 - 720 = -900.
TEST_P(OffScreenBounds, ComputedFromTheVisibleScreenAtTheFirstTransition) {
    const Bounds& b = GetParam();
    // Replaces the engine from SetUp before any transition has fixed the positions.
    makeEngine(b.nativeW, b.nativeH);
    SceneController::transition(Menu::staticClass());
    EXPECT_EQ(SceneController::state().stageTop, b.top);
    EXPECT_EQ(SceneController::state().stageBottom, b.bottom);
    EXPECT_EQ(SceneController::state().stageLeft, b.left);
    EXPECT_EQ(SceneController::state().stageRight, b.right);

    // Never updated afterwards, and used by the sliding kinds.
    makeEngine(800, 800);
    // The final false keeps the outgoing screen instead of disposing it, so its resting position
    // can be read from keptScenes() once the duration of 1 has passed.
    SceneController::transition(Game::staticClass(), Transitions::PUSH_UP, 1, false);
    platform::core::Runtime::get().advance(1);
    EXPECT_EQ(SceneController::state().stageTop, b.top);
    // Must stop the test on failure, since the next line indexes the list.
    ASSERT_EQ(SceneController::keptScenes().size(), 1u);
    EXPECT_DOUBLE_EQ(SceneController::keptScenes()[0]->y(), b.top);
}

INSTANTIATE_TEST_SUITE_P(Screens, OffScreenBounds,
                         ::testing::Values(Bounds{0, 0, -960, 2880, -540, 1620},          // the design size
                                           Bounds{1080, 2340, -1380, 3720, -540, 1620},  // a taller phone
                                           Bounds{1536, 2048, -960, 2880, -900, 2340}), // a tablet
                         [](const ::testing::TestParamInfo<Bounds>& i) {
                             // The design size row has zero for its width and so gets a name of
                             // its own.
                             return i.param.nativeW ? "native" + std::to_string(i.param.nativeW) + "x" +
                                                          std::to_string(i.param.nativeH)
                                                    : std::string("designSize");
                         });

TEST_F(SceneFixture, OutsideTheNoStretchModeTheEngineStageAndItsSizeAreUsed) {
    // SetUp has already made a no-stretch engine, so everything is reset before the other mode is
    // configured.
    platform::core::Reset::all();
    dravik::base::Application::settings().fullScreenNoStretch = false;
    dravik::base::Application::settings().engineStage = platform::display::Stage::create(720, 1280);
    SceneController::transition(Menu::staticClass());
    EXPECT_EQ(SceneController::container(), dravik::base::Application::settings().engineStage);
    // Half a screen beyond each edge again: -1280 / 2 at the top and 1280 + 640 at the bottom,
    // with -360 and 1080 across.
    EXPECT_EQ(SceneController::state().stageTop, -640);
    EXPECT_EQ(SceneController::state().stageBottom, 1920);
    EXPECT_EQ(SceneController::state().stageLeft, -360);
    EXPECT_EQ(SceneController::state().stageRight, 1080);
    // The cube's depth follows the container's stage size.
    SceneController::transition(Game::staticClass(), Transitions::CUBE_LEFT);
    auto n = current();
    // No frame has run since the request, so this is the start pose. Depth and x both equal the
    // stage width of 720, where the table's cubes use 1080.
    EXPECT_DOUBLE_EQ(n->z(), 720);
    EXPECT_DOUBLE_EQ(n->x(), 720);
}
