/*
 * Ranks a score by counting the higher ones, so the scores may come in any order.
 */
#include "scenes/match/Places.h"
#include <algorithm>

namespace scenes::match {

int32_t Places::of(const std::vector<int32_t>& scores, int32_t score) {
    // An empty list therefore gives place 1 for whatever score is asked.
    if (std::find(scores.begin(), scores.end(), score) == scores.end()) return int32_t(scores.size()) + 1;
    return 1 + int32_t(std::count_if(scores.begin(), scores.end(), [score](int32_t s) { return s > score; }));
}

std::string Places::suffix(int32_t place) {
    switch (place) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

std::string Places::text(int32_t place) { return std::to_string(place) + suffix(place); }

} // namespace scenes::match
