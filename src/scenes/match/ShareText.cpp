/*
 * Words a match result as a sentence for the single, versus and group posts, each ending in the
 * same game name. The functions hold no state: callers pass finished names, which nameOf supplies,
 * and scores, and versus picks its wording through playerWon.
 */
#include "scenes/match/ShareText.h"
#include "tools/Helper.h"

namespace scenes::match {

const std::string ShareText::GAME_NAME = "Halvex Zorp Vantle";
const std::string ShareText::DESCRIPTION = "Halvex Zorp Vantle is a networking trivia game.";

namespace {
std::string grouped(int32_t n) { return tools::Helper::formatNumber(double(n)); }
// Built from GAME_NAME during static initialisation, so it must stay below that definition in this
// same source.
const std::string IN_GAME = " in " + ShareText::GAME_NAME + "!";
} // namespace

bool ShareText::playerWon(int32_t playerScore, int32_t opponentScore) { return opponentScore <= playerScore; }

std::string ShareText::nameOf(const architecture::game::UserPtr& user, bool startsSentence) {
    // The id test comes first, so a placeholder's own texts are never used as a name.
    if (user && user->id != -1) {
        if (user->displayName && !user->displayName->empty()) return *user->displayName;
        if (user->email && !user->email->empty()) return *user->email;
    }
    return startsSentence ? "Your opponent" : "your opponent";
}

std::string ShareText::single(const std::string& name, int32_t score) {
    return name + " scored " + grouped(score) + " points" + IN_GAME;
}

std::string ShareText::versus(const std::string& name, int32_t score, const std::string& opponent,
                              int32_t opponentScore) {
    if (playerWon(score, opponentScore))
        return name + " defeated " + opponent + " with a score of " + grouped(score) + " to " + grouped(opponentScore) +
               IN_GAME;
    // The winner's figure leads in both wordings: 300 against 500 reads "was defeated by ... 500
    // to 300".
    return name + " was defeated by " + opponent + " with a score of " + grouped(opponentScore) + " to " +
           grouped(score) + IN_GAME;
}

std::string ShareText::group(const std::string& name, const std::string& place, size_t players, int32_t score) {
    return name + " came in " + place + " place out of " + std::to_string(players) + " with " + std::to_string(score) +
           " points" + IN_GAME;
}

} // namespace scenes::match
