// The loading graphics of the native display list: the pinwheel, the progress bar and the three
// cube animations, and the registry's graphic during a load.
#include "LoadingFixture.h"
#include "dravik/base/Assets.h"
#include "dravik/base/Loading.h"
#include "dravik/base/LoadingDisplay.h"
#include "dravik/components/PinWheel.h"
#include "dravik/loadingbar/CubeLoadJump.h"
#include "dravik/loadingbar/CubeLoadRot.h"
#include "dravik/loadingbar/CubeLoadScale.h"
#include "dravik/loadingbar/ProgressBar.h"
#include "platform/animation/Tween.h"
#include "platform/display/Quad.h"

using dravik::base::LoadingDisplay;
using dravik::components::PinWheel;
using namespace dravik::loadingbar;
using loadingtest::LoadingTest;
using platform::animation::Juggler;

namespace {

TEST_F(LoadingTest, PinWheelFansOutAndTurnsASpokeEveryTick) {
    auto wheel = PinWheel::create(0x336699);
    ASSERT_EQ(wheel->spokes().size(), 12u);
    // Twelve spokes share the circle at 360 / 12 = 30 degrees each. Alpha rises by a twelfth from
    // spoke to spoke, from 0 at spoke 0 to 11/12 at spoke 11. turn() makes angles comparable even
    // when they are reported as negative.
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(turn(wheel->spokes()[i]->rotationDegrees()), i * 30, 1e-9) << i;
        EXPECT_NEAR(wheel->spokes()[i]->alpha(), i / 12.0, 1e-9) << i;
    }
    // Spoke 11 is the brightest, at 330 degrees; each spoke is the four-sided blade.
    EXPECT_NEAR(turn(wheel->spokes()[11]->rotationDegrees()), 330, 1e-9);
    auto blade = wheel->spokes()[0]->graphics().bounds();
    // The blade spans x -1 to 2 and y -12 to -5, so it stays 5 units clear of the pivot it turns
    // about.
    EXPECT_DOUBLE_EQ(blade.x, -1);
    EXPECT_DOUBLE_EQ(blade.y, -12);
    EXPECT_DOUBLE_EQ(blade.width, 3);
    EXPECT_DOUBLE_EQ(blade.height, 7);

    // One tick is 0.1 s and moves each spoke to its neighbour's place. Spoke 11 goes from 330 to
    // 360 degrees, which turn() brings to 0.
    advance(0.1);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(turn(wheel->spokes()[i]->rotationDegrees()), turn(i * 30 + 30), 1e-6) << i;
    // Twelve ticks bring the fan round once.
    advance(1.1);
    // After 1.2 s rounding may leave an angle a hair under 360; turn() counts anything within 1e-6
    // of 360 as 0, so spoke 0 still compares equal.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(turn(wheel->spokes()[i]->rotationDegrees()), i * 30, 1e-6) << i;
}

TEST_F(LoadingTest, PinWheelStopsTurningWhenItIsGone) {
    size_t before = platform::core::Timer::runningCount();
    auto wheel = PinWheel::create();
    EXPECT_EQ(platform::core::Timer::runningCount(), before + 1);
    // Drops the test's only pointer. The running timer must not keep the wheel alive, or it would
    // tick on for good; the count is compared after three tick lengths.
    wheel.reset();
    advance(0.3);
    EXPECT_EQ(platform::core::Timer::runningCount(), before);
}

TEST_F(LoadingTest, ProgressBarFillOnlyGrowsAndGoesWithTheStage) {
    auto bar = std::make_shared<ProgressBar>(300, 15);
    bar->fillTo(0.5);
    EXPECT_FALSE(bar->fillLayer()) << "drawn only once on a stage";
    native()->addChild(bar);
    ASSERT_TRUE(bar->fillLayer());
    // The outline: 4-unit lines around the 300 x 15 box.
    auto outline = bar->getBounds(bar.get());
    // Lines are centred on the edge of the box, so half of their 4 units sticks out on each side:
    // 300 + 2 + 2 and 15 + 2 + 2.
    EXPECT_DOUBLE_EQ(outline.width, 304);
    EXPECT_DOUBLE_EQ(outline.height, 19);

    bar->fillTo(0.5);
    bar->fillTo(0.25);
    auto fill = bar->fillLayer()->graphics().bounds();
    // 0.5 x 300 = 150. The later 0.25 paints 75 units inside what is already there, and nothing is
    // erased, so the bar cannot go back.
    EXPECT_DOUBLE_EQ(fill.width, 150) << "a smaller ratio draws over the larger one";
    EXPECT_DOUBLE_EQ(fill.height, 15);

    // Kept so that the layer can still be asked for its parent after the bar has let go of it.
    auto layer = bar->fillLayer();
    bar->removeFromParent();
    EXPECT_FALSE(bar->fillLayer());
    EXPECT_FALSE(layer->parent());
    // Progress may still arrive after the bar has left the stage; the call has to return without a
    // layer to draw on.
    bar->fillTo(1); // nothing left to fill
}

// `make` is a function because the parameters are built before any test runs, while a graphic has
// to be made after SetUp has reset the runtime. `holders` lists the expected x of each holder.
struct CubeCase {
    const char* name;
    std::function<std::shared_ptr<CubeLoad>()> make;
    std::vector<double> holders;
};

class CubeLayout : public LoadingTest, public ::testing::WithParamInterface<CubeCase> {};

TEST_P(CubeLayout, HoldersCubesAndTextUnderThem) {
    auto g = GetParam().make();
    // The parts are built on arrival on a stage, not in the constructor.
    EXPECT_FALSE(g->built());
    native()->addChild(g);
    ASSERT_TRUE(g->built());
    ASSERT_EQ(g->holders().size(), GetParam().holders.size());
    for (size_t i = 0; i < g->holders().size(); ++i) {
        EXPECT_DOUBLE_EQ(g->holders()[i]->x(), GetParam().holders[i]);
        EXPECT_DOUBLE_EQ(g->holders()[i]->y(), 0);
        auto cube = g->cubes()[i]->graphics().bounds();
        EXPECT_DOUBLE_EQ(cube.x, -15) << "centred on its holder";
        EXPECT_DOUBLE_EQ(cube.width, 30);
    }
    // The text: 100 x 100, size 50, white, centred lines, under the cubes' content.
    auto t = g->textField();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parent(), g.get());
    EXPECT_DOUBLE_EQ(t->boxWidth(), 100);
    EXPECT_DOUBLE_EQ(t->format().size, 50);
    EXPECT_EQ(t->format().color, 0xFFFFFFu);
    // The last holder's x plus one cube. For seven cubes that is 360 + 30 = 390, which puts the
    // text at x = 145; for the single rolling cube it is 30, and the text sits at -35. Its y is
    // -35 + 125 = 90 in both cases.
    double contentWidth = GetParam().holders.back() + 30;
    EXPECT_NEAR(t->x(), (contentWidth - 100) / 2, 1e-9);
    EXPECT_NEAR(t->y(), (30 - 100) / 2.0 + 125, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, CubeLayout,
    ::testing::Values(CubeCase{"scale", [] { return std::make_shared<CubeLoadScale>(30, 30); },
                               {0, 60, 120, 180, 240, 300, 360}},
                      CubeCase{"jump", [] { return std::make_shared<CubeLoadJump>(30, 30); },
                               {0, 60, 120, 180, 240, 300, 360}},
                      CubeCase{"rot", [] { return std::make_shared<CubeLoadRot>(30, 30); }, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, PoppingCubesGrowInTurnAndStartAgainFromNothing) {
    auto g = std::make_shared<CubeLoadScale>(30, 30);
    native()->addChild(g);
    auto scale = [&](int i) { return g->holders()[size_t(i)]->scaleX(); };
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(scale(i), 0) << i;
    advance(0.25);
    EXPECT_NEAR(scale(0), 1, 1e-6);
    EXPECT_NEAR(scale(1), 0, 1e-9);
    advance(0.15);
    // At 0.4 s the second cube is 0.15 s into its 0.25 s, where the back-out curve is already
    // above its end value.
    EXPECT_GT(scale(1), 1) << "back-out overshoots on the way";
    advance(1.3); // 1.7 s
    EXPECT_NEAR(scale(0), 1, 1e-6);
    // The last cube starts at 1.5 s, so at 1.7 s it is four fifths through.
    EXPECT_GT(scale(6), 0.5);
    advance(0.1); // the next pass has begun
    // At 1.8 s the new pass is 0.05 s old. The last cube is already back at 0, so the restart
    // resets all cubes at once and not each at its turn.
    EXPECT_LT(scale(0), 1) << "every cube starts again from nothing";
    EXPECT_NEAR(scale(6), 0, 1e-9);
}

// A jump takes 0.15 s up and 0.15 s down, and each cube starts as the one before it is at the top.
// The seventh starts at 6 x 0.15 = 0.9 s and lands at 1.2 s, the length of a pass.
TEST_F(LoadingTest, JumpingCubesJumpInTurnThenTheWaveRunsBack) {
    auto g = std::make_shared<CubeLoadJump>(30, 30);
    native()->addChild(g);
    auto& h = g->holders();
    advance(0.15);
    // The first cube at the top of its jump, the second starting.
    EXPECT_NEAR(h[0]->scaleX(), 0.5, 1e-6);
    EXPECT_NEAR(h[0]->scaleY(), 1.5, 1e-6);
    EXPECT_NEAR(h[0]->y(), -60, 1e-6);
    EXPECT_NEAR(h[1]->y(), 0, 1e-6);
    advance(0.15);
    EXPECT_NEAR(h[0]->y(), 0, 1e-6);
    // On landing the cube is squashed to three quarters of its height, after being stretched to
    // one and a half at the top.
    EXPECT_NEAR(h[0]->scaleY(), 0.75, 1e-6);
    EXPECT_NEAR(h[1]->y(), -60, 1e-6);
    // One pass lasts 1.2 s; then backwards: the last cube jumps first.
    advance(1.2 - 0.3 + 0.15);
    // 0.3 s have passed before, so the clock is now at 1.35 s: 0.15 s into the backward pass, the
    // top of the last cube's jump.
    EXPECT_NEAR(h[6]->y(), -60, 1e-6);
    EXPECT_NEAR(h[0]->y(), 0, 1e-6);
    advance(0.9);
    // The first cube starts at 1.2 + 0.9 = 2.1 s and is at the top at 2.25 s.
    EXPECT_NEAR(h[0]->y(), -60, 1e-6) << "the backward pass ends with the first cube";
    EXPECT_NEAR(h[6]->y(), 0, 1e-6);
}

TEST_F(LoadingTest, RollingCubeRollsAcrossAndBack) {
    auto g = std::make_shared<CubeLoadRot>(30, 30);
    native()->addChild(g);
    auto cube = g->holders().front();
    advance(0.25);
    EXPECT_NEAR(cube->x(), -65, 1e-6);
    EXPECT_NEAR(turn(cube->rotationDegrees()), 120, 1e-6);
    advance(0.5);
    // From -65 to 195 is 260 units in half a second; the 130 units back in the next quarter are at
    // the same pace.
    EXPECT_NEAR(cube->x(), 195, 1e-6);
    advance(0.25);
    EXPECT_NEAR(cube->x(), 65, 1e-6) << "back again";
    EXPECT_NEAR(turn(cube->rotationDegrees()), 240, 1e-6);
}

TEST_F(LoadingTest, LeavingTheStageStopsEveryTweenOfTheApplication) {
    auto screen = platform::display::Quad::create(10, 10);
    engine->addChild(screen);
    auto slide = platform::animation::Tween::create(screen, 1);
    slide->animate("x", 500);
    // The tween goes to the main juggler and has nothing to do with the cube graphic, so its
    // stopping below can only come from the graphic's removal.
    Juggler::main().add(slide);
    auto g = std::make_shared<CubeLoadRot>(30, 30);
    native()->addChild(g);
    advance(0.2);
    g->removeFromParent();
    // Read after the removal, part of the way through the one-second slide; a tween still running
    // would move x on.
    double x = screen->x();
    advance(0.5);
    EXPECT_DOUBLE_EQ(screen->x(), x) << "the screen's tween stopped too";
    // The whole main juggler is emptied. Whoever takes a cube graphic off the stage has to expect
    // the application's other tweens to end, and can add new ones only afterwards.
    EXPECT_EQ(Juggler::main().size(), 0u);
}

TEST_F(LoadingTest, TheNewestCubeGraphicOfAClassShowsThePercentage) {
    auto first = std::make_shared<CubeLoadJump>(30, 30);
    native()->addChild(first);
    auto shown = LoadingDisplay::show(dravik::base::Loading::CUBE_JUMP);
    ASSERT_TRUE(shown);
    auto second = std::dynamic_pointer_cast<CubeLoadJump>(shown->graphic());
    ASSERT_TRUE(second);
    shown->progress(0.42, 42);
    EXPECT_EQ(second->textField()->text(), "42%");
    EXPECT_EQ(first->textField()->text(), "");
    // The text field is shared state of the class. Each new graphic puts its own there, and the
    // percentage is written to whichever is there now, not to the graphic of the display that
    // reports it.
    EXPECT_EQ(CubeLoadJump::state().textField4, second->textField());
    // Another graphic of the class made now takes the text over.
    auto third = std::make_shared<CubeLoadJump>(30, 30);
    shown->progress(0.5, 50);
    // `third` is on no stage; being constructed is enough to take the text over, while `second`
    // keeps its last percentage.
    EXPECT_EQ(third->textField()->text(), "50%");
    EXPECT_EQ(second->textField()->text(), "42%");
}

struct ShownCase {
    const char* name;
    double ratio;
    int percent;
    std::string text; // what the progress display says ("" when it has no text)
};

class ShownGraphic : public LoadingTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownGraphic, CentredWithItsProgressAndGoneAtTheEnd) {
    const auto& c = GetParam();
    auto d = LoadingDisplay::show(c.name);
    ASSERT_TRUE(d);
    EXPECT_GE(native()->numChildren(), 1);
    // Not every display has a graphic, so the placement is checked only where there is one.
    if (auto g = d->graphic()) {
        // Placed by its unscaled size: ((W - w) / 2, (H - h) / 2).
        double s = g->scaleX();
        // width() includes the scale, so dividing by it gives the unscaled size: a spinner shown
        // at scale 10 is placed as if it were a tenth as wide.
        EXPECT_NEAR(g->x(), (1080 - g->width() / s) / 2, 1e-9);
        EXPECT_NEAR(g->y(), (1920 - g->height() / s) / 2, 1e-9);
    }
    d->progress(c.ratio, c.percent);
    // The bar and the plain spinner show no text; for them the test checks that reporting progress
    // does no harm.
    if (!c.text.empty()) {
        ASSERT_TRUE(d->text());
        EXPECT_EQ(d->text()->text(), c.text);
    }
    d->remove();
    EXPECT_EQ(native()->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownGraphic,
    ::testing::Values(ShownCase{"simpletext", 0.5, 50, "Loading assets: 50%"}, ShownCase{"simplebar", 0.3, 30, ""},
                      ShownCase{"spinner", 0.5, 50, ""}, ShownCase{"text_spinner", 0.61, 61, "61%"},
                      ShownCase{"cubes_scale", 0.2, 20, "20%"}, ShownCase{"cube_rot", 0.7, 70, "70%"},
                      ShownCase{"cube_jump", 0.9, 90, "90%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, SpinnersTakeTheRegistryColoursAndScales) {
    // Set before show(), which takes the colours from the registry when it makes the display.
    dravik::base::Assets::state().spinnerColor = 0xFF8800;
    dravik::base::Assets::state().spinnerTextColor = 0x00AAFF;
    auto spinner = LoadingDisplay::show("spinner");
    EXPECT_DOUBLE_EQ(spinner->graphic()->scaleX(), 10);
    auto withText = LoadingDisplay::show("text_spinner");
    EXPECT_DOUBLE_EQ(withText->graphic()->scaleX(), 5);
    EXPECT_EQ(withText->text()->format().color, 0x00AAFFu);
    // A text box of 100 centred in the height of 1920 starts at 910; 125 further down, clear of
    // the wheel, is 1035.
    EXPECT_NEAR(withText->text()->y(), (1920 - 100) / 2.0 + 125, 1e-9);
    // A name that is not known gives null, so a caller has to check the result before using it.
    EXPECT_FALSE(LoadingDisplay::show("Spinner")) << "names are exact";
}

} // namespace
