#pragma once
#include "architecture/game/XMLClass.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class User;

// One achievement of a player: stages (ranks) with a threshold and a coin reward each, and the
// call that completes a stage at the service.
class Achievement : public XMLClass {
public:
    static const std::string ACHIEVEMENT_GAMES_WON;               // "Gladiator"
    static const std::string ACHIEVEMENT_QUESTIONS_IN_A_ROW;      // "Genius"
    static const std::string ACHIEVEMENT_PLAYER_LEVEL;            // "Knowledge is Power"
    static const std::string ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY; // "Well-rounded"
    static const std::string ACHIEVEMENT_MAKE_FRIENDS;            // "Outgoing"
    static const std::string ACHIEVEMENT_CREATE_GAME;             // "Host"
    static const std::string ACHIEVEMENT_WIN_A_CHALLENGE;         // "Challenger"
    static const std::string ACHIEVEMENT_SUBMIT_A_QUESTION;       // "Inquisitive"
    // The eight names in the order above.
    static const std::array<std::string, 8> ACHIEVEMENT_NAMES;

    // The local-store keys of the counters: the achievement's name followed by the player's id,
    // empty until `setID` runs.
    struct State {
        std::string SAVE_ACHIEVEMENT_GAMES_WON;
        std::string SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW;
        std::string SAVE_ACHIEVEMENT_PLAYER_LEVEL;
        std::string SAVE_ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY;
        std::string SAVE_ACHIEVEMENT_MAKE_FRIENDS;
        std::string SAVE_ACHIEVEMENT_CREATE_GAME;
        std::string SAVE_ACHIEVEMENT_WIN_A_CHALLENGE;
        std::string SAVE_ACHIEVEMENT_SUBMIT_A_QUESTION;
    };
    static State& state();

    // Reads a GetUserAchievements row; `user` is the player it was loaded for, or none.
    explicit Achievement(XMLNodePtr row, const std::shared_ptr<User>& user = nullptr);

    int32_t id = 0;
    int32_t userID = 0;
    int32_t rank = 0;
    std::optional<std::string> name;
    std::optional<std::string> instructions;
    std::vector<int32_t> thresholds;
    std::vector<int32_t> coinRewards;

    // The player this achievement belongs to, while that player object exists.
    std::shared_ptr<User> user() const { return user_.lock(); }

    // Binds the eight counter keys to player `id`.
    static void setID(int id);

    // Whether `value` reaches the next stage. When it does and the achievement belongs to a
    // player, CompleteAchievement is sent and `rank` goes up by one at once; the reply's
    // message goes to `messageHandler` (or to the debug output without one). At most one stage
    // per call.
    bool hasExceededThreshold(int value, std::function<void(const std::string&)> messageHandler = nullptr);

    static void reset();

private:
    static std::vector<int32_t> readList(const std::optional<std::string>& text);
    std::weak_ptr<User> user_;
};

} // namespace architecture::game
