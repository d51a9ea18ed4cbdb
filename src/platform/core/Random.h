#pragma once
#include <cstdint>

namespace platform::core {

// The process's one source of chance (answer order, transitions, advertisements). It starts from
// the system's entropy; a headless run seeds it with a fixed number, so that the same script
// plays the same match every time.
class Random {
public:
    // A uniform number in [0, 1).
    static double uniform();
    // Restarts the sequence from `seed`.
    static void seed(uint64_t seed);
};

} // namespace platform::core
