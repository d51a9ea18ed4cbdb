/*
 * Ties display objects, keys and timers to callbacks through process-wide registrations, and adds
 * stateless helpers for layout, colours, numbers and text. A registration is a shared record
 * stored in the lists behind `state()`, while its listeners, gesture or timer see it only through
 * a weak pointer, so taking the record out of its list is what ends it. A handler locks that
 * pointer, keeps the record alive while it runs and copies the callback, because the callback may
 * itself add or remove registrations. The lists have no locks, so the operations belong on one
 * thread.
 */
#include "dravik/tools/Quick.h"
#include "dravik/base/Application.h"
#include "dravik/tools/Hints.h"
#include "platform/native/DisplayList.h"
#include "platform/native/Sprite.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/SwipeGesture.h"
#include "platform/input/TapGesture.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include <algorithm>
#include <cctype>

namespace dravik::tools {

using platform::core::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectPtr;
using platform::display::Event;
using platform::input::NativeStage;
using platform::input::TouchEvent;
using platform::input::TouchPhase;
using Hints = dravik::tools::Hints;

namespace {

// Two callbacks are the same only when both wrap the same plain function. Callables of one type
// (one lambda expression with different captures, say) are different callbacks: std::function
// gives copies no identity, so those are told apart by the handle `call` returns.
template <class Sig>
bool sameFunction(const std::function<Sig>& a, const std::function<Sig>& b) {
    using Fn = Sig*;
    // `target<Fn>()` gives null for a lambda or functor, so such a callback equals nothing, not
    // even its own copy. Two empty callbacks are not equal either.
    const Fn* pa = a ? a.template target<Fn>() : nullptr;
    const Fn* pb = b ? b.template target<Fn>() : nullptr;
    return pa && pb && *pa && *pa == *pb;
}

// Owns its target, so a registered object stays alive until the record is dropped.
struct ClickRecord {
    DisplayObjectPtr target;
    Quick::Callback callback;
    bool removeOnComplete;
    // A `removedHandle` of 0 means that no removal listener was added, as in the display-list
    // mode.
    int touchHandle = 0, removedHandle = 0;
    // The event the target listens to: touches, or native clicks in the display-list mode.
    std::string touchType = Event::TOUCH;
};

// Owns both the gesture and the target; `dropTap` takes the gesture and the removal listener down
// together.
struct TapRecord {
    platform::input::TapGesturePtr gesture;
    DisplayObjectPtr target;
    Quick::Callback callback;
    bool removeOnComplete;
    int removedHandle = 0;
};

struct SwipeRecord {
    platform::input::SwipeGesturePtr gesture;
    // Identifies the target for `removeSwipe`; never dereferenced.
    const DisplayObject* target = nullptr;
    Quick::Callback callback;
    bool removeOnComplete;
};

// Exactly one of the two `call` overloads fills a record, so either `plain` or `withParams` is
// used, never both. The arguments are kept beside the timer so that `removeCall` can match a call
// by them.
struct PendingCall {
    Quick::CallHandle id = 0;
    std::shared_ptr<platform::core::Timer> timer;
    // The delay in seconds as it was passed, before negative values are cut to 0. A call made with
    // -1 is therefore matched by -1, not by 0.
    double delay;
    Quick::Callback plain;
    Quick::ParamCallback withParams;
    int32_t repeat;
    Quick::Params params;
    platform::core::Owner owner;
};

struct KeyRecord {
    int32_t keyCode;
    Quick::Callback callback;
    int32_t repeat;
    int handle = 0;
    // Counts the presses that ran the callback; it stays 0 when `repeat` is -1.
    int32_t presses = 0;
};

// The input is held weakly, so a focus ring does not keep a discarded text field alive. A handle
// of 0 means that the listener was not added.
struct RingInput {
    std::weak_ptr<platform::ui::TextInput> input;
    int focusHandle = 0, enterHandle = 0;
};

struct Ring {
    std::vector<RingInput> inputs;
    // The place Tab moves on from. It starts at 0, so with two or more inputs a first Tab before
    // any input has taken the focus goes to input 1.
    int32_t index = 0;
    Quick::Callback onEnter;
    bool removeOnEnter = true;
    int tabHandle = 0;
};

struct State {
    std::vector<std::shared_ptr<ClickRecord>> clicks;
    std::vector<std::shared_ptr<TapRecord>> taps;
    std::vector<std::shared_ptr<SwipeRecord>> swipes;
    std::vector<std::shared_ptr<PendingCall>> calls;
    // The last handle given out. It only counts up, also across `reset`, so an old handle does not
    // match a later call.
    Quick::CallHandle lastCall = 0;
    std::vector<std::shared_ptr<KeyRecord>> keys;
    std::shared_ptr<Ring> ring;
};

// The static local is built on first use, so the lists are ready even for a caller that runs
// during static initialisation.
State& state() {
    static State s;
    return s;
}


// Returns the oldest registration for the target, or null. A null target finds nothing, because
// `click` refuses null targets.
std::shared_ptr<ClickRecord> findClick(const DisplayObject* target) {
    for (auto& r : state().clicks)
        if (r->target.get() == target) return r;
    return nullptr;
}

// Takes a tap registration out of the list and stops its listening.
void dropClick(const std::shared_ptr<ClickRecord>& rec) {
    auto& v = state().clicks;
    auto it = std::find(v.begin(), v.end(), rec);
    // A record already out of the list has been taken down before, which makes a second drop
    // harmless.
    if (it == v.end()) return;
    // `rec` must be the caller's own pointer, not a reference into this list: the erase shifts the
    // elements, and the lines below would then work on another record or on none.
    v.erase(it);
    rec->target->removeEventListener(rec->touchType, rec->touchHandle);
    if (rec->removedHandle) rec->target->removeEventListener(Event::REMOVED_FROM_STAGE, rec->removedHandle);
}

// The display-list mode: the target's native click, with a hand cursor until the first click;
// no bounds test and no drop on leaving the stage.
void clickNative(const DisplayObjectPtr& target, Quick::Callback callback, bool removeOnComplete) {
    // Only a native sprite has the hand cursor; other targets still get the click listener.
    if (auto* s = dynamic_cast<platform::native::Sprite*>(target.get())) s->setButtonMode(true);
    auto rec = std::make_shared<ClickRecord>();
    rec->target = target;
    rec->callback = std::move(callback);
    rec->removeOnComplete = removeOnComplete;
    rec->touchType = platform::native::DisplayList::CLICK;
    std::weak_ptr<ClickRecord> weak = rec;
    rec->touchHandle = target->addEventListener(rec->touchType, [weak](Event&) {
        auto r = weak.lock();
        if (!r) return;
        if (auto* s = dynamic_cast<platform::native::Sprite*>(r->target.get())) s->setButtonMode(false);
        auto cb = r->callback;
        // The one-shot record goes before the callback runs, so the callback can register the same
        // target again without losing the new registration.
        if (r->removeOnComplete) dropClick(r);
        if (cb) cb();
    });
    state().clicks.push_back(rec);
}

// Ends a gesture tap once: the membership test keeps the gesture from being disposed a second
// time. As with `dropClick`, the argument must not refer into the list.
void dropTap(const std::shared_ptr<TapRecord>& rec) {
    auto& v = state().taps;
    auto it = std::find(v.begin(), v.end(), rec);
    if (it == v.end()) return;
    v.erase(it);
    rec->gesture->dispose();
    rec->target->removeEventListener(Event::REMOVED_FROM_STAGE, rec->removedHandle);
}

void dropKey(const std::shared_ptr<KeyRecord>& rec) {
    auto& v = state().keys;
    auto it = std::find(v.begin(), v.end(), rec);
    if (it == v.end()) return;
    v.erase(it);
    NativeStage::get().removeEventListener(Event::KEY_DOWN, rec->handle);
}

// `r` must be a copy held by the caller, since `std::remove` moves list elements while it still
// compares them with `r`. A record that is no longer listed just has its timer stopped again.
void cancelCall(const std::shared_ptr<PendingCall>& r) {
    r->timer->stop();
    auto& v = state().calls;
    v.erase(std::remove(v.begin(), v.end(), r), v.end());
}

Quick::CallHandle startCall(std::shared_ptr<PendingCall> rec) {
    // Counting before use makes the first handle 1, which leaves 0 free to mean no call.
    rec->id = ++state().lastCall;
    // -1 calls for ever (a timer of repeat count 0); n > 1 calls n times; anything else once.
    int count = rec->repeat == -1 ? 0 : (rec->repeat > 1 ? rec->repeat : 1);
    double delay = rec->delay > 0 ? rec->delay : 0; // a negative or missing delay is no delay
    // The timer takes milliseconds, so a delay of 2 becomes 2000. A `repeat` of 3 arrives as count
    // 3, 0 or -5 as count 1, and -1 as count 0.
    rec->timer = platform::core::Timer::create(delay * 1000.0, count);
    std::weak_ptr<PendingCall> weak = rec;
    // The record owns the timer and the timer owns this handler, so a strong capture would close a
    // circle and neither would be freed.
    rec->timer->onTimer = [weak] {
        auto r = weak.lock();
        if (!r) return;
        // `keep` stays in scope to the end of the handler, which holds the owner through the
        // callback and the clean-up after it.
        auto keep = r->owner.hold();
        if (!keep) { // the owner is gone or no longer current: the call is dropped
            cancelCall(r);
            return;
        }
        // Read before the callback, which can cancel this very call and so change what the timer
        // reports. A timer that has stopped by now is taken to be on its last tick.
        bool last = !r->timer->running();
        if (r->plain) {
            auto cb = r->plain;
            cb();
        } else if (r->withParams) {
            auto cb = r->withParams;
            cb(r->params);
        }
        if (last) {
            // If the callback has already cancelled this call, nothing is found and the erase does
            // nothing.
            auto& v = state().calls;
            v.erase(std::remove(v.begin(), v.end(), r), v.end());
        }
    };
    // The list must own the record before the timer starts, because the timer's handler finds it
    // only through the weak pointer.
    state().calls.push_back(rec);
    rec->timer->start();
    return rec->id;
}

// Matches are gathered first as strong copies, since `cancelCall` erases from the list that the
// first loop walks.
void cancelCalls(const std::function<bool(const PendingCall&)>& match) {
    auto& v = state().calls;
    std::vector<std::shared_ptr<PendingCall>> gone;
    for (auto& r : v)
        if (match(*r)) gone.push_back(r);
    for (auto& r : gone) cancelCall(r);
}

// Value of one hex digit in either case ('7' is 7, 'b' and 'B' are 11), or -1 for any other
// character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// ---- settings

// The application shell's `hints` setting.
bool Quick::hintsSetting() { return dravik::base::Application::settings().hints; }

// The engine stage: the root of the scene graph that receives the touches (the shell makes its
// engine stage that root).
platform::display::StagePtr Quick::engineStage() { return platform::input::TouchProcessor::get().root(); }

// The focus manager of the engine stage, present when focus management is on there (the shell
// turns it on with FocusManager::enableForStage when its `controlFocus` setting is on).
std::shared_ptr<platform::ui::FocusManager> Quick::focusManager() {
    return platform::ui::FocusManager::forStage(engineStage().get());
}

// ---- taps

void Quick::click(const DisplayObjectPtr& target, Callback callback, bool removeOnComplete) {
    if (!target) return;
    if (hintsSetting()) Hints::addObjHint(target);
    if (dravik::base::Application::settings().displayListMode) {
        clickNative(target, std::move(callback), removeOnComplete);
        return;
    }
    target->setTouchable(true);
    // A target answers to its first registration only.
    if (findClick(target.get())) return;
    auto rec = std::make_shared<ClickRecord>();
    rec->target = target;
    rec->callback = std::move(callback);
    rec->removeOnComplete = removeOnComplete;
    // The record holds the target and the target holds these listeners, so they capture the record
    // weakly; strong captures would keep both alive in a circle.
    std::weak_ptr<ClickRecord> weak = rec;
    rec->touchHandle = target->addEventListener(Event::TOUCH, [weak](Event& e) {
        auto r = weak.lock();
        if (!r) return;
        // The touch goes no further: not to later handlers, not to the parents.
        e.stopImmediatePropagation();
        auto* te = dynamic_cast<TouchEvent*>(&e);
        if (!te || te->touches().empty()) return;
        // Lists still see the touch, so a drag that begins on a registered row scrolls them.
        platform::ui::ScrollContainer::forwardTouch(*r->target, *te);
        // Only the first touch of the event decides; further fingers are ignored.
        const auto& t = te->touches().front();
        if (t.phase != TouchPhase::Ended) return;
        // A touch that scrolled a list is no tap.
        if (platform::ui::ScrollContainer::wasTouchDragged(r->target.get(), t.id)) return;
        // The release point counts, not the point of the press, so a finger that slides off the
        // target before lifting makes no tap and leaves a one-shot registration in place.
        if (!r->target->getBounds(nullptr).contains(t.globalX, t.globalY)) return;
        auto target = r->target;
        auto cb = r->callback;
        // All clean-up comes before the callback. Were it dropped afterwards, a callback that
        // registers the same target again would be turned away by the first-registration rule.
        if (r->removeOnComplete) {
            if (hintsSetting()) Hints::removeObjHint(target);
            dropClick(r);
        }
        if (cb) cb();
    });
    rec->removedHandle = target->addEventListener(Event::REMOVED_FROM_STAGE, [weak](Event& e) {
        auto r = weak.lock();
        if (!r) return;
        auto target = r->target;
        dropClick(r);
        if (hintsSetting()) Hints::removeObjHint(target);
        e.stopImmediatePropagation();
    });
    state().clicks.push_back(rec);
}

void Quick::removeClick(const DisplayObject* target) {
    if (auto r = findClick(target)) dropClick(r);
}

// Unlike `click`, this makes no test for an earlier registration, so one target can carry several,
// for instance one for single and one for double taps.
void Quick::tap(const DisplayObjectPtr& target, Callback callback, int numTaps, bool removeOnComplete) {
    if (!target) return;
    if (hintsSetting()) Hints::addObjHint(target);
    target->setTouchable(true);
    auto rec = std::make_shared<TapRecord>();
    rec->gesture = platform::input::TapGesture::create(target, numTaps);
    rec->target = target;
    rec->callback = std::move(callback);
    rec->removeOnComplete = removeOnComplete;
    std::weak_ptr<TapRecord> weak = rec;
    rec->gesture->onRecognized = [weak](platform::input::Gesture& g) {
        auto r = weak.lock();
        if (!r) return;
        // Parents do not get the event, but other handlers on the same target still do, whereas
        // `click` stops those too. A gesture may have no event to stop.
        if (auto* e = g.event()) e->stopPropagation();
        auto cb = r->callback;
        if (r->removeOnComplete) {
            if (hintsSetting()) Hints::removeObjHint(r->target);
            dropTap(r);
        }
        if (cb) cb();
    };
    rec->removedHandle = target->addEventListener(Event::REMOVED_FROM_STAGE, [weak](Event&) {
        auto r = weak.lock();
        if (!r) return;
        dropTap(r);
        if (hintsSetting()) Hints::removeObjHint(r->target);
    });
    state().taps.push_back(rec);
}

// Removes the oldest gesture tap of the target only; further ones need further calls.
void Quick::removeTap(const DisplayObject* target) {
    for (auto& r : state().taps)
        if (r->target.get() == target) {
            // The copy is needed because `r` refers into the list that `dropTap` erases from. The
            // return is needed too, as the erase invalidates the loop.
            auto keep = r;
            dropTap(keep);
            return;
        }
}

// Neither changes whether the target is touchable nor watches for it leaving the stage. The
// registration therefore lasts until `removeSwipe`, `reset` or, for a one-shot, its first swipe.
void Quick::swipe(const DisplayObjectPtr& target, Callback callback, int fingers, int direction, bool removeOnComplete) {
    if (!target) return;
    if (hintsSetting()) Hints::addObjHint(target);
    auto rec = std::make_shared<SwipeRecord>();
    rec->gesture = platform::input::SwipeGesture::create(target, fingers, direction);
    rec->target = target.get();
    rec->callback = std::move(callback);
    rec->removeOnComplete = removeOnComplete;
    std::weak_ptr<SwipeRecord> weak = rec;
    rec->gesture->onRecognized = [weak](platform::input::Gesture&) {
        auto r = weak.lock();
        if (!r) return;
        // The callback runs before a one-shot is removed, the reverse of `click` and `tap`, so
        // `swipeCount` still includes it at this point.
        if (auto cb = r->callback) cb();
        if (r->removeOnComplete) {
            r->gesture->dispose();
            auto& v = state().swipes;
            v.erase(std::remove(v.begin(), v.end(), r), v.end());
        }
    };
    state().swipes.push_back(rec);
}

void Quick::removeSwipe(const DisplayObject* target) {
    auto& v = state().swipes;
    // Gestures are disposed in a first pass, while their records are still intact; the second pass
    // then erases the records.
    for (auto& r : v)
        if (r->target == target) r->gesture->dispose();
    v.erase(std::remove_if(v.begin(), v.end(), [target](const auto& r) { return r->target == target; }), v.end());
}

// ---- timer calls

Quick::CallHandle Quick::call(double delayInSeconds, Callback callback, int32_t repeat,
                              platform::core::Owner owner) {
    auto rec = std::make_shared<PendingCall>();
    rec->delay = delayInSeconds;
    rec->plain = std::move(callback);
    rec->repeat = repeat;
    rec->owner = std::move(owner);
    return startCall(rec);
}

Quick::CallHandle Quick::call(double delayInSeconds, ParamCallback callback, int32_t repeat, Params params,
                              platform::core::Owner owner) {
    auto rec = std::make_shared<PendingCall>();
    rec->delay = delayInSeconds;
    rec->withParams = std::move(callback);
    rec->repeat = repeat;
    rec->owner = std::move(owner);
    rec->params = std::move(params);
    return startCall(rec);
}

// Handles start at 1 and are not reused, so 0 or the handle of a finished call cancels nothing.
void Quick::removeCall(CallHandle call) {
    cancelCalls([&](const PendingCall& c) { return c.id == call; });
}

// Delays are compared exactly, so pass the same value as to `call`: 0.1 + 0.2 does not match 0.3.
// Every matching call is cancelled, and a lambda matches none.
void Quick::removeCall(double delayInSeconds, const Callback& callback, int32_t repeat) {
    cancelCalls([&](const PendingCall& c) {
        return c.plain && c.delay == delayInSeconds && c.repeat == repeat && sameFunction(c.plain, callback);
    });
}

void Quick::removeCall(double delayInSeconds, const ParamCallback& callback, int32_t repeat, const Params& params) {
    cancelCalls([&](const PendingCall& c) {
        // Parameter lists match when they have equal length and equal values in the same order.
        return c.withParams && c.delay == delayInSeconds && c.repeat == repeat && c.params == params &&
               sameFunction(c.withParams, callback);
    });
}

void Quick::removeAllCalls() {
    // The records move to a local list that keeps them alive while their timers stop. A moved-from
    // vector has no promised content, hence the clear that follows.
    auto all = std::move(state().calls);
    state().calls.clear();
    for (auto& r : all) r->timer->stop();
}

// The first attempt runs at once, inside this call. With `repetitions` 3 and no success, attempts
// come at about 0, 2, 4 and 6 seconds, and `onFailure` runs straight after the fourth.
void Quick::retry(std::function<Value()> callback, Value expectedValue, Callback onFailure, int32_t repetitions) {
    if (!callback) return;
    if (callback() == expectedValue) return;
    if (repetitions > 0) {
        // The handle of this call is not passed on, so a running retry is stopped through
        // `removeAllCalls` or `reset`.
        call(2, [callback, expectedValue, onFailure, repetitions] {
            retry(callback, expectedValue, onFailure, repetitions - 1);
        });
    } else if (onFailure) {
        onFailure();
    }
}

// ---- display utilities

void Quick::pivot(const DisplayObjectPtr& target, double percentX, double percentY, bool maintainPosition) {
    if (!target) return;
    double px = target->width() * percentX;
    double py = target->height() * percentY;
    if (dravik::base::Application::settings().displayListMode) {
        // Native objects have no pivot: the transform becomes a pure shift.
        target->setPivotX(0);
        target->setPivotY(0);
        target->setScale(1);
        target->setRotation(0);
        // The former position is replaced and `maintainPosition` plays no part here: an unscaled
        // 200 by 100 object with fractions 0.5 and 0.5 goes to -100, -50, which puts its centre on
        // the parent's origin.
        target->setPosition(-px, -py);
        return;
    }
    // An unscaled 200 by 100 target with fractions 0.5 and 0.5 gets the pivot 100, 50. With
    // `maintainPosition`, one at x 10 moves to x 110, so the picture stays where it was.
    target->setPivotX(px);
    target->setPivotY(py);
    if (maintainPosition) {
        target->setX(target->x() + px);
        target->setY(target->y() + py);
    }
}

void Quick::pivotAll(const std::vector<DisplayObjectPtr>& targets, double percentX, double percentY,
                     bool adjustPosition) {
    for (auto& t : targets) pivot(t, percentX, percentY, adjustPosition);
}

int32_t Quick::index(const DisplayObjectPtr& target, double idx) {
    if (!target) return -1;
    auto* parent = target->parent();
    // This test must precede the cast below, because converting NaN to an integer is undefined. An
    // object without a parent reads as -1.
    if (std::isnan(idx)) return parent ? parent->getChildIndex(target.get()) : -1;
    // The fraction is cut off, so 2.9 becomes 2. Without a parent nothing moves, yet the number is
    // still returned.
    int32_t i = static_cast<int32_t>(idx);
    if (parent) parent->setChildIndex(target.get(), i);
    return i;
}

int32_t Quick::index(const std::vector<DisplayObjectPtr>& targets, double idx) {
    if (std::isnan(idx)) throw std::invalid_argument("You must specify an index if passing an Array to Quick.index");
    int32_t i = static_cast<int32_t>(idx);
    // Each element goes to the same place and pushes the earlier ones along, so the list A, B, C
    // with index 0 ends up in the order C, B, A.
    for (auto& t : targets)
        if (t && t->parent()) t->parent()->setChildIndex(t.get(), i);
    return i;
}

void Quick::show(const std::vector<DisplayObjectPtr>& elements) {
    for (auto& e : elements)
        if (e) e->setVisible(true);
}

void Quick::hide(const std::vector<DisplayObjectPtr>& elements) {
    for (auto& e : elements)
        if (e) e->setVisible(false);
}

void Quick::scale(const DisplayObjectPtr& target, int32_t width, int32_t height) {
    if (!target) return;
    // Both sizes are read before either scale is set, since changing one scale can alter both
    // measured sizes of a rotated target.
    double w = target->width(), h = target->height();
    if (w != 0) target->setScaleX(width / w);
    if (h != 0) target->setScaleY(height / h);
}

void Quick::checkToggle(const std::vector<std::shared_ptr<platform::ui::CheckBox>>& checkboxes) {
    // Weak pointers keep a box from holding itself alive through its own listener. Null entries
    // stay in the list, so `i` names the same box in both vectors.
    std::vector<std::weak_ptr<platform::ui::CheckBox>> boxes(checkboxes.begin(), checkboxes.end());
    for (size_t i = 0; i < checkboxes.size(); ++i) {
        if (!checkboxes[i]) continue;
        checkboxes[i]->addEventListener(Event::CHANGE, [boxes, i](Event&) {
            auto me = boxes[i].lock();
            // Ends the chain: a box deselected by the loop below may signal a change too, but it
            // is no longer selected and returns here. It also means that all boxes may be off.
            if (!me || !me->isSelected()) return;
            for (size_t j = 0; j < boxes.size(); ++j)
                if (j != i)
                    if (auto other = boxes[j].lock()) other->setSelected(false);
        });
    }
}

void Quick::removeEvent(Event& from, int listener) {
    auto* target = from.currentTarget();
    if (!target) return;
    target->removeEventListener(from.type(), listener ? listener : from.currentListener());
}

void Quick::letterBox(const DisplayObjectPtr& target) {
    auto stage = engineStage();
    if (!target || !stage) return;
    double w = target->width(), h = target->height();
    if (w <= 0 || h <= 0) return;
    // Fits the width first and falls back to the height when the result is too tall. For 400 by
    // 300 on a 1000 by 600 stage, 2.5 would give a height of 750, so the scale becomes 2 and the
    // size 800 by 600. The position is not changed.
    double s = stage->stageWidth() / w;
    if (h * s > stage->stageHeight()) s = stage->stageHeight() / h;
    target->setScaleX(s);
    target->setScaleY(s);
}

platform::display::Rectangle Quick::letterBox(platform::display::Rectangle target) {
    auto stage = engineStage();
    // Without a stage, or with an empty rectangle that would divide by zero, the input comes back
    // unchanged. Otherwise x and y are kept and only the size is multiplied.
    if (!stage || target.width <= 0 || target.height <= 0) return target;
    double s = stage->stageWidth() / target.width;
    if (target.height * s > stage->stageHeight()) s = stage->stageHeight() / target.height;
    target.width *= s;
    target.height *= s;
    return target;
}

platform::display::SpritePtr Quick::clip(const DisplayObjectPtr& image, double x, double y, double width,
                                         double height) {
    auto holder = platform::display::Sprite::create();
    // Without an engine stage the holder is still built and returned, just attached to nothing.
    if (auto stage = engineStage()) stage->addChild(holder);
    if (image) holder->addChild(image);
    holder->setClipRect(platform::display::Rectangle{x, y, width, height});
    return holder;
}

void Quick::killTweens(const std::shared_ptr<platform::display::DisplayObjectContainer>& target) {
    if (!target) return;
    // Works on a copy of the child list, so a change of children during the loop cannot disturb
    // it. Tweens of the container itself and of deeper descendants are left running.
    auto children = target->children();
    for (auto& c : children) platform::animation::Juggler::main().removeTweens(c.get());
}

void Quick::clipButtons(const std::vector<platform::display::MovieClipPtr>& clips) {
    for (auto& clip : clips) {
        if (!clip) continue;
        clip->gotoAndStop(1);
        // The removal handler needs both handles, but its own is known only after it has been
        // added. The shared pair lets it read them later.
        auto handles = std::make_shared<std::pair<int, int>>(0, 0);
        platform::display::MovieClip* self = clip.get(); // own listeners: they die with the clip
        handles->first = clip->addEventListener(Event::TOUCH, [self](Event& e) {
            auto* te = dynamic_cast<TouchEvent*>(&e);
            if (!te) return;
            const auto* t = te->getTouch(self);
            if (!t) {
                self->gotoAndStop(1); // the pointer has left the clip
                return;
            }
            // Other phases leave the frame alone, so a pressed clip stays on frame 3 while the
            // finger moves.
            if (t->phase == TouchPhase::Hover) self->gotoAndStop(2);
            else if (t->phase == TouchPhase::Began) self->gotoAndStop(3);
            else if (t->phase == TouchPhase::Ended) self->gotoAndStop(1);
        });
        handles->second = clip->addEventListener(Event::REMOVED_FROM_STAGE, [self, handles](Event&) {
            // Once off the stage, the clip no longer acts as a button; putting it back needs a new
            // `clipButtons` call.
            self->removeEventListener(Event::TOUCH, handles->first);
            self->removeEventListener(Event::REMOVED_FROM_STAGE, handles->second);
        });
    }
}

// ---- keys and focus

void Quick::addKeyCallback(int32_t keyCode, Callback callback, int32_t repeat) {
    // Must come before the callback is moved into the new record, because the comparison needs it
    // intact. A lambda matches nothing, so adding it again gives a second handler.
    removeKeyCallback(keyCode, callback, repeat);
    auto rec = std::make_shared<KeyRecord>();
    rec->keyCode = keyCode;
    rec->callback = std::move(callback);
    rec->repeat = repeat;
    std::weak_ptr<KeyRecord> weak = rec;
    rec->handle = NativeStage::get().addEventListener(Event::KEY_DOWN, [weak](Event& e) {
        auto r = weak.lock();
        auto* ke = dynamic_cast<platform::input::KeyboardEvent*>(&e);
        if (!r || !ke) return;
        if (r->keyCode != -1 && ke->keyCode() != r->keyCode) return;
        // A matching press is always marked as handled, even the one that only removes the
        // handler.
        e.preventDefault();
        auto cb = r->callback;
        // With `repeat` 0 the first press runs the callback and the second only removes the
        // handler; with 2, three presses run it and the fourth removes it.
        if (r->repeat == -1) {
            if (cb) cb();
        } else if (r->presses < r->repeat + 1) {
            ++r->presses;
            if (cb) cb();
        } else {
            dropKey(r);
        }
    });
    state().keys.push_back(rec);
}

void Quick::removeKeyCallback(int32_t keyCode, const Callback& callback, int32_t repeat) {
    // Loops over a copy, since `dropKey` erases from the live list.
    auto v = state().keys;
    for (auto& r : v)
        if (r->keyCode == keyCode && r->repeat == repeat && sameFunction(r->callback, callback)) dropKey(r);
}

void Quick::removeAllKeyCallbacks() {
    auto v = state().keys;
    for (auto& r : v) dropKey(r);
}

void Quick::focus(const std::shared_ptr<platform::ui::Control>& control) {
    // With a focus manager, a null `control` leaves nothing focused; without one, null changes
    // nothing.
    if (auto m = focusManager()) {
        m->setFocus(nullptr);
        m->setFocus(control);
        return;
    }
    // Without focus management the control takes the focus itself.
    if (!control) return;
    control->clearFocus();
    control->setFocus();
}

void Quick::focusInputGroup(const std::vector<std::shared_ptr<platform::ui::TextInput>>& inputs, Callback onEnter,
                            bool removeOnEnter) {
    // There is one ring at a time, so the listeners of the previous one come off before new ones
    // go on.
    disposeFocusGroup();
    auto ring = std::make_shared<Ring>();
    ring->onEnter = std::move(onEnter);
    ring->removeOnEnter = removeOnEnter;
    std::weak_ptr<Ring> weakRing = ring;
    for (size_t i = 0; i < inputs.size(); ++i) {
        RingInput ri;
        // A null input still takes a slot, which keeps the captured `i` in step with the ring's
        // list.
        ri.input = inputs[i];
        if (auto& in = inputs[i]) {
            // Follows focus gained by other means as well, such as a click, so that Tab goes on
            // from the input in use.
            ri.focusHandle = in->addEventListener(platform::ui::Control::FOCUS_IN, [weakRing, i](Event&) {
                if (auto r = weakRing.lock()) r->index = static_cast<int32_t>(i);
            });
            if (ring->onEnter)
                ri.enterHandle = in->addEventListener(platform::ui::TextInput::ENTER, [weakRing](Event&) {
                    auto r = weakRing.lock();
                    if (!r) return;
                    auto cb = r->onEnter;
                    bool remove = r->removeOnEnter;
                    if (cb) cb();
                    // The callback may already have ended this ring or started another; the
                    // comparison keeps the new ring from being disposed in its place.
                    if (remove && state().ring == r) disposeFocusGroup();
                });
        }
        ring->inputs.push_back(ri);
    }
    ring->tabHandle = NativeStage::get().addEventListener(Event::KEY_UP, [weakRing](Event& e) {
        auto r = weakRing.lock();
        auto* ke = dynamic_cast<platform::input::KeyboardEvent*>(&e);
        if (!r || !ke || ke->keyCode() != platform::input::KeyboardEvent::TAB) return;
        e.preventDefault();
        // An empty ring would otherwise reach for element 0 of an empty list.
        if (r->inputs.empty()) return;
        // With three inputs, index 1 goes to 2 and 2 wraps to 0. If the input there no longer
        // exists, the index still advances and the focus stays put until the next Tab.
        r->index = r->index + 1 >= static_cast<int32_t>(r->inputs.size()) ? 0 : r->index + 1;
        if (auto in = r->inputs[size_t(r->index)].input.lock()) focus(in);
    });
    state().ring = ring;
}

void Quick::disposeFocusGroup() {
    // The shared state is emptied first, so `hasFocusGroup` is already false while the listeners
    // come off. Calling this without a ring does nothing.
    auto ring = std::move(state().ring);
    state().ring.reset();
    if (!ring) return;
    NativeStage::get().removeEventListener(Event::KEY_UP, ring->tabHandle);
    for (auto& ri : ring->inputs)
        if (auto in = ri.input.lock()) {
            if (ri.focusHandle) in->removeEventListener(platform::ui::Control::FOCUS_IN, ri.focusHandle);
            if (ri.enterHandle) in->removeEventListener(platform::ui::TextInput::ENTER, ri.enterHandle);
        }
}

// ---- small values

int32_t Quick::combineColors(const std::string& a, const std::string& b, bool additive) {
    // Only the bare six digits are accepted; a leading # or 0x gives 0, which cannot be told from
    // black.
    if (a.size() != 6 || b.size() != 6) return 0;
    int32_t result = 0;
    for (int ch = 0; ch < 3; ++ch) {
        int ha = hexValue(a[size_t(ch * 2)]), la = hexValue(a[size_t(ch * 2 + 1)]);
        int hb = hexValue(b[size_t(ch * 2)]), lb = hexValue(b[size_t(ch * 2 + 1)]);
        if (ha < 0 || la < 0 || hb < 0 || lb < 0) return 0; // not a colour
        int va = ha * 16 + la, vb = hb * 16 + lb;
        // Clamping before the shift keeps one channel from spilling into the next: 102030 plus
        // 0000FF gives 48 + 255 = 303 for blue, cut to 255, hence 1020FF. Subtracting gives
        // 102000.
        int v = std::clamp(additive ? va + vb : va - vb, 0, 255);
        result = (result << 8) | v;
    }
    return result;
}

double Quick::roundTo(double num, double decimals) {
    // Two decimals give 100, so 3.14159 becomes 314.159, then 314 and finally 3.14. With no
    // decimals 2.5 gives 3 and -2.5 gives -2.
    double m = std::trunc(std::pow(10.0, decimals));
    // Fewer than no decimals cut m to 0: round to whole numbers then.
    if (!(m >= 1)) m = 1;
    return std::floor(num * m + 0.5) / m;
}

std::string Quick::replaceAll(const std::string& data, const std::string& identifier, const std::string& value) {
    // An empty search text would be found at every position without moving on, and the loop below
    // would not end.
    if (identifier.empty()) return data;
    std::string out;
    size_t pos = 0;
    for (;;) {
        // The search runs over the source and never over inserted text, so replacing a with aa in
        // aba gives aabaa and stops. Matches do not overlap: aa replaced by b turns aaa into ba.
        size_t at = data.find(identifier, pos);
        if (at == std::string::npos) break;
        out.append(data, pos, at - pos);
        out += value;
        pos = at + identifier.size();
    }
    out.append(data, pos, std::string::npos);
    return out;
}

// ---- state

size_t Quick::clickCount() { return state().clicks.size(); }
bool Quick::hasClick(const DisplayObject* target) { return findClick(target) != nullptr; }
size_t Quick::tapCount() { return state().taps.size(); }
size_t Quick::swipeCount() { return state().swipes.size(); }
size_t Quick::pendingCallCount() { return state().calls.size(); }
size_t Quick::keyCallbackCount() { return state().keys.size(); }
bool Quick::hasFocusGroup() { return state().ring != nullptr; }
// Returns -1 without a ring, which no real index can be.
int32_t Quick::focusGroupIndex() { return state().ring ? state().ring->index : -1; }

// Clears what `state()` holds. Listeners added by `checkToggle` and `clipButtons` are not recorded
// there and stay on their objects.
void Quick::reset() {
    disposeFocusGroup();
    removeAllKeyCallbacks();
    removeAllCalls();
    // Copies are walked here and for the taps, because the drop functions erase from the live
    // lists.
    auto clicks = state().clicks;
    for (auto& r : clicks) dropClick(r);
    auto taps = state().taps;
    for (auto& r : taps) dropTap(r);
    for (auto& r : state().swipes) r->gesture->dispose();
    state().swipes.clear();
}

} // namespace dravik::tools
