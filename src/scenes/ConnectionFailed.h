#pragma once

namespace scenes {

// What a screen says when a request of the player's never got an answer from the service.
inline constexpr const char* CONNECTION_FAILED_TEXT = "Could not connect to the server.";

} // namespace scenes
