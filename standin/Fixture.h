#pragma once
#include "standin/State.h"
#include <string>

namespace standin {

// Reads a fixture (JSON: settings, app variables, levels, store items, achievements, events,
// players, friendships, notifications, advertisements and questions) into a fresh state.
// Throws std::exception with the reason when the text is not a usable fixture.
State readFixture(const std::string& json);

} // namespace standin
