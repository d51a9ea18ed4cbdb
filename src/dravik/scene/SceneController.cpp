/*
 * Accepts requests to change screen and sees each through to its end, one at a time. `transition`
 * sets up the container on first use, then either hands over to `DisplayListMachine` or swaps the
 * screens itself: history, reuse or creation, placing, animation. `finish` leaves the old screen
 * and starts the new one; it is reached from the animation, directly when there is no old screen,
 * or through `transitionComplete` for a manual change. Shared values sit in `state()`, private
 * ones in `st()`, and `reset` clears both.
 */
#include "dravik/scene/SceneController.h"
#include "dravik/scene/DisplayListMachine.h"
#include "dravik/scene/PendingChange.h"
#include "dravik/scene/TransitionKinds.h"
#include "platform/native/DisplayList.h"
#include "dravik/base/Application.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include <cmath>
#include <numbers>

namespace dravik::scene {

using base::Application;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::animation::Tween;
using platform::display::DisplayObjectContainer;

SceneController::State& SceneController::state() {
    static State s;
    return s;
}

namespace {

struct Machine {
    bool setUp = false;
    std::shared_ptr<DisplayObjectContainer> container;
    double stageWidth = 0, stageHeight = 0, centerX = 0, centerY = 0;
    // Screens left without being removed: hidden but still in the container, oldest first.
    std::vector<std::shared_ptr<GpuScene>> kept;
    bool reused = false;
    PendingChange<GpuScene> manual;
};
Machine& st() {
    static Machine s;
    return s;
}

} // namespace

// The caller picks the unit of `quarterTurn`, radians or degrees. The sizes are zero until `setUp`
// has succeeded.
TransitionKinds::Geometry SceneController::geometry(double quarterTurn) {
    const Machine& s = st();
    const State& shared = state();
    return {s.stageWidth, s.stageHeight, s.centerX, s.centerY, double(shared.stageTop), double(shared.stageBottom),
            double(shared.stageLeft), double(shared.stageRight), quarterTurn};
}

namespace {

} // namespace

bool SceneController::setUp() {
    Machine& s = st();
    if (s.setUp) return true;
    // Set even when no container is found below; a failed attempt leaves `setUp` false, so the
    // next request tries again.
    state().DISPLAY_LIST_MODE = Application::settings().displayListMode;
    // The screen container: the native stage in the display-list mode, the no-stretch mode's
    // inner stage, or the engine stage.
    std::shared_ptr<DisplayObjectContainer> c;
    bool noStretch = Application::settings().fullScreenNoStretch && !state().DISPLAY_LIST_MODE;
    if (state().DISPLAY_LIST_MODE) c = platform::native::DisplayList::get().stage();
    else if (noStretch) c = fullscreen::FullScreenExtension::stage();
    else c = Application::settings().engineStage;
    if (!c) return false; // no engine yet: nothing to place a screen in
    s.container = c;
    s.setUp = true;

    // The container may be a stage or sit on one; without either, the device values are used. The
    // sizes are read once and hold until `reset`.
    auto* asStage = dynamic_cast<platform::display::Stage*>(c.get());
    if (!asStage) asStage = c->stage();
    s.stageWidth = asStage ? asStage->stageWidth() : device::Screen::stageWidth();
    s.stageHeight = asStage ? asStage->stageHeight() : device::Screen::stageHeight();
    s.centerX = s.stageWidth / 2;
    s.centerY = s.stageHeight / 2;

    if (noStretch) {
        double w = device::Screen::width(), h = device::Screen::height();
        // `dx` and `dy` are the margins on either side of the stage area. With a width of 1200 and
        // a stage width of 1000, `dx` is 100, so left is -600 - 100 = -700 and right is 1800 + 100
        // = 1900.
        double dx = (w - device::Screen::stageWidth()) / 2.0, dy = (h - device::Screen::stageHeight()) / 2.0;
        state().stageTop = int32_t(-h / 2 - dy);
        state().stageBottom = int32_t(h * 1.5 + dy);
        state().stageLeft = int32_t(-w / 2 - dx);
        state().stageRight = int32_t(w * 1.5 + dx);
    } else {
        // Half a stage beyond each edge: a width of 800 gives -400 and 1200. The cast cuts towards
        // zero, so 601 gives -300 and 901.
        state().stageTop = int32_t(-s.stageHeight / 2);
        state().stageBottom = int32_t(s.stageHeight * 1.5);
        state().stageLeft = int32_t(-s.stageWidth / 2);
        state().stageRight = int32_t(s.stageWidth * 1.5);
    }
    return true;
}

void SceneController::transition(const base::ClassInfo& to, int transitionType, double timeScale,
                                 bool removeOnComplete) {
    // Runs first because it also sets the mode tested below.
    if (!setUp()) {
        platform::core::Log::debugLine("SceneController: no stage to show " + to.name + " on");
        return;
    }
    // A request made during a change is dropped, not queued; this covers both modes.
    if (state().isTransitioning) return;
    if (state().DISPLAY_LIST_MODE) {
        DisplayListMachine::transition(to, transitionType, timeScale, removeOnComplete, st().container);
        return;
    }
    // A class that cannot make a screen is refused before anything changes.
    if (!to.creatable() || !to.isA(GpuScene::staticClass())) {
        platform::core::Log::debugLine("SceneController: " + to.qualifiedName() + " is not a screen class");
        return;
    }
    Machine& s = st();
    state().isTransitioning = true;
    s.reused = false;

    const base::ClassInfo* previousBefore = state().previousScene;
    state().sceneList.push_back(&to);
    if (state().sceneList.size() > 1) state().previousScene = state().sceneList[state().sceneList.size() - 2];

    // Every tween, timeline and tween-driven call stops, without completing.
    Juggler::main().purge();

    std::shared_ptr<GpuScene> outgoing = state().currentScene;
    if (outgoing) outgoing->setTouchable(false);

    std::shared_ptr<GpuScene> incoming;
    // A kept screen of a derived class also matches. The current screen is not in this list, so a
    // request for its own class does not reuse it.
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
        if ((*it)->classInfo().isA(to)) {
            incoming = *it;
            s.kept.erase(it);
            incoming->setVisible(true);
            s.reused = true;
            break;
        }
    }
    if (!incoming) incoming = std::dynamic_pointer_cast<GpuScene>(to.create());
    if (!incoming) {
        // The factory made no screen: undo the acceptance so the machine is not stuck.
        platform::core::Log::debugLine("SceneController: " + to.qualifiedName() + " is not a screen class");
        state().isTransitioning = false;
        state().sceneList.pop_back();
        state().previousScene = previousBefore;
        if (outgoing) outgoing->setTouchable(true);
        return;
    }
    state().currentScene = incoming;
    incoming->setTouchable(false);

    // An earlier animation may have altered these values. The position equals the pivot set when
    // the screen was built, which lines its content up with the stage.
    if (s.reused) {
        incoming->setMask(nullptr);
        incoming->setZ(0);
        incoming->setScale(1);
        incoming->setAlpha(1);
        incoming->setRotationX(0);
        incoming->setRotationY(0);
        incoming->setPosition(device::Screen::stageWidth() / 2.0, device::Screen::stageHeight() / 2.0);
    }

    // A new screen builds itself here (widgets, layout, init).
    s.container->addChildAt(incoming, TransitionKinds::incomingIndex(transitionType));

    if (!outgoing) {
        finish(nullptr, removeOnComplete);
        return;
    }

    // `finish` makes it visible again. The test uses the requested type, since `resolve` may
    // return another.
    if (transitionType == Transitions::NONE) incoming->setVisible(false);
    transitionType = TransitionKinds::resolve(transitionType, state().random);
    if (transitionType == Transitions::MANUAL) {
        // `isTransitioning` stays set until `transitionComplete`, so other requests are dropped
        // meanwhile.
        s.manual.hold(outgoing, removeOnComplete);
        return;
    }
    TransitionKinds::play(transitionType, timeScale, outgoing, incoming, geometry(std::numbers::pi / 2),
                          [outgoing, removeOnComplete] { finish(outgoing, removeOnComplete); });
}

void SceneController::finish(std::shared_ptr<GpuScene> outgoing, bool removeOnComplete) {
    Machine& s = st();
    std::shared_ptr<GpuScene> incoming = state().currentScene;
    // Read now, since `leave()` may start a change that resets the flag.
    bool isNew = !s.reused;
    if (incoming) incoming->setVisible(true);
    // Cleared before `leave()`, so code run there can request the next change.
    state().isTransitioning = false;

    if (outgoing) {
        outgoing->leave();
        if (removeOnComplete) {
            outgoing->removeFromParent(true);
        } else {
            outgoing->setVisible(false);
            // Added after `leave()`, so a change started there cannot pick this screen up again.
            s.kept.push_back(outgoing);
        }
    }
    if (!incoming) return;
    // When terminate() already started the next change, the incoming screen is on its way out
    // and stays untouchable.
    if (state().currentScene == incoming) incoming->setTouchable(true);
    if (isNew) incoming->ready();
    incoming->script(nullptr);
}

void SceneController::transitionComplete() {
    if (state().DISPLAY_LIST_MODE) {
        DisplayListMachine::transitionComplete();
        return;
    }
    // Forgotten first, so a manual change started from script() keeps its own pending state.
    st().manual.complete([](std::shared_ptr<GpuScene> outgoing, bool remove) { finish(std::move(outgoing), remove); });
}

void SceneController::disposeScene(const base::ClassInfo& scene) {
    if (state().DISPLAY_LIST_MODE) DisplayListMachine::disposeScene(scene);
    Machine& s = st();
    // Removes at most one screen per call, the longest kept match; the current screen is not in
    // this list.
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
        if ((*it)->classInfo().isA(scene)) {
            auto screen = *it;
            s.kept.erase(it);
            screen->removeFromParent(true);
            return;
        }
    }
}

const std::vector<std::shared_ptr<GpuScene>>& SceneController::keptScenes() { return st().kept; }

std::shared_ptr<DisplayObjectContainer> SceneController::container() { return st().container; }

bool SceneController::manualPending() {
    return state().DISPLAY_LIST_MODE ? DisplayListMachine::manualPending() : st().manual.pending();
}

void SceneController::reset() {
    // Drops the references without calling `leave()` or `terminate()`; the next request sets the
    // container up again.
    st() = Machine{};
    DisplayListMachine::reset();
    state() = {};
}

} // namespace dravik::scene
