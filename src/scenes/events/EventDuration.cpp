/*
 * Supplies the start and end dates of an event as plain calendar fields. `now` reads the
 * replaceable clock or the device's, and `end` adds a duration to such a date without consulting a
 * time zone.
 */
#include "scenes/events/EventDuration.h"
#include <chrono>
#include <ctime>

namespace scenes::events {

EventDuration::State& EventDuration::state() {
    static State s;
    return s;
}

void EventDuration::reset() { state() = {}; }

EventDuration::Date EventDuration::now() {
    if (state().clock) return state().clock();
    using namespace std::chrono;
    const auto t = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    const int ms = int(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    // `tm` counts years from 1900 and months from 0, while `Date` holds the full year and months
    // from 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

EventDuration::Date EventDuration::end(const Date& start, int months, int days, int hours, int minutes) {
    using namespace std::chrono;
    // Pure calendar arithmetic on local fields: no time zone, so no daylight-saving shift.
    year_month ym = year{start.year} / month{unsigned(start.month)};
    ym += std::chrono::months{months};
    const local_days firstOfMonth{ym / 1};
    // Counting from the first of the month lets long days spill over. 31 January 2023 23:50 plus
    // one month and 15 minutes is 1 February + 30 days = 3 March, then 4 March 00:05.
    const auto t = firstOfMonth + std::chrono::days{start.day - 1 + days} + std::chrono::hours{start.hour + hours} +
                   std::chrono::minutes{start.minute + minutes};
    const local_days day = floor<std::chrono::days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::minutes> clockTime{duration_cast<std::chrono::minutes>(t - day)};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(clockTime.hours().count()),
            int(clockTime.minutes().count()), start.second, start.ms};
}

} // namespace scenes::events
