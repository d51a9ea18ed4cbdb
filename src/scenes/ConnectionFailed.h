#pragma once
#include "components/ConnectionFailed.h"

namespace scenes {

// What a screen says when a request of the player's never got an answer from the service.
inline constexpr const char* CONNECTION_FAILED_TEXT = components::CONNECTION_FAILED_TEXT;

} // namespace scenes
