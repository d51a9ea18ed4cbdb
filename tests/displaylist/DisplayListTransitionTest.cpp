// Changes of screen in the display-list mode: the wrappers, their projection, every kind of
// transition animating them (angles in degrees), keeping screens, and a picture half way.
#include "DisplayListFixture.h"
#include "dravik/scene/DisplayListMachine.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "support/TestEnv.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace dltest;
using dravik::scene::DisplayListMachine;
using dravik::scene::SceneController;
using dravik::scene::Transitions;

namespace {

struct TransitionTest : DisplayListTest {
    void open(const dravik::base::ClassInfo& cls, int kind) { SceneController::transition(cls, kind); }
    std::shared_ptr<platform::native::Sprite> wrapper(const std::shared_ptr<dravik::scene::DisplayListScene>& s) {
        return DisplayListMachine::wrapperOf(*s);
    }
};

TEST_F(TransitionTest, TheFirstScreenSitsInAWrapperAtTheStageCentre) {
    open(RedScreen::staticClass(), 0);
    auto red = DisplayListMachine::state().currentScene;
    ASSERT_TRUE(red);
    auto w = wrapper(red);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parent(), native().get()) << "the native stage is the screen container";
    // Half of 1080 by 1920. The screen is set back by the same amounts, so its corner lands at 540
    // - 540 = 0 and 960 - 960 = 0 on the stage, while turns and scaling of the wrapper happen
    // about the stage's centre.
    EXPECT_DOUBLE_EQ(w->x(), 540);
    EXPECT_DOUBLE_EQ(w->y(), 960);
    EXPECT_DOUBLE_EQ(red->x(), -540);
    EXPECT_DOUBLE_EQ(red->y(), -960);
    EXPECT_FALSE(w->mouseEnabled()) << "the wrapper takes no mouse input";
    ASSERT_TRUE(w->perspectiveProjection());
    EXPECT_DOUBLE_EQ(w->perspectiveProjection()->fieldOfView, 45);
    // The projection centre equals the wrapper's position, so a turning wrapper is foreshortened
    // about the middle of the stage and not about a corner.
    EXPECT_DOUBLE_EQ(w->perspectiveProjection()->projectionCenter.x, 540);
    EXPECT_DOUBLE_EQ(w->perspectiveProjection()->projectionCenter.y, 960);
    EXPECT_TRUE(red->mouseEnabled() && red->mouseChildren()) << "the current screen is touchable";
    EXPECT_EQ(journal().back(), "RedScreen ready");
    EXPECT_TRUE(SceneController::state().DISPLAY_LIST_MODE);
}

class EveryKind : public TransitionTest, public ::testing::WithParamInterface<int> {};

// One body serves every kind in the range, so each must show motion by 0.2 s and be over by 0.2 +
// 1.5 = 1.7 s. A slower kind would need a longer second step.
TEST_P(EveryKind, AnimatesTheWrappersAndEndsWithTheNewScreen) {
    open(RedScreen::staticClass(), 0);
    auto red = DisplayListMachine::state().currentScene;
    auto redWrapper = wrapper(red);
    open(BlueScreen::staticClass(), GetParam());
    auto blue = DisplayListMachine::state().currentScene;
    ASSERT_NE(blue, red);
    auto blueWrapper = wrapper(blue);
    ASSERT_TRUE(blueWrapper);
    EXPECT_TRUE(SceneController::state().isTransitioning);
    EXPECT_FALSE(red->mouseEnabled() || red->mouseChildren()) << "both screens untouchable while they change";
    EXPECT_FALSE(blue->mouseEnabled());
    // Something moves on a wrapper part way through.
    auto state = [](const std::shared_ptr<platform::native::Sprite>& w) {
        // Only these values are compared. A kind that animated nothing but another property, such
        // as scaleY, would seem to stand still and would need that property added here.
        return std::vector<double>{w->x(), w->y(), w->z(), w->scaleX(), w->alpha(), w->rotationXDegrees(),
                                   w->rotationYDegrees()};
    };
    // Taken after the change has begun but before the clock moves, so the starting placement of
    // the wrappers does not count as motion.
    auto before = std::make_pair(state(redWrapper), state(blueWrapper));
    advance(0.2);
    EXPECT_NE(std::make_pair(state(redWrapper), state(blueWrapper)), before) << "kind " << GetParam();
    advance(1.5);
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_FALSE(redWrapper->parent()) << "the outgoing screen's wrapper left the stage";
    EXPECT_FALSE(red->isDisposed()) << "native objects are not disposed of";
    EXPECT_EQ(blueWrapper->parent(), native().get());
    EXPECT_TRUE(blueWrapper->visible());
    EXPECT_TRUE(blue->mouseEnabled() && blue->mouseChildren());
    EXPECT_EQ(journal().back(), "BlueScreen ready");
    // Searched for anywhere in the journal, since the test fixes only that the old screen was
    // terminated, not its place among the new screen's steps.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "RedScreen terminate"), journal().end());
}

// Range leaves out its end, so the kinds run from 1 to 25. Kind 0 is the one used to open the
// first screen.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Range(1, 26));

TEST_F(TransitionTest, CubesTurnTheWrappersInDegrees) {
    open(RedScreen::staticClass(), 0);
    auto redWrapper = wrapper(DisplayListMachine::state().currentScene);
    open(BlueScreen::staticClass(), Transitions::CUBE_LEFT);
    auto blueWrapper = wrapper(DisplayListMachine::state().currentScene);
    // The incoming screen is placed a quarter turn away as soon as the change starts, before the
    // clock has moved.
    EXPECT_NEAR(blueWrapper->rotationYDegrees(), -90, 1e-9);
    advance(0.25);
    EXPECT_NEAR(redWrapper->rotationYDegrees(), 90, 1e-6) << "a quarter turn is 90 on the native display list";
    // Reading the property by its name must give the same degrees as the accessor, because tweens
    // address properties by name.
    EXPECT_NEAR(redWrapper->getNumber("rotationY").value(), 90, 1e-6);
}

TEST_F(TransitionTest, KeptScreensComeBackInANewWrapperWithoutARebuild) {
    open(RedScreen::staticClass(), 0);
    auto red = DisplayListMachine::state().currentScene;
    // The closing false asks for the outgoing screen to be kept: it moves to the kept list and its
    // wrapper is hidden.
    SceneController::transition(BlueScreen::staticClass(), Transitions::FADE, 1, false);
    advance(1);
    ASSERT_EQ(DisplayListMachine::keptScenes().size(), 1u);
    EXPECT_EQ(DisplayListMachine::keptScenes().front(), red);
    // Holding the old wrapper here also makes the later comparison sound: while it lives, a new
    // wrapper cannot be given the same address.
    auto oldWrapper = wrapper(red);
    EXPECT_FALSE(oldWrapper->visible()) << "kept, hidden";
    // The first opening wrote "RedScreen init" and "RedScreen ready"; clearing them lets the
    // counts of 0 below speak of the return alone.
    journal().clear();
    open(RedScreen::staticClass(), Transitions::PUSH_LEFT);
    EXPECT_EQ(DisplayListMachine::state().currentScene, red);
    EXPECT_NE(wrapper(red), oldWrapper);
    advance(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "RedScreen init"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "RedScreen ready"), 0) << "ready only for a new screen";
    // The returning screen leaves the list when it becomes current, and the blue one, left by an
    // ordinary change, is not added to it.
    EXPECT_TRUE(DisplayListMachine::keptScenes().empty());
}

TEST_F(TransitionTest, AManualChangeWaitsForItsCompletion) {
    open(RedScreen::staticClass(), 0);
    open(BlueScreen::staticClass(), Transitions::MANUAL);
    EXPECT_TRUE(SceneController::manualPending());
    // Longer than the 1.7 s in which the timed kinds must finish, so a change still under way
    // shows that the clock does not end it.
    advance(2);
    EXPECT_TRUE(SceneController::state().isTransitioning);
    SceneController::transitionComplete();
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_EQ(journal().back(), "BlueScreen ready");
}

TEST_F(TransitionTest, AClassThatIsNoDisplayListScreenIsRefused) {
    open(RedScreen::staticClass(), 0);
    // The refusal must come before anything is touched: no change is left pending and the red
    // screen stays current.
    SceneController::transition(dravik::scene::GpuScene::staticClass(), 0);
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_TRUE(DisplayListMachine::state().currentScene->classInfo().isA(RedScreen::staticClass()));
}

struct Size {
    int w, h;
};

TEST(DisplayListShots, ACubeTurnHalfWay) {
    // The first size matches the stage, the second is taller in proportion and the third wider,
    // while the stage keeps its 1080 by 1920 in each. The test has no fixture, so every pass
    // resets the runtime and sets the mode itself.
    for (Size s : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
        platform::core::Reset::all();
        dravik::base::Application::settings().displayListMode = true;
        auto& win = platform::render::Window::get();
        ASSERT_TRUE(win.open(s.w, s.h, true));
        platform::native::DisplayList::get().setSize(1080, 1920);
        platform::native::DisplayList::get().stage()->setColor(0x202428);
        SceneController::transition(RedScreen::staticClass(), 0);
        SceneController::transition(BlueScreen::staticClass(), Transitions::CUBE_LEFT);
        // The outgoing turn reaches 90 degrees at 0.25 s, so 0.125 s is half of its time.
        platform::core::Runtime::get().advance(0.125); // half way through the outgoing screen's turn
        win.render(*platform::native::DisplayList::get().stage());
        testsupport::TempDir dir;
        std::string name = "displaylist-cube-left-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        auto file = dir.path() / name;
        ASSERT_TRUE(win.screenshot(file.string()));
        // The folder named by the variable must exist already, as copy_file creates no directories
        // and throws on failure.
        if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        // Both screens show part way: the blue one turning in, the red one fading as it turns away
        // on the left.
        auto colour = [&](double fx, double fy) { return win.pixel(int(s.w * fx), int(s.h * fy)) >> 8; };
        // The shift drops the lowest byte of the pixel, leaving red in bits 16 to 23 and blue in
        // bits 0 to 7. Points are fractions of the window so that one pair serves all sizes: at
        // 1080 by 1920 the left one is (291, 1152), level with the plain background between the
        // title box and the lower boxes.
        uint32_t middle = colour(0.5, 0.6), left = colour(0.27, 0.6);
        EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF) << std::hex << middle;
        // Comparing channels allows for the fade, where an exact colour would not. The red
        // screen's 0xE2231A has more red than blue, while the bare stage's 0x202428 has more blue,
        // so an empty left side fails.
        EXPECT_GT((left >> 16) & 0xFF, left & 0xFF) << std::hex << left;
    }
}

} // namespace
