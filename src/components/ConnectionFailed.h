#pragma once
#include <functional>
#include <memory>

namespace components {

class CustomError;

// What a screen or widget says when a request of the player's never got an answer from the
// service.
inline constexpr const char* CONNECTION_FAILED_TEXT = "Could not connect to the server.";

// Shows the text through `box`, or the message box built last when `box` is null; `onClose`
// becomes its close callback. Without any box nothing is shown.
void showConnectionFailed(const std::shared_ptr<CustomError>& box = nullptr, std::function<void()> onClose = nullptr);

} // namespace components
