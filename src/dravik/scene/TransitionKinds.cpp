/*
 * Builds the tweens that take an outgoing object O and an incoming object N through one change of
 * screen, and runs them on the main juggler. RANDOM has no case in add, so resolve must replace it
 * first, and the cases rely on N being placed at the index from incomingIndex. play then makes a
 * timeline, lets add fill it, and has finish called when it ends. Positions and angles come from
 * the Geometry, so one table serves both angle units.
 */
#include "dravik/scene/TransitionKinds.h"
#include "platform/core/Random.h"
#include "platform/animation/Easing.h"
#include "dravik/scene/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <cmath>

namespace dravik::scene {

using platform::animation::Easing;
using platform::animation::Timeline;
using platform::animation::Tween;
using platform::display::DisplayObjectPtr;

namespace {

std::shared_ptr<Tween> tw(const DisplayObjectPtr& target, double seconds,
                          platform::animation::EaseFn ease = Easing::defaultEase) {
    return Tween::create(target, seconds, std::move(ease));
}

// A tween to `end` and back to where it started, `seconds` each way.
std::shared_ptr<Tween> thereAndBack(const DisplayObjectPtr& target, const char* prop, double end,
                                    double seconds, platform::animation::EaseFn ease = Easing::defaultEase) {
    auto t = tw(target, seconds, std::move(ease));
    // One repeat with yoyo runs the tween backwards, so the whole trip takes twice `seconds`: 0.5
    // gives 1 s, the length of a carousel.
    t->animate(prop, end).setRepeat(1).setYoyo(true);
    return t;
}

std::shared_ptr<Tween> depthThereAndBack(const DisplayObjectPtr& target, double seconds) {
    auto t = tw(target, seconds);
    t->fromTo("z", 0, 800).setRepeat(1).setYoyo(true);
    return t;
}

// N goes to O's place in the child order, in front of O; in different parents N just shows.
std::function<void()> orderSwap(const DisplayObjectPtr& O, const DisplayObjectPtr& N) {
    // The captured pointers keep both objects alive until the timeline makes the call, and the
    // parents are compared only then. With N at 0 and O at 1, N moves to 1 and O drops to 0.
    return [O, N] {
        if (N->parent() && N->parent() == O->parent()) {
            N->parent()->setChildIndex(N.get(), N->parent()->getChildIndex(O.get()));
        } else {
            N->setAlpha(1);
        }
    };
}

} // namespace

// O and N must both be set. MANUAL and RANDOM have no case here, so they return false and leave
// the timeline empty.
bool TransitionKinds::add(int code, Timeline& tl, const DisplayObjectPtr& O, const DisplayObjectPtr& N,
                          const Geometry& g) {
    const double W = g.stageWidth, H = g.stageHeight, cx = g.centerX, cy = g.centerY;
    const double top = g.top, bottom = g.bottom, left = g.left, right = g.right;
    const double kQuarter = g.quarterTurn, kHalf = 2 * g.quarterTurn;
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
        // Each slide takes 0.5 s out and 0.5 s back, so the swap falls where both turn round.
        // CAROUSEL_LEFT with right = 1000 takes N out to x 700 at that moment.
        tl.call(orderSwap(O, N), 0.5);
    };
    // The cubes: O turns away in 0.25 s, N turns in from the other side in 0.5 s.
    auto cube = [&](const char* pos, const char* rot, double depth, double oPos, double oRot, double nPos,
                    double nRot, double nEndPos) {
        // O has faded out by 0.25 s, halfway through N's turn. CUBE_LEFT with W = 800 sends O to x
        // 0 and depth 800 with a quarter turn, while N starts at x 800 and the same depth, turned
        // the other way.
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
        // incomingIndex puts N below O for the flips, so without this swap N would end its turn
        // still beneath O.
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
    // N gets no tween, so it must already stand in its final place below O for the slide to
    // uncover it.
    auto reveal = [&](const char* prop, double oEnd) {
        auto o = tw(O, 0.5);
        o->animate(prop, oEnd);
        tl.insert(o);
    };

    switch (code) {
    case Transitions::NONE:
        // This tween has no target and no length; it lets NONE end through the timeline's
        // completion like the other kinds.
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
        // Starts as O reaches scale 0, so the two halves follow each other and last 0.8 s before
        // time scaling.
        tl.insert(n, 0.4);
        return true;
    }
    default:
        return false;
    }
}

int TransitionKinds::incomingIndex(int code) {
    return (code == Transitions::MANUAL || code == Transitions::FADE || code == Transitions::ZOOM_IN) ? 1 : 0;
}

int TransitionKinds::resolve(int code, const std::function<double()>& random) {
    if (code != Transitions::RANDOM) return code;
    const double r = random ? random() : platform::core::Random::uniform();
    // Rounding up turns equal slices of the range into codes: 0.5 gives 12.5, so 13 (FLIP_UP);
    // 0.99 gives 24.75, so 25 (ZOOM_OUT_IN). The factor must match the highest code in
    // Transitions.
    return int(std::ceil(r * 25));
}

void TransitionKinds::play(int code, double timeScale, const DisplayObjectPtr& O, const DisplayObjectPtr& N,
                           const Geometry& g, std::function<void()> finish) {
    auto timeline = Timeline::create();
    timeline->setTimeScale(timeScale);
    // A null O ends the test before add runs, so no tween is built on it. On this path finish runs
    // before play returns, not later.
    if (!O || !add(code, *timeline, O, N, g)) {
        platform::core::Log::debugLine("Not a valid transition!  (transitionType : " + std::to_string(code) + ")");
        finish();
        return;
    }
    // Attached before the juggler gets the timeline, so even the zero-length NONE cannot end
    // without calling finish.
    timeline->onComplete(std::move(finish));
    platform::animation::Juggler::main().add(timeline);
}

} // namespace dravik::scene
