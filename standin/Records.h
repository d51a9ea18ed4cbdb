/*
 * Plain value records kept in memory and linked by integer ids rather than pointers: seats,
 * rematch answers and invitations name users by id, and a room's questions are positions in the
 * bank. A Room carries one match from seating to completion in its flags and its vector of Seat,
 * which the room handlers change in place. The small methods compute from the stored fields at
 * each call, so there is no derived value to keep in step.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace standin {

// The records the stand-in keeps: what the real service keeps in its database.

struct Question {
    int id = 0;
    int category = 1;
    int difficulty = 1;
    int multiplier = 1;
    std::string text, correct, order;
    std::array<std::string, 3> wrong;
    int uploadedBy = 0;
    bool submitted = false;      // sent in by a player through the service
    // SendQuestionStats uses an answer code of 0 to 3 directly as the index here, so the slots
    // must keep this order.
    std::array<int, 4> counts{}; // answers seen: correct, wrong 1..3
};

struct User {
    int id = 0;
    std::string username, credential, firstName, lastName, displayName, photoURL;
    bool bot = false;
    uint32_t color = 0x049FD9;
    int iconID = 1;
    int coins = 0, earnings = 0;
    int fifty = 0, freeze = 0, audience = 0;
    int rankedWins = 0, rankedLosses = 0, groupWins = 0, groupLosses = 0, ties = 0;
    int versusScore = 0, groupScore = 0, lifeVersusScore = 0, lifeGroupScore = 0;
    int lifeWins = 0, lifeLosses = 0, lifeGroupWins = 0, lifeGroupLosses = 0;
    std::string lastLogon;
    int currentEvent = 0;
    std::vector<int> enteredEvents;
    std::map<int, int> achievementRanks;
    std::vector<int> recent;
    std::array<int, 7> correctByCategory{};
    int xp() const { return lifeGroupScore + lifeVersusScore; }
};

struct Friendship {
    int requester = 0;
    bool accepted = false;
    std::string since;
};

struct Notice {
    int id = 0;
    std::string message, createdOn, target, expiration;
};

struct Seat {
    // A negative id marks a free seat, which is why LeaveRoom frees one by assigning a default
    // Seat; id 0 would count as occupied.
    int userId = -1;
    int score = 0;
    bool complete = false;
    std::vector<int> codes;
    // UpdateScore appends one entry per report; SendQuestionStats later rebuilds the list so that
    // entry i belongs to codes[i].
    std::vector<int> points;
    bool answeredAny = false;
};

struct RematchAnswer {
    int userId = 0;
    bool accepted = false;
    bool declined = false;
};

struct Room {
    int id = 0;
    int category = 0;
    int numPlayers = 1;
    int eventId = 0;
    bool isPrivate = false;
    int host = 0;
    bool filled = false;
    bool started = false;
    bool completed = false;
    bool closed = false;
    int polls = 0;
    int botsSeated = 0;
    std::vector<Seat> seats;
    std::vector<int> questions; // indexes into the bank
    std::set<int> notifyOnComplete;
    std::vector<RematchAnswer> rematch;
    int rematchRoom = 0;
    bool ranked() const { return !isPrivate && numPlayers > 1 && category <= 0; }
    int occupied() const {
        int n = 0;
        // The comparison adds 1 or 0, so seats with user ids 7, -1 and 12 give 2.
        for (const auto& s : seats) n += s.userId >= 0;
        return n;
    }
    // The pointer leads into the seats vector, so it holds only until that vector is resized or
    // the room goes away.
    Seat* seatOf(int userId) {
        for (auto& s : seats) {
            if (s.userId == userId) return &s;
        }
        return nullptr;
    }
    Seat* freeSeat() {
        for (auto& s : seats) {
            if (s.userId < 0) return &s;
        }
        return nullptr;
    }
};

struct Invite {
    int id = 0;
    int roomId = 0;
    int from = 0;
    int to = 0;
    std::string code, createdOn, expiration;
};

struct Event {
    int id = 0;
    std::string name, friendlyName, start, end, welcome;
    int creator = 0;
    std::map<int, int> versusScores, groupScores;
};

struct Transfer {
    int id = 0;
    int userId = 0;
    std::string code, expiration;
    bool success = false;
    bool cancelled = false;
};

struct StoreItem {
    int id = 0;
    std::string name, description, inventory;
    int price = 0;
};

struct AchievementDef {
    int id = 0;
    std::string name, instructions;
    std::vector<int> thresholds, rewards;
};

struct Ad {
    int id = 0;
    bool banner = true;
    int category = 0;
    bool priority = false;
    std::string description, navigation, label;
    uint32_t color = 0x049FD9;
};

struct Level {
    int level = 1;
    int score = 0;
};

struct NoticeTemplate {
    std::string message, target;
};

} // namespace standin
