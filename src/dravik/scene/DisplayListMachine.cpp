/*
 * Runs a change of screen on the native stage in two halves, start and finish, which share one
 * process-wide state. `transition` records the request in the history it shares with
 * `SceneController`, takes the incoming screen from the kept list or creates it, wraps and places
 * it, then hands both wrappers to the animation. `finish` runs when the animation ends, at once
 * when no screen is being left, or from `transitionComplete` for a manual change.
 * `SceneController` tests `isTransitioning` before calling in here, so `transition` sets it
 * without testing it again.
 */
#include "dravik/scene/DisplayListMachine.h"
#include "dravik/scene/PendingChange.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/TransitionKinds.h"
#include "dravik/scene/Transitions.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <cmath>

namespace dravik::scene {

using platform::animation::Juggler;

DisplayListMachine::State& DisplayListMachine::state() {
    static State s;
    return s;
}

namespace {

struct Machine {
    std::vector<std::shared_ptr<DisplayListScene>> kept;
    // Whether the change in progress took its screen from `kept`; `finish` then skips `ready()`.
    bool reused = false;
    PendingChange<DisplayListScene> manual;
};
Machine& st() {
    static Machine s;
    return s;
}

void setTouchable(DisplayListScene& screen, bool on) {
    screen.setMouseEnabled(on);
    screen.setMouseChildren(on);
}

// A new wrapper for `screen` at the stage centre, taking it out of any earlier one.
std::shared_ptr<platform::native::Sprite> wrap(const std::shared_ptr<DisplayListScene>& screen, double cx, double cy) {
    // Once `addChild` below moves the screen, the earlier wrapper would otherwise stay on the
    // stage empty.
    if (auto old = DisplayListMachine::wrapperOf(*screen)) old->removeFromParent();
    auto w = platform::native::Sprite::create();
    w->setMouseEnabled(false);
    platform::native::PerspectiveProjection p;
    p.fieldOfView = DisplayListMachine::kFieldOfView;
    p.projectionCenter = {cx, cy};
    w->setPerspectiveProjection(p);
    // The two offsets cancel: on an 800 by 600 stage the wrapper sits at (400, 300) and the screen
    // at (-400, -300), so the screen's origin lands on the stage's (0, 0) while a rotation or
    // scaling of the wrapper acts about the centre.
    w->setPosition(cx, cy);
    screen->setPosition(-cx, -cy);
    w->addChild(screen);
    return w;
}

} // namespace

std::shared_ptr<platform::native::Sprite> DisplayListMachine::wrapperOf(const DisplayListScene& screen) {
    auto* p = screen.parent();
    auto* w = dynamic_cast<platform::native::Sprite*>(p);
    return w ? std::static_pointer_cast<platform::native::Sprite>(w->shared_from_this()) : nullptr;
}

void DisplayListMachine::transition(const base::ClassInfo& to, int type, double timeScale, bool removeOnComplete,
                                    const std::shared_ptr<platform::display::DisplayObjectContainer>& container) {
    if (!to.creatable() || !to.isA(DisplayListScene::staticClass())) {
        platform::core::Log::debugLine("SceneController: " + to.qualifiedName() + " is not a screen class");
        return;
    }
    Machine& s = st();
    SceneController::state().isTransitioning = true;
    s.reused = false;
    // Kept for the rollback below, in case the class creates no screen.
    const base::ClassInfo* previousBefore = SceneController::state().previousScene;
    auto& list = SceneController::state().sceneList;
    list.push_back(&to);
    // The list already ends with the new request, so after A then B the previous screen is A, at
    // index 0.
    if (list.size() > 1) SceneController::state().previousScene = list[list.size() - 2];
    Juggler::main().purge();

    std::shared_ptr<DisplayListScene> outgoing = state().currentScene;
    if (outgoing) setTouchable(*outgoing, false);
    std::shared_ptr<DisplayListScene> incoming;
    // The longest kept screen of this class or a derived one is reused; the loop must end right
    // after `erase`, which invalidates the iterator.
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it)
        if ((*it)->classInfo().isA(to)) {
            incoming = *it;
            s.kept.erase(it);
            s.reused = true;
            break;
        }
    if (!incoming) incoming = std::dynamic_pointer_cast<DisplayListScene>(to.create());
    if (!incoming) {
        SceneController::state().isTransitioning = false;
        list.pop_back();
        SceneController::state().previousScene = previousBefore;
        if (outgoing) setTouchable(*outgoing, true);
        return;
    }
    state().currentScene = incoming;
    setTouchable(*incoming, false);
    incoming->setVisible(true);

    // The quarter turn is in degrees here; the scene graph passes radians.
    auto g = SceneController::geometry(90);
    auto wrapper = wrap(incoming, g.centerX, g.centerY);
    // A new screen builds itself here (widgets, init).
    container->addChildAt(wrapper, std::min(TransitionKinds::incomingIndex(type), container->numChildren()));
    if (!outgoing) {
        finish(nullptr, removeOnComplete);
        return;
    }
    // Hidden until `finish` shows it; tested on the requested type, before `resolve` may replace
    // it.
    if (type == Transitions::NONE) wrapper->setVisible(false);
    type = TransitionKinds::resolve(type, SceneController::state().random);
    if (type == Transitions::MANUAL) {
        s.manual.hold(outgoing, removeOnComplete);
        return;
    }
    TransitionKinds::play(type, timeScale, wrapperOf(*outgoing), wrapper, g,
                          [outgoing, removeOnComplete] { finish(outgoing, removeOnComplete); });
}

void DisplayListMachine::finish(std::shared_ptr<DisplayListScene> outgoing, bool removeOnComplete) {
    Machine& s = st();
    auto incoming = state().currentScene;
    // Read before `terminate()`, which may start another change and reset the flag.
    bool isNew = !s.reused;
    if (incoming)
        if (auto w = wrapperOf(*incoming)) w->setVisible(true);
    SceneController::state().isTransitioning = false;
    if (outgoing) {
        outgoing->terminate();
        auto w = wrapperOf(*outgoing);
        if (removeOnComplete) {
            if (w) w->removeFromParent();
            else outgoing->removeFromParent();
        } else {
            if (w) w->setVisible(false);
            s.kept.push_back(outgoing);
        }
    }
    if (!incoming) return;
    // If `terminate()` started another change, this screen is already being left and stays
    // untouchable.
    if (state().currentScene == incoming) setTouchable(*incoming, true);
    if (isNew) incoming->ready();
    incoming->script(nullptr);
}

void DisplayListMachine::transitionComplete() {
    st().manual.complete([](std::shared_ptr<DisplayListScene> outgoing, bool remove) { finish(std::move(outgoing), remove); });
}

bool DisplayListMachine::manualPending() { return st().manual.pending(); }

void DisplayListMachine::disposeScene(const base::ClassInfo& scene) {
    Machine& s = st();
    for (auto it = s.kept.begin(); it != s.kept.end(); ++it)
        if ((*it)->classInfo().isA(scene)) {
            // This copy keeps the screen alive after `erase` drops the list's reference.
            auto screen = *it;
            s.kept.erase(it);
            if (auto w = wrapperOf(*screen)) w->removeFromParent();
            screen->removeFromParent();
            return;
        }
}

const std::vector<std::shared_ptr<DisplayListScene>>& DisplayListMachine::keptScenes() { return st().kept; }

void DisplayListMachine::reset() {
    st() = Machine{};
    state() = {};
}

} // namespace dravik::scene
