#pragma once
#include "architecture/game/ZVEvent.h"
#include <functional>

namespace scenes::events {

// The dates of a new event: it starts now (device local time) and ends after the chosen months,
// days, hours and minutes, added field by field as a calendar does.
class EventDuration {
public:
    using Date = architecture::game::ZVEvent::Date;

    // Now, in local time; tests put a fixed date in `clock`.
    static Date now();
    struct State {
        std::function<Date()> clock;
    };
    static State& state();

    // `start` with the months added to its month, the days to its day, the hours to its hour and
    // the minutes to its minute; a field that overflows carries into the next larger one (31
    // March plus one month is 1 May). Seconds and milliseconds are kept.
    static Date end(const Date& start, int months, int days, int hours, int minutes);

    static void reset();
};

} // namespace scenes::events
