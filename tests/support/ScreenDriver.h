#pragma once
// More for tests that drive booted screens (ScreenBoot.h has the taps and time): a plain
// neighbour screen, a swipe, and the current screen's message box.
#include "support/PlainScreen.h"
#include "support/ScreenBoot.h"
#include "platform/display/DisplayObject.h"
#include <memory>
#include <string>

namespace components {
class CustomError;
}

namespace testsupport {

// One finger moved quickly across the stage from `fromX` to `toX` at the height `y`.
void swipe(double fromX, double toX, double y);
// The current screen's message box, else the one built last.
std::shared_ptr<components::CustomError> messageBox();
// The text of that box (also once it has closed).
std::string messageText();
bool messageShowing();
// Closes the box that is showing and lets its closing animation end.
void closeMessage();

} // namespace testsupport
