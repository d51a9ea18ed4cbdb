#pragma once
#include "platform/core/Owner.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {
class CheckBox;
class Control;
class FocusManager;
class TextInput;
} // namespace platform::ui

namespace dravik::tools {

// Small chores of an interactive scene, as static operations with process-wide state: taps on
// any display object, calls later or repeatedly on the runtime's own timer (which a change of
// screen does not stop), pivots, child order, showing and hiding, radio groups of check boxes,
// gesture taps and swipes, key handlers, a Tab-key focus ring, and a few value helpers.
class Quick {
public:
    using DisplayObjectPtr = platform::display::DisplayObjectPtr;
    using Callback = std::function<void()>;
    using Params = std::vector<platform::core::Value>;
    using ParamCallback = std::function<void(const Params&)>;

    // ---- taps, gestures, swipes

    // Makes `target` react to a tap: `callback` runs when a touch ends inside the target's
    // bounds in stage coordinates (left and top edges inside, right and bottom outside). A
    // one-shot registration is dropped just before its callback runs. A target answers to its
    // first registration only; every touch event that reaches a registered target stops there.
    // Leaving the stage drops the registration. The registration holds target and callback.
    static void click(const DisplayObjectPtr& target, Callback callback, bool removeOnComplete = true);
    static void removeClick(const platform::display::DisplayObject* target);
    static void removeClick(const DisplayObjectPtr& target) { removeClick(target.get()); }
    // A gesture-recognised tap of `numTaps` taps; the target is made touchable.
    static void tap(const DisplayObjectPtr& target, Callback callback, int numTaps = 1, bool removeOnComplete = true);
    static void removeTap(const platform::display::DisplayObject* target);
    static void removeTap(const DisplayObjectPtr& target) { removeTap(target.get()); }
    // A swipe of `fingers` fingers; `direction` is a bit set (1 right, 2 left, 4 up, 8 down, 0
    // any). A lasting swipe (the default) fires on every swipe for the rest of the run.
    static void swipe(const DisplayObjectPtr& target, Callback callback, int fingers = 1, int direction = 0,
                      bool removeOnComplete = false);
    // Drops every swipe registered on `target` and stops its recognisers; nothing happens when
    // it has none. A screen that registers lasting swipes drops them this way when it is left.
    static void removeSwipe(const platform::display::DisplayObject* target);
    static void removeSwipe(const DisplayObjectPtr& target) { removeSwipe(target.get()); }

    // ---- timer calls

    // Identifies one pending call (never 0).
    using CallHandle = uint64_t;
    // Calls `callback` `delayInSeconds` after this call (never inside it, also for 0), on the
    // runtime timer: `repeat` -1 calls once every period for ever, any other value of 1 or less
    // once, n > 1 n times. Calls never replace one another. The pending call holds the callback.
    // Returns the call's handle, for `removeCall`. A call that names an `owner` is dropped (and
    // its repetitions with it) once the owner is gone or no longer current when it comes due;
    // the owner is kept alive while the callback runs.
    static CallHandle call(double delayInSeconds, Callback callback, int32_t repeat = 0,
                           platform::core::Owner owner = {});
    // The same, the callback receiving `params`.
    static CallHandle call(double delayInSeconds, ParamCallback callback, int32_t repeat, Params params,
                           platform::core::Owner owner = {});
    // Cancels that one call, when it is still pending.
    static void removeCall(CallHandle call);
    // Cancels the pending calls made with the same arguments. A callback is the same only when
    // both wrap the same plain function: two callables of one type (one lambda expression with
    // other captures) are different calls, to be cancelled by their handles.
    static void removeCall(double delayInSeconds, const Callback& callback, int32_t repeat = 0);
    static void removeCall(double delayInSeconds, const ParamCallback& callback, int32_t repeat, const Params& params);
    // Cancels every pending call: no callback of a call made before runs afterwards.
    static void removeAllCalls();
    // Calls `callback`; while its result differs from `expectedValue`, tries again 2 s later,
    // `repetitions` more times at most, then calls `onFailure` when given.
    static void retry(std::function<platform::core::Value()> callback, platform::core::Value expectedValue,
                      Callback onFailure = nullptr, int32_t repetitions = 3);

    // ---- display utilities

    // Pivot at a fraction of the target's size in its parent; with `maintainPosition` the
    // position moves by the same amount.
    static void pivot(const DisplayObjectPtr& target, double percentX, double percentY, bool maintainPosition = false);
    static void pivotAll(const std::vector<DisplayObjectPtr>& targets, double percentX, double percentY,
                         bool adjustPosition = false);
    // Reads (index NaN) or sets the position in the parent's child order. A list moves each
    // element to `index` in turn; a list without an index throws std::invalid_argument.
    static int32_t index(const DisplayObjectPtr& target, double index = NAN);
    static int32_t index(const std::vector<DisplayObjectPtr>& targets, double index = NAN);
    static void show(const std::vector<DisplayObjectPtr>& elements);
    static void hide(const std::vector<DisplayObjectPtr>& elements);
    // scaleX = width / the current (scaled) width, scaleY likewise. A target of no width (or no
    // height) keeps that scale.
    static void scale(const DisplayObjectPtr& target, int32_t width, int32_t height);
    // Selecting one box deselects the others of the list.
    static void checkToggle(const std::vector<std::shared_ptr<platform::ui::CheckBox>>& checkboxes);
    // Removes the handler of `from`'s type from its current target: `listener`, or the one now
    // handling it when 0.
    static void removeEvent(platform::display::Event& from, int listener = 0);
    // Scales the target to fit the engine stage (keeping its proportions); a rectangle gets its
    // size multiplied instead, and is returned.
    static void letterBox(const DisplayObjectPtr& target);
    static platform::display::Rectangle letterBox(platform::display::Rectangle target);
    // Puts a new container on top of the engine stage, moves the image into it and clips the
    // container to the rectangle.
    static platform::display::SpritePtr clip(const DisplayObjectPtr& image, double x, double y, double width,
                                             double height);
    // Stops every tween of each child of the container.
    static void killTweens(const std::shared_ptr<platform::display::DisplayObjectContainer>& target);
    // Makes each clip act as a button: frame 1 idle, 2 hover, 3 pressed.
    static void clipButtons(const std::vector<platform::display::MovieClipPtr>& clips);
    static void reveal(const DisplayObjectPtr& target, const std::string& direction) {}

    // ---- keys and focus

    // A key-down handler on the native stage for `keyCode` (-1: any key). With `repeat` -1 it
    // runs on every press; otherwise on the first `repeat` + 1 presses, and the next press
    // removes it. The same callback (the same plain function) for the same key and repeat
    // replaces the earlier one.
    static void addKeyCallback(int32_t keyCode, Callback callback, int32_t repeat = 0);
    static void removeKeyCallback(int32_t keyCode, const Callback& callback, int32_t repeat = 0);
    static void removeAllKeyCallbacks();
    // Sets the focus to nothing and then to `control`, so a change is always signalled.
    static void focus(const std::shared_ptr<platform::ui::Control>& control);
    // The focus ring: Tab (on key-up) moves the focus to the next input, wrapping round; with
    // `onEnter`, Enter in any input runs it (and then, with `removeOnEnter`, ends the ring).
    static void focusInputGroup(const std::vector<std::shared_ptr<platform::ui::TextInput>>& inputs,
                                Callback onEnter = nullptr, bool removeOnEnter = true);
    static void disposeFocusGroup();

    // ---- small values

    // Adds (or subtracts) two colours written as six hex digits, channel by channel, clamped.
    static int32_t combineColors(const std::string& a, const std::string& b, bool additive = true);
    // Rounds to `decimals` places, an exact half up (towards positive infinity).
    static double roundTo(double num, double decimals);
    static std::string replaceAll(const std::string& data, const std::string& identifier, const std::string& value);

    // ---- state, for tests and tools
    static size_t clickCount();
    static bool hasClick(const platform::display::DisplayObject* target);
    static size_t tapCount();
    static size_t swipeCount();
    static size_t pendingCallCount();
    static size_t keyCallbackCount();
    static bool hasFocusGroup();
    static int32_t focusGroupIndex();

    // Settings the utilities read from the application shell.
    static bool hintsSetting();
    static platform::display::StagePtr engineStage();
    static std::shared_ptr<platform::ui::FocusManager> focusManager();

    // Forgets every registration, pending call, key handler and the focus ring.
    static void reset();
};

} // namespace dravik::tools
