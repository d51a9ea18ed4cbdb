#pragma once
// What tests that drive whole screens share once the screens are booted (ScreenBoot.h): a plain
// neighbour screen, frames and virtual time, taps and swipes in stage units, the current screen's
// name and its message box.
#include "dravik/scene/GpuScene.h"
#include "platform/display/DisplayObject.h"
#include <memory>
#include <string>

namespace components {
class CustomError;
}

namespace testsupport {

// A screen of one colour with its class name in the middle, standing in for a neighbour of the
// screen under test.
class PlainScreen : public dravik::scene::GpuScene {
public:
    void init() override;
};

void frames(int n);
void advance(double seconds);
void tap(double stageX, double stageY);
// A tap on the middle of the object's bounds on the stage.
void tapOn(const platform::display::DisplayObjectPtr& o);
// One finger moved quickly across the stage from `fromX` to `toX` at the height `y`.
void swipe(double fromX, double toX, double y);
// The class name of the current screen, or the empty text.
std::string currentScreen();
// The current screen's message box, else the one built last.
std::shared_ptr<components::CustomError> messageBox();
// The text of that box (also once it has closed).
std::string messageText();
bool messageShowing();
// Closes the box that is showing and lets its closing animation end.
void closeMessage();
// Whether the sound `id` was started since the statics were last reset.
bool played(const std::string& id);

} // namespace testsupport
