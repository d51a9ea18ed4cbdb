/*
 * Schedules the staggered growth of a list of bars, tied to the life of the results screen.
 */
#include "scenes/match/BarTimers.h"
#include "controls/CategoryPerformanceBar.h"
#include "dravik/tools/Quick.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/Results.h"

namespace scenes::match {

void BarTimers::grow(const std::weak_ptr<Results>& screen, const std::vector<platform::display::DisplayObjectPtr>& bars,
                     double first, double step, bool enemy) {
    for (size_t n = 0; n < bars.size(); ++n) {
        // An entry of another kind casts to null, and its timer then does nothing.
        std::weak_ptr<controls::CategoryPerformanceBar> bar =
            std::dynamic_pointer_cast<controls::CategoryPerformanceBar>(bars[n]);
        // Owned by the screen; the bar is another object, which may be gone.
        auto run = [bar, enemy] {
            auto b = bar.lock();
            if (!b) return;
            if (enemy) b->animateEnemy();
            else b->animate();
        };
        const auto owner = CurrentScreen::owner(screen);
        // With `first` 0 and `step` 0.2, bar 0 grows within this call, bar 1 after 0.2 s and bar 2
        // after 0.4 s.
        if (first + step * double(n) <= 0) owner.bind(run)();
        else dravik::tools::Quick::call(first + step * double(n), run, 0, owner);
    }
}

} // namespace scenes::match
