/*
 * Opens test screens with the back button registered as a component, taps its corner position and
 * looks at which screen is current and which handler ran. A tap runs the installed handler, which
 * is used up by it, and without one leads to transitionTo unless the screen arms the button
 * itself. There is one handler at a time, tied to the scene it was installed for, so several tests
 * follow it across screen changes. Time is virtual: the tap lock and a screen change run on only
 * when a test advances it.
 */
#include "ControlsFixture.h"
#include "components/BackButton.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Quick.h"

using components::BackButton;
using controlstest::FakeScreen;
using dravik::device::Screen;
using dravik::scene::GpuScene;
using dravik::scene::SceneController;
using namespace controlstest;

namespace {

class BackButtonTest : public controlstest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        GpuScene::addComponent(BackButton::staticClass(), dravik::base::ClassList{});
    }
    // A tap on the arrow in the top-left corner.
    static void tapBack() { tap(Screen::left() + BackButton::PADDING + 20, Screen::top() + BackButton::PADDING + 20); }
    static std::shared_ptr<BackButton> button() {
        return SceneController::state().currentScene->getComponent<BackButton>();
    }
};

TEST_F(BackButtonTest, SitsInTheCornerWithAWideHitArea) {
    go<Menu>();
    auto b = button();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->x(), Screen::left() + 70);
    EXPECT_DOUBLE_EQ(b->y(), Screen::top() + 70);
    auto bounds = b->getBounds(stage().get());
    // The hit area starts at the screen edge, 70 left of the button's own x, and is 140 wider than
    // the arrow, so it reaches past the arrow instead of ending with it.
    EXPECT_NEAR(bounds.x, Screen::left(), 0.01);
    EXPECT_NEAR(bounds.width, b->button->width() + 140, 0.01);
}

TEST_F(BackButtonTest, GoesToThePreviousScreenAndLocksFor025Seconds) {
    go<Menu>();
    go<Challenges>();
    EXPECT_EQ(button()->transitionTo, &Menu::staticClass());
    int taps = 0;
    // A handler that installs itself again counts every tap that gets through.
    std::function<void()> count = [&] {
        ++taps;
        BackButton::setOnClick(SceneController::state().currentScene, count);
    };
    BackButton::setOnClick(SceneController::state().currentScene, count);
    tapBack();
    // Taps fall at 0, 0.1 and 0.3 s. The third comes only 0.2 s after the ignored one yet counts,
    // so an ignored tap must not start the lock again.
    advance(0.1);
    tapBack();
    EXPECT_EQ(taps, 1) << "the second tap within 0.25 s is ignored";
    advance(0.2);
    tapBack();
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(current(), "Challenges");
}

TEST_F(BackButtonTest, TheHandlerTakesOneTapThenTransitionToLeads) {
    go<Menu>();
    FakeScreen::onInit["Settings"] = [](FakeScreen& s) {
        // Challenges is the screen before Settings, so arriving on Menu later can only come from
        // this target.
        s.getComponent<BackButton>()->transitionTo = &Menu::staticClass();
    };
    go<Challenges>();
    auto settings = go<Settings>();
    int ran = 0;
    BackButton::setOnClick(settings, [&] { ++ran; });
    tapBack();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(current(), "Settings");
    EXPECT_FALSE(BackButton::hasOnClick());
    advance(0.3);
    tapBack();
    advance(0.1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(BackButtonTest, AHandlerLeftBehindByAScreenThatIsGoneNeverRuns) {
    go<Menu>();
    int ran = 0;
    FakeScreen::onInit["Friends"] = [&](FakeScreen& s) {
        BackButton::setOnClick(std::static_pointer_cast<GpuScene>(s.shared_from_this()), [&] { ++ran; });
    };
    go<Friends>();
    EXPECT_TRUE(BackButton::hasOnClick());
    // Friends is left another way than by its back button.
    go<Challenges>();
    EXPECT_FALSE(BackButton::hasOnClick());
    tapBack();
    advance(0.1);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(current(), "Friends") << "back leads where the screen's own rule says";
}

TEST_F(BackButtonTest, AScreenLeftDropsOnlyItsOwnHandler) {
    go<Menu>();
    auto friends = go<Friends>();
    int ran = 0;
    BackButton::setOnClick(friends, [&] { ++ran; });
    // A later screen installs its own before the first is left; leaving the first keeps it.
    auto store = std::dynamic_pointer_cast<GpuScene>(Store::staticClass().create());
    // Adding 10 instead of 1 tells the handlers apart: 10 means that only the later one ran, 1 or
    // 11 that the first was still there.
    BackButton::setOnClick(store, [&] { ran += 10; });
    go<Challenges>();
    EXPECT_TRUE(BackButton::hasOnClick());
    tapBack();
    EXPECT_EQ(ran, 10);
}

TEST_F(BackButtonTest, OneTapScreensGoToTheMenuAndAreArmedAgainWhenRefused) {
    for (auto* screen : {&Achievements::staticClass(), &SubmitQuestion::staticClass(), &CreateGroup::staticClass()}) {
        go<Menu>();
        // go needs its class at compile time, so the loop over class pointers makes the change
        // itself and waits the same 0.05 s.
        SceneController::transition(*screen);
        advance(0.05);
        ASSERT_EQ(current(), screen->name);
        // Another change is running: the back tap's change is refused.
        SceneController::state().isTransitioning = true;
        tapBack();
        SceneController::state().isTransitioning = false;
        EXPECT_EQ(current(), screen->name);
        // Waits out the 0.25 s lock of the refused tap; the next tap then has to work although the
        // first led nowhere.
        advance(0.3);
        tapBack();
        advance(0.1);
        EXPECT_EQ(current(), "Menu") << screen->name;
    }
}

TEST_F(BackButtonTest, TheWaitingRoomArmsTheButtonItself) {
    go<Menu>();
    go<PregameSplash>();
    auto b = button();
    EXPECT_FALSE(dravik::tools::Quick::hasClick(b.get()));
    tapBack();
    advance(0.1);
    EXPECT_EQ(current(), "PregameSplash");
}

TEST_F(BackButtonTest, TheArrowIsCustomizedPerScreen) {
    withAssets();
    dravik::components::Component::customize(BackButton::staticClass(), {{"buttonImage", "back_button_drk"}},
                                             dravik::base::ClassList{&Register::staticClass()});
    go<Menu>();
    EXPECT_EQ(button()->button->upState(), dravik::base::Assets::getTexture("back_button"));
    go<Register>();
    EXPECT_EQ(button()->buttonImage, "back_button_drk");
    EXPECT_EQ(button()->button->upState(), dravik::base::Assets::getTexture("back_button_drk"));
}

TEST_F(BackButtonTest, AKeptScreenKeepsItsFirstVisitsTarget) {
    go<Menu>();
    go<Challenges>();
    button()->transitionTo = &Leaderboards::staticClass();
    // Friends is now the screen before Challenges, so a target worked out afresh would not be
    // Leaderboards; the value set by hand has to survive. The last argument is false here, where
    // go leaves it at its default.
    SceneController::transition(Friends::staticClass(), 0, 1, false);
    advance(0.05);
    go<Challenges>();
    EXPECT_EQ(button()->transitionTo, &Leaderboards::staticClass());
}

} // namespace
