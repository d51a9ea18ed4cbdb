#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace scenes::match {

// Places of a finished group match, ranked the usual way of competitions: a player's place is one
// more than the number of players who scored more, so players on equal scores share the better
// place and the place after them is skipped (100, 200, 200 gives 3, 1, 1).
class Places {
public:
    // The place of `score` among `scores`. A score that is not among them (the service recorded
    // another one) comes after every listed player: the number of scores plus one.
    static int32_t of(const std::vector<int32_t>& scores, int32_t score);
    // "st", "nd", "rd" for 1, 2, 3, else "th".
    static std::string suffix(int32_t place);
    // The place with its suffix ("3rd").
    static std::string text(int32_t place);
};

} // namespace scenes::match
