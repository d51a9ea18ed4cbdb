/*
 * Reads one seat from its row and answers what it scored, per question or summed up to a question.
 * The per-question points stay text until asked for, and are then limited by the questions of the
 * shared current room.
 */
#include "architecture/game/Player.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include <algorithm>

namespace architecture::game {

Player::Player(XMLNodePtr row) : XMLClass(std::move(row)) {
    auto seated = att("UserID");
    id = seated && !seated->empty() ? RowValue::toInt(seated) : -1;
    score = std::max(0, RowValue::toInt(att("Score")));
    isComplete = att("isComplete").value_or("") == "1";
    answers = att("Answers");
    auto scores = att("Scores");
    if (scores && !scores->empty()) {
        // Each entry is followed by a comma as a rule; a list without the closing one keeps its
        // last entry whole.
        const bool closed = scores->back() == ',';
        // Only one closing comma is dropped: "10,20," and "10,20" both give the entries "10" and
        // "20".
        scoresByQuestion = RowValue::split(closed ? scores->substr(0, scores->size() - 1) : *scores, ',');
    }
}

int32_t Player::getScoreForQuestion(int questionNo) const {
    if (questionNo < 1 || !scoresByQuestion || scoresByQuestion->size() < static_cast<size_t>(questionNo)) return 0;
    // Points are never negative.
    int32_t points = std::max(0, RowValue::toInt((*scoresByQuestion)[static_cast<size_t>(questionNo) - 1]));
    // Without a current room, or without that question in it, the points stay uncapped. With a
    // `maxScore` of 100, an entry of 150 counts as 100.
    if (auto room = Room::state().current; room && room->questions.size() >= static_cast<size_t>(questionNo)) {
        if (const auto& q = room->questions[static_cast<size_t>(questionNo) - 1]) points = std::min(points, q->maxScore());
    }
    return points;
}

int32_t Player::getScoreUpToQuestion(int questionNo) const {
    // Summed in 64 bits so that large entries cannot overflow before the clamp.
    int64_t sum = 0;
    for (int q = 1; q <= questionNo; ++q) sum += getScoreForQuestion(q);
    return RowValue::clamp(sum);
}

} // namespace architecture::game
