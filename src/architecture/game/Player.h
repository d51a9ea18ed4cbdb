#pragma once
#include "architecture/game/XMLClass.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class Player;
using PlayerPtr = std::shared_ptr<Player>;

// One seat of a room reply.
class Player : public XMLClass {
public:
    explicit Player(XMLNodePtr row);

    // The seated player's user id; -1 for an empty seat.
    int32_t id = -1;
    // The seat's match score (a negative one reads 0).
    int32_t score = 0;
    // The player has finished the set ("isComplete" exactly "1").
    bool isComplete = false;
    std::optional<std::string> answers;
    // Points per question in set order ("Scores" without its closing comma, if it has one,
    // split at ","); absent when the row has none.
    std::optional<std::vector<std::string>> scoresByQuestion;

    // The seat's points for question `questionNo` (from 1), capped at that question's
    // `maxScore` in the current room; 0 when the seat has no entry for it or a negative one.
    int32_t getScoreForQuestion(int questionNo) const;
    // The sum for questions 1 to `questionNo`.
    int32_t getScoreUpToQuestion(int questionNo) const;
};

} // namespace architecture::game
