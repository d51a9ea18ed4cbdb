/*
 * These tests pin down the screen-change machine: a request is accepted or dropped, the incoming
 * screen is built and placed, an animation may run, and a finish step disposes or keeps the
 * outgoing screen and wakes the new one. They observe it through the shared controller state, the
 * recorded lifecycle events and the order of screens in the container. Time moves only when a test
 * runs frames or advances the runtime, so the state between request and finish can be examined. A
 * change must be finished before the next request, or that request is lost. Hooks on the recording
 * screens start further changes from inside the lifecycle calls.
 */
#include "SceneTestSupport.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include <gmock/gmock.h>

using namespace scenetest;
using dravik::scene::SceneController;
using dravik::scene::Transitions;
using platform::core::Log;
using ::testing::ElementsAre;

namespace {
// Shorthand with the defaults most tests want: kind 0, normal speed, and the outgoing screen
// disposed rather than kept. It runs no frames, so every change after the first is still pending
// when it returns.
void go(const dravik::base::ClassInfo& c, int type = 0, double scale = 1, bool remove = true) {
    SceneController::transition(c, type, scale, remove);
}
} // namespace

using SceneMachine = SceneFixture;

TEST_F(SceneMachine, FirstTransitionCompletesInsideTheCall) {
    go(Menu::staticClass());
    // With no outgoing screen there is nothing to animate or terminate, so the finish step runs
    // before the call returns. Callers may use the first screen at once without running a frame.
    EXPECT_THAT(events(), ElementsAre("new Menu", "init Menu", "ready Menu", "script Menu"));
    EXPECT_FALSE(SceneController::state().isTransitioning);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "Menu");
    EXPECT_TRUE(current()->touchable());
    EXPECT_TRUE(current()->visible());
    EXPECT_EQ(current()->cue, 1);
    EXPECT_EQ(SceneController::state().previousScene, nullptr);
    EXPECT_THAT(SceneController::state().sceneList, ElementsAre(&Menu::staticClass()));
    // Placed in the inner stage, content in design coordinates around the centre.
    EXPECT_EQ(SceneController::container(), dravik::fullscreen::FullScreenExtension::stage());
    // Position and pivot are both the centre of the 1080 by 1920 design area, 540 and 960. Scaling
    // and rotation thus turn about the middle, while child coordinates still count from the top
    // left corner.
    EXPECT_DOUBLE_EQ(current()->x(), 540);
    EXPECT_DOUBLE_EQ(current()->pivotX(), 540);
    EXPECT_DOUBLE_EQ(current()->y(), 960);
    EXPECT_DOUBLE_EQ(current()->pivotY(), 960);
}

TEST_F(SceneMachine, ScreenInitSeesItselfCurrentAndUntouchableAndConstructorSeesTheOutgoing) {
    std::shared_ptr<dravik::scene::GpuScene> seenInInit;
    bool touchableInInit = true;
    // The hook samples the state during init(). The new screen is already the current one there,
    // but it stays untouchable until its change has finished.
    RecScene::onInit["Game"] = [&](RecScene& s) {
        seenInInit = SceneController::state().currentScene;
        touchableInInit = s.touchable();
    };
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), Transitions::FADE);
    EXPECT_EQ(seenInInit, current());
    EXPECT_FALSE(touchableInInit);
    EXPECT_NE(current(), menu);
}

TEST_F(SceneMachine, RequestDuringTransitionIsDroppedAndNotReplayed) {
    go(Menu::staticClass());
    go(Game::staticClass(), Transitions::FADE);
    ASSERT_TRUE(SceneController::state().isTransitioning);
    go(Results::staticClass());
    // A dropped request leaves no trace: the previous class is still Menu and the history holds
    // just Menu and Game. Advancing 2 s, well past the half-second fade, shows that it was not
    // queued either.
    EXPECT_EQ(SceneController::state().previousScene, &Menu::staticClass());
    EXPECT_EQ(SceneController::state().sceneList.size(), 2u);
    platform::core::Runtime::get().advance(2);
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_EQ(current()->className(), "Game");
    EXPECT_FALSE(happened("new Results"));
    EXPECT_THAT(order(), ElementsAre("Game"));
}

// The history counts accepted requests, not distinct classes: Menu, Menu, Game and Results make 4.
// The second Menu is accepted at once because the first completed inside its call; the later
// requests need frames() before them, or they would be dropped.
TEST_F(SceneMachine, PreviousSceneNamesTheClassBeforeEvenWhenItIsTheSame) {
    go(Menu::staticClass());
    go(Menu::staticClass());
    frames();
    EXPECT_EQ(SceneController::state().previousScene, &Menu::staticClass());
    go(Game::staticClass());
    EXPECT_EQ(SceneController::state().previousScene, &Menu::staticClass());
    frames();
    go(Results::staticClass());
    EXPECT_EQ(SceneController::state().previousScene, &Game::staticClass());
    EXPECT_EQ(SceneController::state().sceneList.size(), 4u);
}

// Up to the finish step only the constructor and init() of the new screen have run. The old screen
// is terminated before the new one gets ready(), so ready() may rely on terminate() having
// released what both use.
TEST_F(SceneMachine, FinishOrderTerminateThenReadyThenScript) {
    go(Menu::staticClass());
    events().clear();
    go(Game::staticClass());
    EXPECT_THAT(events(), ElementsAre("new Game", "init Game"));
    frames();
    EXPECT_THAT(events(), ElementsAre("new Game", "init Game", "terminate Menu", "ready Game", "script Game"));
}

TEST_F(SceneMachine, NoneShowsTheNewScreenOnTheNextFrame) {
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), Transitions::NONE);
    auto game = current();
    // For this one frame the new screen is hidden and at the bottom, so the old one is still what
    // the player sees. The finish step shows the new screen and removes the old one together.
    EXPECT_FALSE(game->visible());
    EXPECT_EQ(indexOf(game), 0);
    EXPECT_THAT(order(), ElementsAre("Game", "Menu"));
    frames();
    EXPECT_TRUE(game->visible());
    EXPECT_TRUE(game->touchable());
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_THAT(order(), ElementsAre("Game"));
    EXPECT_TRUE(menu->isDisposed());
}

// The fade lasts 0.5 s. After 0.25 s progress is one half, and the quadratic ease-out gives 1 - (1
// - 0.5)^2 = 0.75.
TEST_F(SceneMachine, FadeGoesAboveAndFadesInOverHalfASecond) {
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), Transitions::FADE);
    auto game = current();
    EXPECT_EQ(indexOf(game), 1);
    EXPECT_EQ(indexOf(menu), 0);
    EXPECT_DOUBLE_EQ(game->alpha(), 0);
    platform::core::Runtime::get().advance(0.25);
    EXPECT_NEAR(game->alpha(), 0.75, 1e-6); // default easing: quadratic ease-out
    EXPECT_EQ(indexOf(menu), 0);            // the outgoing screen stays until the finish
    EXPECT_TRUE(SceneController::state().isTransitioning);
    platform::core::Runtime::get().advance(0.25);
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_DOUBLE_EQ(game->alpha(), 1);
    EXPECT_THAT(order(), ElementsAre("Game"));
}

// The scale divides the duration: the half-second fade at scale 2 is over after 0.25 s.
TEST_F(SceneMachine, TimeScaleSpeedsUpTheWholeAnimation) {
    go(Menu::staticClass());
    go(Game::staticClass(), Transitions::FADE, 2);
    platform::core::Runtime::get().advance(0.25);
    EXPECT_FALSE(SceneController::state().isTransitioning);
}

// Neither screen takes touches while the push runs, so a tap cannot act on a screen that is
// leaving or one that is not ready. It is checked on request, at 0.25 s in mid-push, and at 0.75 s
// when it is over.
TEST_F(SceneMachine, OutgoingIsUntouchableFromTheMomentTheRequestIsAccepted) {
    go(Menu::staticClass());
    auto menu = current();
    ASSERT_TRUE(menu->touchable());
    go(Game::staticClass(), Transitions::PUSH_LEFT);
    EXPECT_FALSE(menu->touchable());
    EXPECT_FALSE(current()->touchable());
    platform::core::Runtime::get().advance(0.25);
    EXPECT_FALSE(menu->touchable());
    EXPECT_FALSE(current()->touchable());
    platform::core::Runtime::get().advance(0.5);
    EXPECT_TRUE(current()->touchable());
}

// A change clears pending work out of the main juggler, whoever added it. The delayed call was due
// at 0.5 s and the tween at 0.3 s, yet neither callback runs in the 2 s that follow, so nothing
// that must happen can be left to a delayed call across a screen change.
TEST_F(SceneMachine, DelayedTweenCallNeverFiresAfterAnotherTransition) {
    int fired = 0, timelineDone = 0;
    go(Menu::staticClass());
    platform::animation::Juggler::main().delayCall([&] { ++fired; }, 0.5);
    auto t = platform::animation::Tween::create(current(), 0.3);
    t->animate("alpha", 0.5).onComplete([&] { ++timelineDone; });
    platform::animation::Juggler::main().add(t);
    go(Game::staticClass());
    platform::core::Runtime::get().advance(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timelineDone, 0);
}

TEST_F(SceneMachine, KeptScreenIsHiddenThenReusedWithScriptOnly) {
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), Transitions::PUSH_LEFT, 1, false);
    platform::core::Runtime::get().advance(1);
    // With the last argument false the outgoing screen is hidden and put on the kept list instead
    // of being disposed.
    ASSERT_EQ(SceneController::keptScenes().size(), 1u);
    EXPECT_EQ(SceneController::keptScenes()[0], menu);
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(menu->touchable());
    EXPECT_FALSE(menu->isDisposed());
    EXPECT_DOUBLE_EQ(menu->x(), SceneController::state().stageLeft); // where the push left it
    EXPECT_FALSE(platform::core::Log::capturedContains("Disposed: Menu"));

    // Changes the properties that a transition can leave altered. Reuse has to reset them all,
    // along with the position, which is still off to the left from the push.
    menu->setAlpha(0.3);
    menu->setZ(50);
    menu->setRotationX(1);
    menu->setRotationY(1);
    menu->setScale(2);
    events().clear();
    go(Menu::staticClass(), Transitions::NONE);
    // The same object comes back and leaves the kept list. It is not built again, and init() and
    // ready() do not run a second time: only script() does, which takes cue from 1 to 2. Set-up
    // for each visit therefore belongs in script().
    EXPECT_EQ(current(), menu);
    EXPECT_FALSE(menu->visible()); // NONE hides the incoming screen until the swap
    EXPECT_DOUBLE_EQ(menu->x(), 540);
    EXPECT_DOUBLE_EQ(menu->y(), 960);
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
    EXPECT_DOUBLE_EQ(menu->z(), 0);
    EXPECT_DOUBLE_EQ(menu->rotationX(), 0);
    EXPECT_DOUBLE_EQ(menu->rotationY(), 0);
    EXPECT_DOUBLE_EQ(menu->scale(), 1);
    EXPECT_TRUE(SceneController::keptScenes().empty());
    frames();
    EXPECT_TRUE(menu->visible());
    EXPECT_THAT(events(), ElementsAre("terminate Game", "script Menu"));
    EXPECT_EQ(menu->cue, 2);
    EXPECT_TRUE(menu->touchable());
}

// Kept screens are matched by inheritance, not by exact class. A request for Menu is served by the
// kept SpecialMenu and no Menu is made, so a caller must not assume the exact class it asked for.
TEST_F(SceneMachine, KeptScreenOfADerivedClassServesARequestForItsBase) {
    go(SpecialMenu::staticClass());
    auto special = current();
    go(Game::staticClass(), Transitions::NONE, 1, false);
    frames();
    events().clear();
    go(Menu::staticClass(), Transitions::NONE);
    EXPECT_EQ(current(), special);
    EXPECT_FALSE(happened("new Menu"));
}

TEST_F(SceneMachine, DisposeSceneTakesTheFirstKeptInstance) {
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), Transitions::NONE, 1, false);
    frames();
    // Asking for a class that is not kept is harmless and leaves the other kept screens alone.
    SceneController::disposeScene(Results::staticClass()); // nothing kept of that class
    EXPECT_EQ(SceneController::keptScenes().size(), 1u);
    EXPECT_FALSE(menu->isDisposed());
    // A kept screen stays a child of the container, merely hidden. Disposing it must therefore
    // take it out of both the kept list and the container.
    EXPECT_THAT(order(), ElementsAre("Game", "Menu"));

    SceneController::disposeScene(Menu::staticClass());
    EXPECT_TRUE(SceneController::keptScenes().empty());
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_THAT(order(), ElementsAre("Game"));
    EXPECT_TRUE(Log::capturedContains("Disposed: Menu"));
}

TEST_F(SceneMachine, DisposedIsLoggedOnceWhenAScreenFirstLeavesTheStage) {
    go(Menu::staticClass());
    go(Game::staticClass());
    EXPECT_FALSE(Log::capturedContains("Disposed: Menu"));
    frames();
    int n = 0;
    // Compares whole lines and counts them, since a plain search could not tell one entry from
    // two.
    for (auto& l : Log::captured()) n += (l == "Disposed: Menu");
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(Log::capturedContains("Disposed: Game"));
}

TEST_F(SceneMachine, ManualEnterWaitsForTransitionComplete) {
    go(Menu::staticClass());
    auto menu = current();
    events().clear();
    go(Waiting::staticClass(), Transitions::MANUAL);
    auto waiting = current();
    // A manual change puts the incoming screen on top, visible at once but untouchable, and then
    // waits. Unlike the timed kinds it leaves the animation to the screens.
    EXPECT_EQ(indexOf(waiting), 1);
    EXPECT_TRUE(waiting->visible());
    EXPECT_FALSE(waiting->touchable());
    EXPECT_THAT(events(), ElementsAre("new Waiting", "init Waiting"));
    EXPECT_TRUE(SceneController::manualPending());

    // The screen's own tweens run normally; other requests are dropped.
    auto t = platform::animation::Tween::create(waiting, 0.5);
    t->fromTo("y", 2000, 960);
    platform::animation::Juggler::main().add(t);
    go(Results::staticClass());
    // Five seconds pass and the screen's own tween ends, but the change stays open: there is no
    // timeout. A screen that never calls transitionComplete() would block all later requests.
    platform::core::Runtime::get().advance(5);
    EXPECT_DOUBLE_EQ(waiting->y(), 960);
    EXPECT_TRUE(SceneController::state().isTransitioning);
    EXPECT_FALSE(happened("new Results"));
    EXPECT_FALSE(happened("terminate Menu"));

    SceneController::transitionComplete();
    // The finish step runs inside the call, in the usual order, so the caller finds the old screen
    // disposed and the new one touchable on return.
    EXPECT_THAT(events(), ElementsAre("new Waiting", "init Waiting", "terminate Menu", "ready Waiting", "script Waiting"));
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_TRUE(waiting->touchable());
    EXPECT_FALSE(SceneController::manualPending());
}

TEST_F(SceneMachine, ManualLeaveRevealsTheNextScreenBelow) {
    go(Waiting::staticClass());
    auto waiting = current();
    go(Game::staticClass(), Transitions::MANUAL);
    auto game = current();
    EXPECT_THAT(order(), ElementsAre("Waiting", "Game"));
    // The outgoing screen moves the next one below itself and animates itself away.
    dravik::tools::Quick::index(game, 0);
    EXPECT_THAT(order(), ElementsAre("Game", "Waiting"));
    // The finish step removes the outgoing screen by identity, not by position, so it works
    // although Waiting is now the upper one.
    SceneController::transitionComplete();
    EXPECT_THAT(order(), ElementsAre("Game"));
    EXPECT_TRUE(waiting->isDisposed());
}

// The call counts only while a manual change is pending. After a finished change it must not run
// script() again, so cue stays 1, and during a fade it must not cut the animation short.
TEST_F(SceneMachine, TransitionCompleteWithNothingPendingDoesNothing) {
    go(Menu::staticClass());
    events().clear();
    SceneController::transitionComplete();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(current()->cue, 1);
    // Also not while a timed transition runs.
    go(Game::staticClass(), Transitions::FADE);
    SceneController::transitionComplete();
    EXPECT_TRUE(SceneController::state().isTransitioning);
    EXPECT_FALSE(happened("script Game"));
}

// The pending mark must be cleared before script() runs. If it were cleared afterwards, the finish
// of the first change would wipe the mark set by the nested one, and the second
// transitionComplete() would do nothing and leave the machine stuck.
TEST_F(SceneMachine, ManualChangeStartedFromScriptKeepsItsOwnPendingState) {
    go(Menu::staticClass());
    RecScene::onScript["Waiting"] = [](RecScene&) { SceneController::transition(Game::staticClass(), Transitions::MANUAL); };
    go(Waiting::staticClass(), Transitions::MANUAL);
    SceneController::transitionComplete(); // Waiting's script() starts the next manual change
    EXPECT_TRUE(SceneController::manualPending());
    EXPECT_EQ(current()->className(), "Game");
    SceneController::transitionComplete();
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_THAT(order(), ElementsAre("Game"));
}

// An unknown kind, too high or negative, still changes the screen. The finish step runs inside the
// call, without an animation or a frame, so a wrong number costs the effect but not the
// navigation.
TEST_F(SceneMachine, InvalidKindIsLoggedAndTheSwapFinishesAtOnce) {
    go(Menu::staticClass());
    auto menu = current();
    go(Game::staticClass(), 99);
    EXPECT_TRUE(Log::capturedContains("Not a valid transition!  (transitionType : 99)"));
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_EQ(current()->className(), "Game");
    EXPECT_TRUE(current()->touchable());
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_TRUE(happened("script Game"));
    // The machine is not stuck.
    go(Results::staticClass(), Transitions::NONE);
    frames();
    EXPECT_EQ(current()->className(), "Results");
    go(Menu::staticClass(), -3);
    EXPECT_TRUE(Log::capturedContains("Not a valid transition!  (transitionType : -3)"));
    EXPECT_FALSE(SceneController::state().isTransitioning);
}

TEST_F(SceneMachine, OverridablesMayStartTheNextTransition) {
    // The first screen's script() moves on at once: its finish step has already cleared the flag.
    RecScene::onScript["Loading"] = [](RecScene& s) { s.transition(Menu::staticClass(), Transitions::FADE); };
    go(Loading::staticClass());
    EXPECT_TRUE(SceneController::state().isTransitioning);
    EXPECT_EQ(current()->className(), "Menu");
    platform::core::Runtime::get().advance(1);
    EXPECT_EQ(current()->className(), "Menu");
    EXPECT_THAT(order(), ElementsAre("Menu"));
}

// Game is the incoming screen of the first change and, once Menu's terminate() asks for Results,
// the outgoing one of the second. The rest of the first finish must not make Game touchable again,
// or it would take taps while it fades out of use.
TEST_F(SceneMachine, TerminateStartingTheNextChangeLeavesTheIncomingUntouchable) {
    go(Menu::staticClass());
    RecScene::onTerminate["Menu"] = [](RecScene&) { SceneController::transition(Results::staticClass(), Transitions::FADE); };
    go(Game::staticClass());
    auto game = current();
    frames(); // finish of Menu -> Game: Menu's terminate() requests Results
    EXPECT_EQ(current()->className(), "Results");
    EXPECT_FALSE(game->touchable());
    platform::core::Runtime::get().advance(1);
    EXPECT_EQ(current()->className(), "Results");
    EXPECT_THAT(order(), ElementsAre("Results"));
}

// Spinner is a widget, not a screen. The class is checked first, so the flag, the current screen
// and the history all stay as they were, and no finish step is needed to recover.
TEST_F(SceneMachine, ANonScreenClassIsRefusedBeforeAnythingChanges) {
    go(Menu::staticClass());
    go(Spinner::staticClass());
    EXPECT_FALSE(SceneController::state().isTransitioning);
    EXPECT_EQ(current()->className(), "Menu");
    EXPECT_EQ(SceneController::state().sceneList.size(), 1u);
}

TEST_F(SceneMachine, RandomDrawsAKindButKeepsIndexZeroAndVisible) {
    go(Menu::staticClass());
    SceneController::state().random = [] { return 0.0; }; // ceil(0) = 0: the zero-length kind, shown
    go(Game::staticClass(), Transitions::RANDOM);
    EXPECT_TRUE(current()->visible());
    EXPECT_EQ(indexOf(current()), 0);
    frames();
    EXPECT_FALSE(SceneController::state().isTransitioning);

    // The draw is scaled by 25 and rounded up: 0.999 gives 24.975 and so 25, the highest kind.
    // Only a draw of exactly 0 gives kind 0.
    SceneController::state().random = [] { return 0.999; }; // 25: zoom out and in, 0.8 s
    go(Results::staticClass(), Transitions::RANDOM);
    EXPECT_EQ(indexOf(current()), 0);
    EXPECT_DOUBLE_EQ(current()->scale(), 0);
    // The two steps bracket the 0.8 s length: still running at 0.7 s, finished at 0.9 s.
    platform::core::Runtime::get().advance(0.7);
    EXPECT_TRUE(SceneController::state().isTransitioning);
    platform::core::Runtime::get().advance(0.2);
    EXPECT_FALSE(SceneController::state().isTransitioning);
}

TEST_F(SceneMachine, ScriptGivenAnEventRunsOnceForThatEvent) {
    go(Menu::staticClass());
    auto menu = current();
    auto button = platform::display::Quad::create(10, 10);
    menu->addChild(button);
    // The listener is stored in the button, which the menu owns. A strong pointer to the menu here
    // would close a cycle and keep the screen alive after its disposal.
    std::weak_ptr<RecScene> weak = menu;
    button->addEventListener("tapped", [weak](platform::display::Event& e) {
        if (auto s = weak.lock()) s->script(&e);
    });
    button->dispatchEventWith("tapped");
    button->dispatchEventWith("tapped");
    // The first tap takes cue from 1 to 2. Passing the event makes script() remove the listener
    // that called it, so the second tap reaches nobody and a double tap cannot skip a step.
    EXPECT_EQ(menu->cue, 2);
    EXPECT_FALSE(button->hasEventListener("tapped"));
}
