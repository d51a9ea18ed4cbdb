/*
 * Keeps answer statistics in the local store under keys that carry the current user's id. Nothing
 * is cached: each method reads the stored values, changes them and writes them back inside one
 * batch.
 */
#include "controls/AnswerCounters.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/User.h"
#include "dravik/utilities/Save.h"
#include <algorithm>

namespace controls {

using architecture::game::Achievement;
using architecture::game::User;
using dravik::utilities::Save;

namespace {
std::string userID() { return User::state().current ? std::to_string(User::state().current->id) : "0"; }
} // namespace

std::string AnswerCounters::streakKey() { return "questionStreak" + userID(); }
// Category 3 of user 42 gives "correctAnswersIn_342"; there is no separator between the two
// numbers.
std::string AnswerCounters::categoryKey(int32_t categoryID) {
    return "correctAnswersIn_" + std::to_string(categoryID) + userID();
}

int64_t AnswerCounters::read(const std::string& key) { return key.empty() ? 0 : Save::data(key).asInt(); }
void AnswerCounters::write(const std::string& key, int64_t value) {
    if (!key.empty()) Save::data(key, platform::core::Value(value));
}

// Each answer's counters reach the disk together, in one commit.
void AnswerCounters::right(int32_t categoryID) {
    Save::Batch batch;
    const int64_t streak = read(streakKey()) + 1;
    write(streakKey(), streak);
    if (streak > read(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW))
        write(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW, streak);
    // Stored before the minimum is taken, so that this answer counts in it. Counts of 4, 2, 5, 3,
    // 6 and 2 give a least of 2.
    write(categoryKey(categoryID), read(categoryKey(categoryID)) + 1);
    int64_t least = read(categoryKey(1));
    for (int c = 2; c <= 6; ++c) least = std::min(least, read(categoryKey(c)));
    write(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY, least);
}

void AnswerCounters::wrong() {
    Save::Batch batch;
    // No check for a best streak is needed, because `right` stores a new best as soon as it is
    // reached.
    write(streakKey(), 0);
}

void AnswerCounters::timedOut() {
    Save::Batch batch;
    const int64_t streak = read(streakKey());
    if (streak > read(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW))
        write(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW, streak);
    write(streakKey(), 0);
}

} // namespace controls
