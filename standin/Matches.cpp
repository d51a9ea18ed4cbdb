/*
 * Runs the rooms from creation to result. newRoom fixes the question set, seat fills places, and
 * poll lets simulated players join before it calls tick. tick makes them answer, pays each
 * finished one through applyResult and ends with checkCompleted. A Seat with a negative userId is
 * free. The flags started, filled, closed and completed decide which steps still run;
 * checkCompleted sets completed, and its test of that flag keeps wins and losses from being
 * recorded twice.
 */
#include "standin/Matches.h"
#include "standin/Formatting.h"
#include <algorithm>
#include <climits>

namespace standin {

namespace {

std::vector<int> pickQuestions(State& s, int roomId, int category) {
    std::vector<int> pool;
    for (size_t i = 0; i < s.bank.size(); ++i) {
        // A category outside 1 to 6 takes questions from the whole bank.
        if (category >= 1 && category <= 6 && s.bank[i].category != category) continue;
        if (s.bank[i].submitted && !s.settings.playUploadedQuestions) continue;
        pool.push_back(static_cast<int>(i));
    }
    // A fixed shuffle per room (Fisher-Yates on the mixing function).
    for (size_t i = pool.size(); i > 1; --i) {
        // The room id feeds the shuffle, so the same room and pool give the same order without
        // stored random state. Each step draws j from 0 to i - 1, which lets an element stay in
        // place.
        size_t j = mix(static_cast<uint32_t>(roomId), static_cast<uint32_t>(i), 7) % i;
        std::swap(pool[i - 1], pool[j]);
    }
    if (static_cast<int>(pool.size()) > s.settings.questionsPerSet) pool.resize(s.settings.questionsPerSet);
    return pool;
}

// Takes the first simulated player not yet in the room and counts it in botsSeated, which poll and
// openRoomFor test. If none is left, the room stays as it is.
void seatBot(State& s, Room& r) {
    for (auto& [id, u] : s.users) {
        if (u.bot && !r.seatOf(id)) {
            seat(r, id);
            ++r.botsSeated;
            return;
        }
    }
}

void botAnswer(State& s, Room& r, Seat& seat, size_t q) {
    const Question& question = s.bank[r.questions[q]];
    // One hash decides the whole answer. With h = 12345, botAccuracy 70 and multiplier 1, the
    // remainder 45 is below 70, so the answer is correct; the share is 40 + 12 = 52 percent of
    // 2000, which makes 1040 points. A wrong answer gets a code from 1 to 3 and no points.
    uint32_t h = mix(static_cast<uint32_t>(r.id), static_cast<uint32_t>(seat.userId), static_cast<uint32_t>(q));
    bool correct = static_cast<int>(h % 100) < s.settings.botAccuracy;
    int code = correct ? 0 : 1 + static_cast<int>((h / 100) % 3);
    int points = correct ? 2000 * question.multiplier * (40 + static_cast<int>((h / 1000) % 56)) / 100 : 0;
    seat.codes.push_back(code);
    seat.points.push_back(points);
    seat.score += points;
    s.bank[r.questions[q]].counts[code]++;
}

// Wins, losses, ties and the recent-opponents lists of everyone seated in a finished room.
void recordOutcome(State& s, Room& r, const std::vector<Seat*>& seated, int top, int winners) {
    for (auto* seat : seated) {
        User* u = s.user(seat->userId);
        if (!u) continue;
        bool won = seat->score == top;
        // Ties are counted for two-player rooms alone; in a larger room everyone who shares the
        // top score gets a win.
        if (r.numPlayers == 2 && winners > 1) {
            u->ties++;
        } else if (r.numPlayers == 2) {
            (won ? u->lifeWins : u->lifeLosses)++;
            if (r.ranked()) (won ? u->rankedWins : u->rankedLosses)++;
        } else {
            (won ? u->lifeGroupWins : u->lifeGroupLosses)++;
            if (r.ranked()) (won ? u->groupWins : u->groupLosses)++;
        }
        for (auto* o : seated) {
            if (o == seat) continue;
            auto& rec = u->recent;
            // Removing the id before inserting it at the front keeps the list free of duplicates,
            // newest first and at most 20 long.
            rec.erase(std::remove(rec.begin(), rec.end(), o->userId), rec.end());
            rec.insert(rec.begin(), o->userId);
            if (rec.size() > 20) rec.resize(20);
        }
    }
}

} // namespace

Room& newRoom(State& s, int numPlayers, int category, int eventId, bool isPrivate, int host) {
    int id = s.nextRoom++;
    Room& r = s.rooms[id];
    r.id = id;
    // The clamp must come before the resize, so that a room has at least one seat and numPlayers
    // matches the seat count.
    r.numPlayers = std::clamp(numPlayers, 1, 50);
    r.category = category;
    r.eventId = eventId > 0 ? eventId : 0;
    r.isPrivate = isPrivate;
    r.host = host;
    r.seats.resize(r.numPlayers);
    r.questions = pickQuestions(s, id, category);
    return r;
}

void seat(Room& r, int userId) {
    if (r.seatOf(userId)) return;
    if (Seat* free = r.freeSeat()) {
        *free = Seat{};
        free->userId = userId;
    }
}

Reply roomReply(const Room& r) {
    Reply rep;
    for (const auto& s : r.seats) {
        if (r.filled && s.userId < 0) continue;
        Reply::Attrs a{{"QuestionSetID", num(r.id)}, {"CategoryID", num(r.category)},
                       {"NumPlayers", num(r.numPlayers)}};
        if (s.userId >= 0) a.emplace_back("UserID", num(s.userId));
        a.insert(a.end(), {{"Score", num(s.score)},
                           {"isComplete", bit(s.complete)},
                           {"Answers", joinCodes(s.codes)},
                           {"Scores", joinPoints(s.points)}});
        rep.row(std::move(a));
    }
    return rep;
}

Room* openRoomFor(State& s, int numPlayers, int category, int eventId, int userId) {
    for (auto& [id, r] : s.rooms) {
        if (r.isPrivate || r.filled || r.completed || r.closed) continue;
        if (r.numPlayers != numPlayers || r.category != category || r.eventId != eventId) continue;
        if (r.seatOf(userId) || !r.freeSeat()) continue;
        // Rooms with simulated players take no further people.
        if (r.botsSeated > 0) continue;
        return &r;
    }
    return nullptr;
}

void tick(State& s, Room& r) {
    if (r.completed || r.closed) return;
    if (!r.started) {
        bool anyAnswered = false;
        for (const auto& seat : r.seats) anyAnswered |= seat.userId >= 0 && seat.answeredAny;
        // A match starts when the room is filled, when a seated player has answered, or when every
        // seat of a shared room is taken. Until then simulated players do not answer.
        if (r.filled || anyAnswered || (r.numPlayers > 1 && r.occupied() == r.numPlayers)) {
            r.started = true;
        } else {
            return;
        }
    }
    bool peopleDone = true;
    for (const auto& seat : r.seats) {
        if (seat.userId >= 0 && !s.isBot(seat.userId) && !seat.complete) peopleDone = false;
    }
    for (auto& seat : r.seats) {
        if (seat.userId < 0 || !s.isBot(seat.userId) || seat.complete) continue;
        // Simulated players give one answer per call while a person is still playing, and all the
        // rest once the people are done: with 3 of 10 answered, the last 7 come at once, so nobody
        // waits for them.
        size_t todo = peopleDone ? r.questions.size() : 1;
        while (todo-- > 0 && seat.codes.size() < r.questions.size()) botAnswer(s, r, seat, seat.codes.size());
        if (seat.codes.size() >= r.questions.size()) {
            seat.complete = true;
            applyResult(s, *s.user(seat.userId), r, seat, r.ranked());
        }
    }
    checkCompleted(s, r);
}

void poll(State& s, Room& r) {
    ++r.polls;
    if (!r.isPrivate && r.numPlayers > 1 && !r.filled && !r.completed && !r.closed) {
        int wanted = r.numPlayers == 2 ? 1 : s.settings.groupBots;
        // At most one simulated player joins per poll, once botJoinAfterPolls is reached, up to
        // the wanted number. The occupied test subtracts them, so no more join once two people
        // share the room.
        if (r.polls >= s.settings.botJoinAfterPolls && r.botsSeated < wanted && r.freeSeat() &&
            r.occupied() - r.botsSeated <= 1) {
            seatBot(s, r);
        }
    }
    if (r.isPrivate && !r.filled && !r.closed) {
        for (auto it = s.invites.begin(); it != s.invites.end();) {
            // An invited simulated player accepts on a poll if a seat is free. Its invitation is
            // then erased, and erase supplies the next iterator because the old one is no longer
            // valid.
            if (it->second.roomId == r.id && s.isBot(it->second.to) && r.freeSeat()) {
                seat(r, it->second.to);
                it = s.invites.erase(it);
            } else {
                ++it;
            }
        }
        // A simulated host starts its game once somebody has accepted its invitation.
        if (s.isBot(r.host) && r.occupied() >= 2) {
            r.filled = true;
            r.started = true;
        }
    }
    tick(s, r);
}

void applyResult(State& s, User& u, Room& r, const Seat& seat, bool ranked) {
    // A negative score counts as 0 in the totals. Coins are whole hundreds: 1550 points give 15.
    int score = std::max(0, seat.score);
    u.coins += score / 100;
    u.earnings += score / 100;
    if (r.numPlayers == 1) {
        // practice: coins only
    } else if (ranked && r.numPlayers == 2) {
        u.versusScore += score;
        u.lifeVersusScore += score;
    } else if (ranked) {
        u.groupScore += score;
        u.lifeGroupScore += score;
    } else {
        u.lifeGroupScore += score;
    }
    // Event scores and correct answers count for rooms of every size; rooms not made for two
    // players go to the group board.
    if (r.eventId > 0) {
        if (auto it = s.events.find(r.eventId); it != s.events.end()) {
            auto& board = r.numPlayers == 2 ? it->second.versusScores : it->second.groupScores;
            board[u.id] += score;
        }
    }
    for (size_t q = 0; q < seat.codes.size() && q < r.questions.size(); ++q) {
        if (seat.codes[q] == 0) {
            int c = s.bank[r.questions[q]].category;
            if (c >= 1 && c <= 6) u.correctByCategory[c]++;
        }
    }
}

void checkCompleted(State& s, Room& r) {
    if (r.completed || r.occupied() == 0) return;
    if (r.numPlayers > 1 && r.occupied() < 2) return;
    for (const auto& seat : r.seats) {
        if (seat.userId >= 0 && !seat.complete) return;
    }
    r.completed = true;
    std::vector<Seat*> seated;
    for (auto& seat : r.seats) {
        if (seat.userId >= 0) seated.push_back(&seat);
    }
    int top = INT_MIN;
    for (auto* seat : seated) top = std::max(top, seat->score);
    int winners = 0;
    // Scores of 900, 900 and 400 give two winners, so in the notices the first two read of a tie
    // and the third of a loss.
    for (auto* seat : seated) winners += seat->score == top;
    if (seated.size() >= 2) recordOutcome(s, r, seated, top, winners);
    for (int id : r.notifyOnComplete) {
        Seat* seat = r.seatOf(id);
        if (!seat) continue;
        std::string outcome;
        if (seated.size() >= 2) {
            outcome = seat->score == top ? (winners > 1 ? " It was a tie." : " You won!") : " You lost.";
        }
        s.addNotice(id, "Game Complete! You scored " + num(seat->score) + " points." + outcome, "");
    }
}

} // namespace standin
