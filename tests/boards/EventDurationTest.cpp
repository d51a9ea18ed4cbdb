/*
 * Checks how an event's end is computed from its start and a duration in months, days, hours and
 * minutes.
 */
#include "scenes/events/EventDuration.h"
#include <gtest/gtest.h>
#include <string>

using scenes::events::EventDuration;
using Date = EventDuration::Date;

namespace {

std::string text(const Date& d) {
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute, d.second,
                  d.ms);
    return b;
}

// Days that do not fit are carried on, not cut to the month's end. 31 January 2027 plus a month is
// 31 February, three days past the 28th, hence 3 March; the leap year 2028 gives 2 March. Minutes
// can carry as far as the year.
TEST(EventDuration, FieldsAreAddedAndCarriedAsACalendarDoes) {
    struct Case {
        Date start;
        int months, days, hours, minutes;
        const char* end;
    } cases[] = {
        {{2027, 1, 31, 9, 15, 7, 45}, 1, 0, 0, 0, "2027-03-03 09:15:07.045"},
        {{2028, 1, 31, 9, 15, 7, 45}, 1, 0, 0, 0, "2028-03-02 09:15:07.045"},
        {{2027, 3, 31, 12, 0, 0, 0}, 1, 0, 0, 0, "2027-05-01 12:00:00.000"},
        {{2027, 6, 10, 12, 0, 0, 0}, 0, 0, 0, 1, "2027-06-10 12:01:00.000"},
        {{2027, 12, 31, 23, 30, 59, 999}, 0, 0, 0, 45, "2028-01-01 00:15:59.999"},
        {{2027, 2, 27, 20, 0, 0, 0}, 0, 1, 5, 0, "2027-03-01 01:00:00.000"},
        {{2027, 11, 15, 8, 0, 0, 0}, 99, 99, 99, 99, "2036-05-28 12:39:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(EventDuration::end(c.start, c.months, c.days, c.hours, c.minutes)), c.end) << text(c.start);
}

} // namespace
