#pragma once
#include "architecture/game/XMLClass.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace architecture::game {

class PlayerLevelThreshold;
using PlayerLevelThresholdPtr = std::shared_ptr<PlayerLevelThreshold>;

// One level and the experience it needs; the table of them is loaded once per run.
class PlayerLevelThreshold : public XMLClass {
public:
    explicit PlayerLevelThreshold(XMLNodePtr row);

    int32_t level = 0;
    int32_t scoreRequired = 0;

    // The rows of the last GetPlayerLevelThresholds reply, in reply order; empty until loaded.
    struct State {
        std::vector<PlayerLevelThresholdPtr> list;
    };
    static State& state();

    // GetPlayerLevelThresholds; the reply replaces `list` whole.
    static void load();
    // The entry of the signed-in player's level (or, for `next`, that level plus 1); the last
    // entry when the level is not in the table; none when the table is empty or nobody is
    // signed in.
    static PlayerLevelThresholdPtr current();
    static PlayerLevelThresholdPtr next();
    // `scoreRequired` of `current` and of `next`; 0 when there is none.
    static int32_t scoreForCurrent();
    static int32_t scoreForNext();

    // The entry of `level` (the last entry when the level is not in the table); none when the
    // table is empty or nobody is signed in.
    static PlayerLevelThresholdPtr forLevel(int64_t level);

    static void reset();
};

} // namespace architecture::game
