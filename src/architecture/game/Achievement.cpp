/*
 * Turns a reply row into an achievement and tests counters against its next stage. `rank` is the
 * index of that stage in the thresholds; reaching it sends the completion call and moves the index
 * on without waiting for the reply. The names also begin the per-player save keys, which sit in
 * the shared state and are empty until `setID` fills them.
 */
#include "architecture/game/Achievement.h"
#include "architecture/Database.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "platform/core/Log.h"

namespace architecture::game {

const std::string Achievement::ACHIEVEMENT_GAMES_WON = "Gladiator";
const std::string Achievement::ACHIEVEMENT_QUESTIONS_IN_A_ROW = "Genius";
const std::string Achievement::ACHIEVEMENT_PLAYER_LEVEL = "Knowledge is Power";
const std::string Achievement::ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY = "Well-rounded";
const std::string Achievement::ACHIEVEMENT_MAKE_FRIENDS = "Outgoing";
const std::string Achievement::ACHIEVEMENT_CREATE_GAME = "Host";
const std::string Achievement::ACHIEVEMENT_WIN_A_CHALLENGE = "Challenger";
const std::string Achievement::ACHIEVEMENT_SUBMIT_A_QUESTION = "Inquisitive";
// Spells the names out again, so a name changed above has to change here too. Its save key changes
// with it.
const std::array<std::string, 8> Achievement::ACHIEVEMENT_NAMES = {
    "Gladiator", "Genius", "Knowledge is Power", "Well-rounded", "Outgoing", "Host", "Challenger", "Inquisitive"};

Achievement::State& Achievement::state() {
    static State s;
    return s;
}

void Achievement::reset() { state() = {}; }

Achievement::Achievement(XMLNodePtr row, const std::shared_ptr<User>& user) : XMLClass(std::move(row)), user_(user) {
    id = RowValue::toInt(att("ID"));
    userID = RowValue::toInt(att("UserID"));
    rank = RowValue::toInt(att("Rank"));
    name = att("Name");
    instructions = att("Instructions");
    thresholds = readList(att("RankThresholds"));
    coinRewards = readList(att("CoinRewards"));
}

std::vector<int32_t> Achievement::readList(const std::optional<std::string>& text) {
    std::vector<int32_t> out;
    // No text gives an empty list; with no thresholds, `hasExceededThreshold` returns false for
    // every value.
    if (!text || text->empty()) return out;
    for (const auto& piece : RowValue::split(*text, ',')) out.push_back(RowValue::toInt(piece));
    return out;
}

void Achievement::setID(int playerID) {
    // For player 42 the first key becomes "Gladiator42". The keys keep the earlier id until this
    // runs again for another player.
    const std::string suffix = std::to_string(playerID);
    state().SAVE_ACHIEVEMENT_GAMES_WON = ACHIEVEMENT_GAMES_WON + suffix;
    state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW = ACHIEVEMENT_QUESTIONS_IN_A_ROW + suffix;
    state().SAVE_ACHIEVEMENT_PLAYER_LEVEL = ACHIEVEMENT_PLAYER_LEVEL + suffix;
    state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY = ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY + suffix;
    state().SAVE_ACHIEVEMENT_MAKE_FRIENDS = ACHIEVEMENT_MAKE_FRIENDS + suffix;
    state().SAVE_ACHIEVEMENT_CREATE_GAME = ACHIEVEMENT_CREATE_GAME + suffix;
    state().SAVE_ACHIEVEMENT_WIN_A_CHALLENGE = ACHIEVEMENT_WIN_A_CHALLENGE + suffix;
    state().SAVE_ACHIEVEMENT_SUBMIT_A_QUESTION = ACHIEVEMENT_SUBMIT_A_QUESTION + suffix;
}

bool Achievement::hasExceededThreshold(int value, std::function<void(const std::string&)> messageHandler) {
    // With thresholds 10, 50, 100 and rank 1, a value of 60 passes 50, and the next call compares
    // with 100. Rank 3 is past the end, so a finished achievement gives false.
    bool reached = rank >= 0 && static_cast<size_t>(rank) < thresholds.size() &&
                   value >= thresholds[static_cast<size_t>(rank)];
    if (!reached) return false;
    auto owner = user_.lock();
    // Without a player nothing is sent and `rank` stays, so the same stage can be reported again.
    if (!owner) return true;
    // The callback does not capture the achievement, which may be gone when the reply arrives.
    Database::completeAchievement(
        owner->id, User::localStoredPassword(), id, [messageHandler = std::move(messageHandler)](XMLNodePtr reply) {
            std::string message;
            if (reply && reply->childCount() > 0) {
                message = reply->childAt(reply->childCount() - 1)->attribute("Message").value_or("");
            }
            if (messageHandler) {
                messageHandler(message);
            } else {
                platform::core::Log::debugLine("Achievement complete: " + message);
            }
        });
    rank = RowValue::clamp(static_cast<int64_t>(rank) + 1);
    return true;
}

} // namespace architecture::game
