#pragma once
#include "platform/display/DisplayObject.h"
#include <memory>
#include <vector>

namespace scenes {
class Results;
}

namespace scenes::match {

// Grows the category bars of the results one after another on framework timers, each only while
// its results screen is still current.
class BarTimers {
public:
    // Bar n grows `first` + n x `step` seconds from now: the player's part, or with `enemy` the
    // top opponent's part.
    static void grow(const std::weak_ptr<Results>& screen, const std::vector<platform::display::DisplayObjectPtr>& bars,
                     double first, double step, bool enemy = false);
};

} // namespace scenes::match
