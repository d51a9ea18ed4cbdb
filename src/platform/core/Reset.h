#pragma once
#include <functional>

namespace platform::core {

// Process-wide state registers a function that puts it back to its initial state.
// `Reset::all()` runs them (newest first), for tests that boot the application twice.
class Reset {
public:
    static bool add(std::function<void()> fn);
    static void all();
};

} // namespace platform::core
