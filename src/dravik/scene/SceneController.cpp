#include "dravik/scene/SceneController.h"
#include "dravik/base/Application.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Timeline.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/display/Stage.h"
#include <cmath>
#include <numbers>
#include <random>

namespace dravik::scene {

using base::Application;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::animation::Timeline;
using platform::animation::Tween;
using platform::display::DisplayObjectContainer;

bool SceneController::isTransitioning = false;
std::shared_ptr<GpuScene> SceneController::currentScene;
const base::ClassInfo* SceneController::previousScene = nullptr;
std::vector<const base::ClassInfo*> SceneController::sceneList;
int32_t SceneController::stageTop = 0, SceneController::stageBottom = 0, SceneController::stageLeft = 0,
        SceneController::stageRight = 0;
bool SceneController::DISPLAY_LIST_MODE = false;
std::function<double()> SceneController::random;

namespace {

double defaultRandom() {
    static std::mt19937_64 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

struct State {
    bool setUp = false;
    std::shared_ptr<DisplayObjectContainer> container;
    double stageWidth = 0, stageHeight = 0, centerX = 0, centerY = 0;
    std::vector<std::shared_ptr<GpuScene>> kept;
    bool reused = false;
    bool pending = false;
    std::shared_ptr<GpuScene> pendingOutgoing;
    bool pendingRemove = true;
};
State& st() {
    static State s;
    return s;
}

const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Screens, [] { SceneController::reset(); });

constexpr double kQuarter = std::numbers::pi / 2; // 90 degrees
constexpr double kHalf = std::numbers::pi;        // 180 degrees

std::shared_ptr<Tween> tw(const std::shared_ptr<GpuScene>& target, double seconds,
                          platform::animation::EaseFn ease = Easing::defaultEase) {
    return Tween::create(target, seconds, std::move(ease));
}

// A tween to `end` and back to where it started, `seconds` each way.
std::shared_ptr<Tween> thereAndBack(const std::shared_ptr<GpuScene>& target, const char* prop, double end,
                                    double seconds, platform::animation::EaseFn ease = Easing::defaultEase) {
    auto t = tw(target, seconds, std::move(ease));
    t->animate(prop, end).setRepeat(1).setYoyo(true);
    return t;
}

std::shared_ptr<Tween> depthThereAndBack(const std::shared_ptr<GpuScene>& target, double seconds) {
    auto t = tw(target, seconds);
    t->fromTo("z", 0, 800).setRepeat(1).setYoyo(true);
    return t;
}

// N goes to O's place in the child order, in front of O; in different parents N just shows.
std::function<void()> orderSwap(const std::shared_ptr<GpuScene>& O, const std::shared_ptr<GpuScene>& N) {
    return [O, N] {
        if (N->parent() && N->parent() == O->parent()) {
            N->parent()->setChildIndex(N.get(), N->parent()->getChildIndex(O.get()));
        } else {
            N->setAlpha(1);
        }
    };
}

// Puts the tweens of kind `code` on the timeline; false for a code outside the table.
bool addKind(int code, Timeline& tl, const std::shared_ptr<GpuScene>& O, const std::shared_ptr<GpuScene>& N) {
    const State& s = st();
    const double W = s.stageWidth, H = s.stageHeight, cx = s.centerX, cy = s.centerY;
    const double top = SceneController::stageTop, bottom = SceneController::stageBottom;
    const double left = SceneController::stageLeft, right = SceneController::stageRight;
    auto quad = Easing::quadInOut;

    // The carousels: a slide out and back while the screens pass each other in depth.
    auto carousel = [&](const char* prop, double oEnd, double nEnd) {
        auto od = tw(O, 1, quad);
        od->animate("z", 900);
        tl.insert(od);
        auto nd = tw(N, 1);
        nd->fromTo("z", 900, 0);
        tl.insert(nd);
        tl.insert(thereAndBack(O, prop, oEnd, 0.5, quad));
        tl.insert(thereAndBack(N, prop, nEnd, 0.5, quad));
        tl.call(orderSwap(O, N), 0.5);
    };
    // The cubes: O turns away in 0.25 s, N turns in from the other side in 0.5 s.
    auto cube = [&](const char* pos, const char* rot, double depth, double oPos, double oRot, double nPos,
                    double nRot, double nEndPos) {
        auto o = tw(O, 0.25);
        o->animate(pos, oPos).animate(rot, oRot).animate("z", depth).animate("alpha", 0);
        tl.insert(o);
        auto n = tw(N, 0.5);
        n->fromTo("alpha", 0, 1).fromTo(pos, nPos, nEndPos).fromTo(rot, nRot, 0).fromTo("z", depth, 0);
        tl.insert(n);
    };
    // The flips: O turns over, N turns in from behind, both come forward and back in depth.
    auto flip = [&](const char* rot, double oEnd, double nStart, bool oDepth) {
        auto o = tw(O, 0.6);
        o->fromTo(rot, 0, oEnd);
        if (oDepth) o->animate("z", 800);
        tl.insert(o);
        tl.insert(depthThereAndBack(O, 0.3));
        tl.insert(depthThereAndBack(N, 0.3));
        auto n = tw(N, 0.6);
        n->fromTo(rot, nStart, 0);
        tl.insert(n);
        tl.call(orderSwap(O, N), 0.175);
    };
    auto push = [&](const char* prop, double oEnd, double nStart, double nEnd) {
        auto o = tw(O, 0.5);
        o->animate(prop, oEnd);
        tl.insert(o);
        auto n = tw(N, 0.5);
        n->fromTo(prop, nStart, nEnd);
        tl.insert(n);
    };
    auto reveal = [&](const char* prop, double oEnd) {
        auto o = tw(O, 0.5);
        o->animate(prop, oEnd);
        tl.insert(o);
    };

    switch (code) {
    case Transitions::NONE:
        tl.insert(Tween::create(nullptr, 0));
        return true;
    case Transitions::FADE: {
        auto n = tw(N, 0.5);
        n->fromTo("alpha", 0, 1);
        tl.insert(n);
        return true;
    }
    case Transitions::CROSS_FADE: {
        auto o = tw(O, 0.5);
        o->animate("alpha", 0);
        tl.insert(o);
        auto n = tw(N, 0.5);
        n->fromTo("alpha", 0, 1);
        tl.insert(n);
        return true;
    }
    case Transitions::CAROUSEL_UP: carousel("y", 0.15 * top, 0.7 * bottom); return true;
    case Transitions::CAROUSEL_DOWN: carousel("y", 0.7 * bottom, 0.15 * top); return true;
    case Transitions::CAROUSEL_LEFT: carousel("x", 0.1 * left, 0.7 * right); return true;
    case Transitions::CAROUSEL_RIGHT: carousel("x", 0.7 * right, 0.1 * left); return true;
    case Transitions::CUBE_UP: cube("y", "rotationX", H, 0, -kQuarter, H, kQuarter, cy); return true;
    case Transitions::CUBE_DOWN: cube("y", "rotationX", H, H, kQuarter, 0, -kQuarter, cy); return true;
    case Transitions::CUBE_LEFT: cube("x", "rotationY", W, 0, kQuarter, W, -kQuarter, cx); return true;
    case Transitions::CUBE_RIGHT: cube("x", "rotationY", W, W, -kQuarter, 0, kQuarter, cx); return true;
    case Transitions::FLIP_LEFT: flip("rotationY", kHalf, -kHalf, true); return true;
    case Transitions::FLIP_RIGHT: flip("rotationY", -kHalf, kHalf, true); return true;
    case Transitions::FLIP_UP: flip("rotationX", -kHalf, kHalf, true); return true;
    case Transitions::FLIP_DOWN: flip("rotationX", kHalf, -kHalf, false); return true;
    case Transitions::PUSH_UP: push("y", top, bottom, cy); return true;
    case Transitions::PUSH_DOWN: push("y", bottom, top, cy); return true;
    case Transitions::PUSH_LEFT: push("x", left, right, cx); return true;
    case Transitions::PUSH_RIGHT: push("x", right, left, cx); return true;
    case Transitions::REVEAL_UP: reveal("y", top); return true;
    case Transitions::REVEAL_DOWN: reveal("y", bottom); return true;
    case Transitions::REVEAL_LEFT: reveal("x", left); return true;
    case Transitions::REVEAL_RIGHT: reveal("x", right); return true;
    case Transitions::ZOOM_IN: {
        auto o = tw(O, 0.5);
        o->animate("alpha", 0);
        tl.insert(o);
        auto n = tw(N, 0.5);
        n->fromTo("scale", 0, 1).fromTo("alpha", 0, 1);
        tl.insert(n);
        return true;
    }
    case Transitions::ZOOM_OUT: {
        auto o = tw(O, 0.5);
        o->animate("scale", 0);
        tl.insert(o);
        auto n = tw(N, 0.5);
        n->fromTo("alpha", 0, 1);
        tl.insert(n);
        return true;
    }
    case Transitions::ZOOM_OUT_IN: {
        auto o = tw(O, 0.4);
        o->fromTo("scale", 1, 0);
        tl.insert(o);
        N->setAlpha(1);
        auto n = tw(N, 0.4);
        n->fromTo("scale", 0, 1);
        tl.insert(n, 0.4);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool SceneController::setUp() {
    State& s = st();
    if (s.setUp) return true;
    DISPLAY_LIST_MODE = Application::displayListMode;
    // The display-list mode (screens on the native display list, in wrappers with a perspective
    // projection) is not built: this game runs on the engine. Its screens go to the engine too.
    std::shared_ptr<DisplayObjectContainer> c;
    bool noStretch = Application::fullScreenNoStretch;
    if (noStretch) c = fullscreen::FullScreenExtension::stage();
    else c = Application::engineStage;
    if (!c) return false; // no engine yet: nothing to place a screen in
    s.container = c;
    s.setUp = true;

    auto* asStage = dynamic_cast<platform::display::Stage*>(c.get());
    if (!asStage) asStage = c->stage();
    s.stageWidth = asStage ? asStage->stageWidth() : device::Screen::stageWidth();
    s.stageHeight = asStage ? asStage->stageHeight() : device::Screen::stageHeight();
    s.centerX = s.stageWidth / 2;
    s.centerY = s.stageHeight / 2;

    if (noStretch) {
        double w = device::Screen::width(), h = device::Screen::height();
        double dx = (w - device::Screen::stageWidth()) / 2.0, dy = (h - device::Screen::stageHeight()) / 2.0;
        stageTop = int32_t(-h / 2 - dy);
        stageBottom = int32_t(h * 1.5 + dy);
        stageLeft = int32_t(-w / 2 - dx);
        stageRight = int32_t(w * 1.5 + dx);
    } else {
        stageTop = int32_t(-s.stageHeight / 2);
        stageBottom = int32_t(s.stageHeight * 1.5);
        stageLeft = int32_t(-s.stageWidth / 2);
        stageRight = int32_t(s.stageWidth * 1.5);
    }
    return true;
}

void SceneController::transition(const base::ClassInfo& to, int transitionType, double timeScale,
                                 bool removeOnComplete) {
    if (!setUp()) {
        platform::core::Log::debugLine("SceneController: no stage to show " + to.name + " on");
        return;
    }
    if (isTransitioning) return;
    // A class that cannot make a screen is refused before anything changes.
    if (!to.creatable() || !to.isA(GpuScene::staticClass())) {
        platform::core::Log::debugLine("SceneController: " + to.qualifiedName() + " is not a screen class");
        return;
    }
    State& s = st();
    isTransitioning = true;
    s.reused = false;

    const base::ClassInfo* previousBefore = previousScene;
    sceneList.push_back(&to);
    if (sceneList.size() > 1) previousScene = sceneList[sceneList.size() - 2];

    // Every tween, timeline and tween-driven call stops, without completing.
    Juggler::main().purge();

    std::shared_ptr<GpuScene> outgoing = currentScene;
    if (outgoing) outgoing->setTouchable(false);

    std::shared_ptr<GpuScene> incoming;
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
        isTransitioning = false;
        sceneList.pop_back();
        previousScene = previousBefore;
        if (outgoing) outgoing->setTouchable(true);
        return;
    }
    currentScene = incoming;
    incoming->setTouchable(false);

    if (s.reused) {
        incoming->setMask(nullptr);
        incoming->setZ(0);
        incoming->setScale(1);
        incoming->setAlpha(1);
        incoming->setRotationX(0);
        incoming->setRotationY(0);
        incoming->setPosition(device::Screen::stageWidth() / 2.0, device::Screen::stageHeight() / 2.0);
    }

    int index = (transitionType == Transitions::MANUAL || transitionType == Transitions::FADE ||
                 transitionType == Transitions::ZOOM_IN)
                    ? 1
                    : 0;
    // A new screen builds itself here (widgets, layout, init).
    s.container->addChildAt(incoming, index);

    if (!outgoing) {
        finish(nullptr, removeOnComplete);
        return;
    }

    if (transitionType == Transitions::NONE) incoming->setVisible(false);
    if (transitionType == Transitions::RANDOM) {
        double r = random ? random() : defaultRandom();
        transitionType = int(std::ceil(r * 25));
    }
    if (transitionType == Transitions::MANUAL) {
        s.pending = true;
        s.pendingOutgoing = outgoing;
        s.pendingRemove = removeOnComplete;
        return;
    }

    auto timeline = Timeline::create();
    timeline->setTimeScale(timeScale);
    timeline->onComplete([outgoing, removeOnComplete] { finish(outgoing, removeOnComplete); });
    if (!addKind(transitionType, *timeline, outgoing, incoming)) {
        platform::core::Log::debugLine("Not a valid transition!  (transitionType : " + std::to_string(transitionType) +
                                       ")");
        // Nothing would ever end this transition: finish the swap now.
        finish(outgoing, removeOnComplete);
        return;
    }
    Juggler::main().add(timeline);
}

void SceneController::finish(std::shared_ptr<GpuScene> outgoing, bool removeOnComplete) {
    State& s = st();
    std::shared_ptr<GpuScene> incoming = currentScene;
    bool isNew = !s.reused;
    if (incoming) incoming->setVisible(true);
    isTransitioning = false;

    if (outgoing) {
        outgoing->leave();
        if (removeOnComplete) {
            outgoing->removeFromParent(true);
        } else {
            outgoing->setVisible(false);
            s.kept.push_back(outgoing);
        }
    }
    if (!incoming) return;
    // When terminate() already started the next change, the incoming screen is on its way out
    // and stays untouchable.
    if (currentScene == incoming) incoming->setTouchable(true);
    if (isNew) incoming->ready();
    incoming->script(nullptr);
}

void SceneController::transitionComplete() {
    State& s = st();
    if (!s.pending) return;
    auto outgoing = std::move(s.pendingOutgoing);
    bool remove = s.pendingRemove;
    // Forgotten first, so a manual change started from script() keeps its own pending state.
    s.pending = false;
    s.pendingOutgoing.reset();
    s.pendingRemove = true;
    finish(std::move(outgoing), remove);
}

void SceneController::disposeScene(const base::ClassInfo& scene) {
    State& s = st();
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

bool SceneController::manualPending() { return st().pending; }

void SceneController::reset() {
    st() = State{};
    isTransitioning = false;
    currentScene.reset();
    previousScene = nullptr;
    sceneList.clear();
    stageTop = stageBottom = stageLeft = stageRight = 0;
    DISPLAY_LIST_MODE = false;
    random = nullptr;
}

} // namespace dravik::scene
