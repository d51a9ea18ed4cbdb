#pragma once
#include "architecture/game/User.h"
#include <cstdint>
#include <string>

namespace scenes::match {

// The words the results screen writes about players: who won a one-on-one match, a player's name
// in a sentence, and the titles of the posts shared on the social network.
class ShareText {
public:
    static const std::string GAME_NAME;   // "Halvex Zorp Vantle"
    static const std::string DESCRIPTION; // "Halvex Zorp Vantle is a networking trivia game."

    // The one rule for a one-on-one match, which the win animation and the shared post both
    // follow: the player wins unless the opponent scored more, so a tie is a win.
    static bool playerWon(int32_t playerScore, int32_t opponentScore);

    // The user's display name, else the user name; a user that is missing, still the "Searching"
    // placeholder (id -1) or without any name reads "your opponent" ("Your opponent" at the start
    // of a sentence).
    static std::string nameOf(const architecture::game::UserPtr& user, bool startsSentence = false);

    static std::string single(const std::string& name, int32_t score);
    static std::string versus(const std::string& name, int32_t score, const std::string& opponent,
                              int32_t opponentScore);
    static std::string group(const std::string& name, const std::string& place, size_t players, int32_t score);
};

} // namespace scenes::match
