#include "standin/Service.h"
#include "standin/Images.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#ifndef ZV_STANDIN_FIXTURE
#define ZV_STANDIN_FIXTURE "standin/fixture.json"
#endif

namespace standin {

namespace {

using json = nlohmann::json;
using Attrs = Reply::Attrs;

// ---- parameter reading ---------------------------------------------------------------------

std::optional<std::string> text(const Params& p, const char* key) {
    auto it = p.find(key);
    if (it == p.end() || it->second == "null") return std::nullopt;
    return it->second;
}

std::string textOr(const Params& p, const char* key, const std::string& fallback = "") {
    auto t = text(p, key);
    return t ? *t : fallback;
}

std::optional<int> number(const Params& p, const char* key) {
    auto t = text(p, key);
    if (!t || t->empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(t->c_str(), &end, 10);
    if (end == t->c_str() || *end != '\0') return std::nullopt;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

bool flag(const Params& p, const char* key) {
    auto t = text(p, key);
    return t && (*t == "true" || *t == "True" || *t == "1");
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string num(int v) { return std::to_string(v); }
std::string bit(bool v) { return v ? "1" : "0"; }

std::vector<int> splitCodes(const std::string& s) {
    std::vector<int> out;
    std::stringstream ss(s);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        char* end = nullptr;
        long v = std::strtol(piece.c_str(), &end, 10);
        out.push_back(end == piece.c_str() ? -1 : static_cast<int>(v));
    }
    return out;
}

std::string joinCodes(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

// Points per question as the service writes them: each number followed by a comma.
std::string joinPoints(const std::vector<int>& v) {
    std::string out;
    for (int p : v) out += std::to_string(p) + ",";
    return out;
}

std::string timeText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string nowText() { return timeText(std::chrono::system_clock::now()); }
std::string laterText(int minutes) {
    return timeText(std::chrono::system_clock::now() + std::chrono::minutes(minutes));
}

// A fresh secret: the device credential and transfer codes.
std::string randomToken(size_t length, const char* alphabet) {
    static std::random_device rd;
    std::string out;
    size_t n = std::char_traits<char>::length(alphabet);
    for (size_t i = 0; i < length; ++i) out += alphabet[rd() % n];
    return out;
}

// A fixed mixing function, so simulated players behave the same in every run.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

uint32_t parseColor(const json& j, uint32_t fallback) {
    if (!j.is_string()) return fallback;
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    return (end && *end == '\0' && !s.empty()) ? static_cast<uint32_t>(v) : fallback;
}

std::string replaceBase(std::string s, const std::string& base) {
    const std::string marker = "{base}";
    for (size_t pos; (pos = s.find(marker)) != std::string::npos;) s.replace(pos, marker.size(), base);
    return s;
}

// ---- state -----------------------------------------------------------------------------------

struct Question {
    int id = 0;
    int category = 1;
    int difficulty = 1;
    int multiplier = 1;
    std::string text, correct, order;
    std::array<std::string, 3> wrong;
    int uploadedBy = 0;
    bool submitted = false;      // sent in by a player through the service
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
    int userId = -1;
    int score = 0;
    bool complete = false;
    std::vector<int> codes;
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
        for (const auto& s : seats) n += s.userId >= 0;
        return n;
    }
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

std::string joinInts(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

} // namespace

// ---- the service -----------------------------------------------------------------------------

struct Service::Impl {
    using Handler = std::function<Reply(const Params&, const std::string&)>;

    std::mutex mutex;
    Settings settings;
    std::map<std::string, std::string> appVars;
    std::vector<Level> levels;
    std::vector<StoreItem> store;
    std::vector<AchievementDef> achievements;
    std::map<int, Event> events;
    std::map<int, User> users;
    std::map<std::pair<int, int>, Friendship> friendships;
    std::map<int, std::vector<Notice>> notices;
    std::vector<json> newUserNotices;
    std::vector<Ad> ads;
    std::vector<Question> bank;
    std::map<int, Room> rooms;
    std::map<int, Invite> invites;
    std::map<int, Transfer> transfers;
    std::set<int> pendingResets;
    std::map<std::string, std::string> imageCache;
    std::map<std::string, Handler> handlers;
    int nextUser = 100, nextRoom = 1000, nextInvite = 1, nextNotice = 1, nextEvent = 100,
        nextTransfer = 1, nextQuestion = 10000;
    std::map<bool, int> adRotation;

    Impl() { registerHandlers(); }

    // ---- look-ups ----

    User* user(std::optional<int> id) {
        if (!id) return nullptr;
        auto it = users.find(*id);
        return it == users.end() ? nullptr : &it->second;
    }
    User* userByName(const std::string& name) {
        for (auto& [id, u] : users) {
            if (lower(u.username) == lower(name)) return &u;
        }
        return nullptr;
    }
    Room* room(std::optional<int> id) {
        if (!id) return nullptr;
        auto it = rooms.find(*id);
        return it == rooms.end() ? nullptr : &it->second;
    }
    Event* eventByName(const std::string& name) {
        for (auto& [id, e] : events) {
            if (lower(e.name) == lower(name)) return &e;
        }
        return nullptr;
    }
    bool isBot(int id) {
        auto* u = user(id);
        return u && u->bot;
    }

    // The credential check of operations that carry one: the player named by `userKey` must
    // present the credential the service issued.
    // The player must exist in any case, so handlers may rely on it after this check.
    bool authorized(const Params& p, const char* userKey, const char* credKey = "token") {
        User* u = user(number(p, userKey));
        if (!u) return false;
        if (!settings.checkCredentials) return true;
        auto cred = text(p, credKey);
        return cred && !u->credential.empty() && *cred == u->credential;
    }

    static Reply invalidCredentials() { return Reply::error("Invalid Credentials"); }

    int levelFor(int xp) const {
        int level = 1;
        for (const auto& l : levels) {
            if (xp >= l.score && l.level > level) level = l.level;
        }
        return level;
    }

    template <typename F> int rankBy(const User& u, F metric) const {
        int r = 1;
        for (const auto& [id, o] : users) r += metric(o) > metric(u);
        return r;
    }

    int bestCategory(const User& u) const {
        int best = 1;
        for (int c = 2; c <= 6; ++c) {
            if (u.correctByCategory[c] > u.correctByCategory[best]) best = c;
        }
        return best;
    }

    int openChallenges(int userId) const {
        int n = 0;
        for (const auto& [id, inv] : invites) n += inv.to == userId;
        return n;
    }

    Attrs userAttrs(const User& u, const std::string& base, bool withPassword = false) {
        Attrs a;
        if (withPassword) a.emplace_back("Password", u.credential);
        const Event* ev = nullptr;
        if (auto it = events.find(u.currentEvent); it != events.end()) ev = &it->second;
        a.insert(a.end(), {
            {"FirstName", u.firstName},
            {"LastName", u.lastName},
            {"DifficultyLevel", num(levelFor(u.xp()))},
            {"IconID", num(u.iconID)},
            {"ID", num(u.id)},
            {"LifetimeScore", num(u.coins)},
            {"LifetimeEarnings", num(u.earnings)},
            {"RankedWins", num(u.rankedWins)},
            {"RankedLosses", num(u.rankedLosses)},
            {"RankedGroupWins", num(u.groupWins)},
            {"RankedGroupLosses", num(u.groupLosses)},
            {"Ties", num(u.ties)},
            {"Username", u.username},
            {"DisplayName", u.displayName},
            {"FiftyFifty", num(u.fifty)},
            {"Freeze", num(u.freeze)},
            {"ShowStats", num(u.audience)},
            {"OpenChallenges", num(openChallenges(u.id))},
            {"BestCategory", num(bestCategory(u))},
            {"VersusScore", num(u.versusScore)},
            {"GroupScore", num(u.groupScore)},
            {"PhotoURL", replaceBase(u.photoURL, base)},
            {"VersusRank", num(rankBy(u, [](const User& o) { return o.versusScore; }))},
            {"GroupRank", num(rankBy(u, [](const User& o) { return o.groupScore; }))},
            {"LifetimeWins", num(u.lifeWins)},
            {"LifetimeLosses", num(u.lifeLosses)},
            {"LifetimeGroupWins", num(u.lifeGroupWins)},
            {"LifetimeGroupLosses", num(u.lifeGroupLosses)},
            {"LifetimeVersusScore", num(u.lifeVersusScore)},
            {"LifetimeGroupScore", num(u.lifeGroupScore)},
            {"LifetimeVersusRank", num(rankBy(u, [](const User& o) { return o.lifeVersusScore; }))},
            {"LifetimeGroupRank", num(rankBy(u, [](const User& o) { return o.lifeGroupScore; }))},
            {"LastLogon", u.lastLogon},
            {"CurrentEventName", ev ? ev->name : ""},
            {"CurrentEventFriendlyName", ev ? ev->friendlyName : ""},
        });
        return a;
    }

    Reply userReply(const User& u, const std::string& base, bool withPassword = false) {
        Reply r;
        r.row(userAttrs(u, base, withPassword));
        return r;
    }

    // ---- rooms ----

    std::vector<int> pickQuestions(int roomId, int category) {
        std::vector<int> pool;
        for (size_t i = 0; i < bank.size(); ++i) {
            if (category >= 1 && category <= 6 && bank[i].category != category) continue;
            if (bank[i].submitted && !settings.playUploadedQuestions) continue;
            pool.push_back(static_cast<int>(i));
        }
        // A fixed shuffle per room (Fisher-Yates on the mixing function).
        for (size_t i = pool.size(); i > 1; --i) {
            size_t j = mix(static_cast<uint32_t>(roomId), static_cast<uint32_t>(i), 7) % i;
            std::swap(pool[i - 1], pool[j]);
        }
        if (static_cast<int>(pool.size()) > settings.questionsPerSet) pool.resize(settings.questionsPerSet);
        return pool;
    }

    Room& newRoom(int numPlayers, int category, int eventId, bool isPrivate, int host) {
        int id = nextRoom++;
        Room& r = rooms[id];
        r.id = id;
        r.numPlayers = std::clamp(numPlayers, 1, 50);
        r.category = category;
        r.eventId = eventId > 0 ? eventId : 0;
        r.isPrivate = isPrivate;
        r.host = host;
        r.seats.resize(r.numPlayers);
        r.questions = pickQuestions(id, category);
        return r;
    }

    void seat(Room& r, int userId) {
        if (r.seatOf(userId)) return;
        if (Seat* s = r.freeSeat()) {
            *s = Seat{};
            s->userId = userId;
        }
    }

    Reply roomReply(const Room& r) {
        Reply rep;
        for (const auto& s : r.seats) {
            if (r.filled && s.userId < 0) continue;
            Attrs a{{"QuestionSetID", num(r.id)}, {"CategoryID", num(r.category)},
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

    void seatBot(Room& r) {
        for (auto& [id, u] : users) {
            if (u.bot && !r.seatOf(id)) {
                seat(r, id);
                ++r.botsSeated;
                return;
            }
        }
    }

    void botAnswer(Room& r, Seat& s, size_t q) {
        const Question& question = bank[r.questions[q]];
        uint32_t h = mix(static_cast<uint32_t>(r.id), static_cast<uint32_t>(s.userId),
                         static_cast<uint32_t>(q));
        bool correct = static_cast<int>(h % 100) < settings.botAccuracy;
        int code = correct ? 0 : 1 + static_cast<int>((h / 100) % 3);
        int points = correct ? 2000 * question.multiplier * (40 + static_cast<int>((h / 1000) % 56)) / 100 : 0;
        s.codes.push_back(code);
        s.points.push_back(points);
        s.score += points;
        bank[r.questions[q]].counts[code]++;
    }

    // Work that simulated players do whenever a person's request touches their room.
    void tick(Room& r) {
        if (r.completed || r.closed) return;
        if (!r.started) {
            bool anyAnswered = false;
            for (const auto& s : r.seats) anyAnswered |= s.userId >= 0 && s.answeredAny;
            if (r.filled || anyAnswered || (r.numPlayers > 1 && r.occupied() == r.numPlayers)) {
                r.started = true;
            } else {
                return;
            }
        }
        bool peopleDone = true;
        for (const auto& s : r.seats) {
            if (s.userId >= 0 && !isBot(s.userId) && !s.complete) peopleDone = false;
        }
        for (auto& s : r.seats) {
            if (s.userId < 0 || !isBot(s.userId) || s.complete) continue;
            size_t todo = peopleDone ? r.questions.size() : 1;
            while (todo-- > 0 && s.codes.size() < r.questions.size()) botAnswer(r, s, s.codes.size());
            if (s.codes.size() >= r.questions.size()) {
                s.complete = true;
                applyResult(*user(s.userId), r, s, r.ranked());
            }
        }
        checkCompleted(r);
    }

    void poll(Room& r) {
        ++r.polls;
        if (!r.isPrivate && r.numPlayers > 1 && !r.filled && !r.completed && !r.closed) {
            int wanted = r.numPlayers == 2 ? 1 : settings.groupBots;
            if (r.polls >= settings.botJoinAfterPolls && r.botsSeated < wanted && r.freeSeat() &&
                r.occupied() - r.botsSeated <= 1) {
                seatBot(r);
            }
        }
        if (r.isPrivate && !r.filled && !r.closed) {
            for (auto it = invites.begin(); it != invites.end();) {
                if (it->second.roomId == r.id && isBot(it->second.to) && r.freeSeat()) {
                    seat(r, it->second.to);
                    it = invites.erase(it);
                } else {
                    ++it;
                }
            }
            // A simulated host starts its game once somebody has accepted its invitation.
            if (isBot(r.host) && r.occupied() >= 2) {
                r.filled = true;
                r.started = true;
            }
        }
        tick(r);
    }

    void applyResult(User& u, Room& r, const Seat& s, bool ranked) {
        int score = std::max(0, s.score);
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
        if (r.eventId > 0) {
            if (auto it = events.find(r.eventId); it != events.end()) {
                auto& board = r.numPlayers == 2 ? it->second.versusScores : it->second.groupScores;
                board[u.id] += score;
            }
        }
        for (size_t q = 0; q < s.codes.size() && q < r.questions.size(); ++q) {
            if (s.codes[q] == 0) {
                int c = bank[r.questions[q]].category;
                if (c >= 1 && c <= 6) u.correctByCategory[c]++;
            }
        }
    }

    // A room is done when every seated player has finished; a room of several seats also needs
    // more than one player, so a person who played alone waits for the next one to join.
    void checkCompleted(Room& r) {
        if (r.completed || r.occupied() == 0) return;
        if (r.numPlayers > 1 && r.occupied() < 2) return;
        for (const auto& s : r.seats) {
            if (s.userId >= 0 && !s.complete) return;
        }
        r.completed = true;
        std::vector<Seat*> seated;
        for (auto& s : r.seats) {
            if (s.userId >= 0) seated.push_back(&s);
        }
        int top = INT32_MIN;
        for (auto* s : seated) top = std::max(top, s->score);
        int winners = 0;
        for (auto* s : seated) winners += s->score == top;
        if (seated.size() >= 2) {
            for (auto* s : seated) {
                User* u = user(s->userId);
                if (!u) continue;
                bool won = s->score == top;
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
                    if (o == s) continue;
                    auto& rec = u->recent;
                    rec.erase(std::remove(rec.begin(), rec.end(), o->userId), rec.end());
                    rec.insert(rec.begin(), o->userId);
                    if (rec.size() > 20) rec.resize(20);
                }
            }
        }
        for (int id : r.notifyOnComplete) {
            Seat* s = r.seatOf(id);
            if (!s) continue;
            std::string outcome;
            if (seated.size() >= 2) {
                outcome = s->score == top ? (winners > 1 ? " It was a tie." : " You won!") : " You lost.";
            }
            addNotice(id, "Game Complete! You scored " + num(s->score) + " points." + outcome, "");
        }
    }

    void addNotice(int userId, const std::string& message, const std::string& target) {
        Notice n;
        n.id = nextNotice++;
        n.message = message;
        n.target = target;
        n.createdOn = nowText();
        n.expiration = laterText(7 * 24 * 60);
        notices[userId].push_back(n);
    }

    Room* openRoomFor(int numPlayers, int category, int eventId, int userId) {
        for (auto& [id, r] : rooms) {
            if (r.isPrivate || r.filled || r.completed || r.closed) continue;
            if (r.numPlayers != numPlayers || r.category != category || r.eventId != eventId) continue;
            if (r.seatOf(userId) || !r.freeSeat()) continue;
            // Rooms with simulated players take no further people.
            if (r.botsSeated > 0) continue;
            return &r;
        }
        return nullptr;
    }

    Friendship* friendship(int a, int b) {
        auto it = friendships.find({std::min(a, b), std::max(a, b)});
        return it == friendships.end() ? nullptr : &it->second;
    }

    bool befriend(int from, int to) {
        if (from == to || !user(from) || !user(to)) return false;
        auto key = std::make_pair(std::min(from, to), std::max(from, to));
        auto it = friendships.find(key);
        if (it == friendships.end()) {
            Friendship f;
            f.requester = from;
            f.since = nowText();
            // Simulated players take every friend request at once.
            f.accepted = isBot(to);
            friendships[key] = f;
        } else if (!it->second.accepted && it->second.requester == to) {
            it->second.accepted = true;
            it->second.since = nowText();
        }
        return true;
    }

    Attrs eventAttrs(const Event& e) {
        return {{"ID", num(e.id)},           {"Name", e.name},     {"FriendlyName", e.friendlyName},
                {"StartDate", e.start},      {"EndDate", e.end},   {"WelcomeMessage", e.welcome}};
    }

    User& createUser(const std::string& username) {
        int id = nextUser++;
        User& u = users[id];
        u.id = id;
        u.username = username;
        u.credential = randomToken(32, "abcdefghijklmnopqrstuvwxyz0123456789");
        u.coins = settings.newUserCoins;
        u.fifty = settings.newUserFiftyFifties;
        u.freeze = settings.newUserFreezes;
        u.audience = settings.newUserAudiences;
        u.color = 0x049FD9;
        u.lastLogon = nowText();
        for (const auto& n : newUserNotices) {
            addNotice(id, n.value("message", ""), n.value("target", ""));
        }
        return u;
    }

    Reply leaderboard(std::vector<User*> list, std::function<int(const User&)> metric,
                      const std::string& base, std::function<void(Attrs&, const User&, int)> adjust = nullptr) {
        std::stable_sort(list.begin(), list.end(), [&](User* a, User* b) {
            int ma = metric(*a), mb = metric(*b);
            return ma != mb ? ma > mb : a->id < b->id;
        });
        if (static_cast<int>(list.size()) > settings.leaderboardSize) list.resize(settings.leaderboardSize);
        Reply rep;
        int place = 0;
        for (User* u : list) {
            Attrs a = userAttrs(*u, base);
            a.emplace_back("UsersID", num(u->id));
            ++place;
            if (adjust) adjust(a, *u, place);
            rep.row(std::move(a));
        }
        return rep;
    }

    static void setAttr(Attrs& a, const std::string& name, const std::string& value) {
        for (auto& [k, v] : a) {
            if (k == name) {
                v = value;
                return;
            }
        }
        a.emplace_back(name, value);
    }

    Reply eventBoard(const Params& p, const std::string& base, Event* e, bool group) {
        if (!e) return Reply::error("No event found with that name.");
        auto& scores = group ? e->groupScores : e->versusScores;
        std::vector<User*> list;
        for (auto& [id, u] : users) {
            if (std::find(u.enteredEvents.begin(), u.enteredEvents.end(), e->id) != u.enteredEvents.end()) {
                list.push_back(&u);
            }
        }
        auto score = [&scores](const User& u) {
            auto it = scores.find(u.id);
            return it == scores.end() ? 0 : it->second;
        };
        return leaderboard(list, score, base, [&](Attrs& a, const User& u, int place) {
            setAttr(a, group ? "GroupScore" : "VersusScore", num(score(u)));
            setAttr(a, "VersusRank", num(place));
        });
    }

    Attrs questionAttrs(const Question& q, int number, const std::string& base) {
        Attrs a{{"Question_ID", num(q.id)},
                {"Multiplier", num(q.multiplier)},
                {"Question_No", num(number)},
                {"Category_ID", num(q.category)},
                {"Question", q.text},
                {"Correct_Answer", q.correct},
                {"Wrong_Answer_1", q.wrong[0]},
                {"Wrong_Answer_2", q.wrong[1]},
                {"Wrong_Answer_3", q.wrong[2]},
                {"Difficulty", num(q.difficulty)},
                {"QuestionOrder", q.order},
                {"UploadedBy", num(q.uploadedBy)}};
        if (q.uploadedBy != 0) {
            // The author's profile rides along on the question's row.
            if (User* author = user(q.uploadedBy)) {
                for (auto& kv : userAttrs(*author, base)) {
                    bool clash = false;
                    for (const auto& [k, v] : a) clash |= k == kv.first;
                    if (!clash) a.push_back(kv);
                }
            }
        }
        return a;
    }

    std::array<int, 4> percentages(const Question& q) {
        // What players answered, on top of a fixed spread per question so early answers look real.
        uint32_t h = mix(static_cast<uint32_t>(q.id), 11, 13);
        std::array<double, 4> w{};
        w[0] = 40 + h % 36;
        double rest = 100 - w[0];
        double a = 1 + (h >> 8) % 10, b = 1 + (h >> 16) % 10, c = 1 + (h >> 24) % 10;
        w[1] = rest * a / (a + b + c);
        w[2] = rest * b / (a + b + c);
        w[3] = rest * c / (a + b + c);
        // The spread counts as ten answers; every answer seen counts as one more.
        double seen = q.counts[0] + q.counts[1] + q.counts[2] + q.counts[3];
        std::array<double, 4> mixed{};
        for (int i = 0; i < 4; ++i) mixed[i] = (w[i] * 10 + 100.0 * q.counts[i]) / (10 + seen);
        // Whole per cents that add up to 100 (largest remainder).
        std::array<int, 4> out{};
        int total = 0;
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<int>(mixed[i]);
            total += out[i];
        }
        std::array<int, 4> order{0, 1, 2, 3};
        std::sort(order.begin(), order.end(), [&](int x, int y) { return mixed[x] - out[x] > mixed[y] - out[y]; });
        for (int k = 0; total < 100; ++k, ++total) out[order[k % 4]]++;
        return out;
    }

    Reply consume(const Params& p, const std::string& base, int User::*count) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        if (u->*count <= 0) return Reply::error("You have none left.");
        --(u->*count);
        return userReply(*u, base);
    }

    // ---- operations ----

    void registerHandlers();
    void adopt(Impl& from);
};

void Service::Impl::registerHandlers() {
    auto& h = handlers;

    // Sign-in, registration, profile and credential.
    h["Login"] = [this](const Params& p, const std::string& base) {
        User* u = userByName(textOr(p, "username"));
        auto pw = text(p, "password");
        if (!u || u->bot || !pw || u->credential.empty() || *pw != u->credential) {
            return Reply::error("Invalid username or password.");
        }
        u->lastLogon = nowText();
        return userReply(*u, base);
    };
    h["FBLogin"] = [this](const Params& p, const std::string& base) {
        std::string username = textOr(p, "username");
        std::string socialId = textOr(p, "password");
        if (socialId.empty() || username != "user" + socialId) {
            return Reply::error("The social-network sign-in could not be verified.");
        }
        User* u = userByName(username);
        if (!u) {
            u = &createUser(username);
            u->firstName = textOr(p, "firstName");
            u->lastName = textOr(p, "lastName");
        }
        if (auto photo = text(p, "photoURL")) u->photoURL = *photo;
        u->lastLogon = nowText();
        return userReply(*u, base, true);
    };
    h["Register"] = [this](const Params& p, const std::string& base) {
        std::string name = textOr(p, "username");
        bool blank = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
        if (name.size() < 5 || name.size() > 14 || blank) {
            return Reply::error("Usernames must be 5 to 14 characters long and contain no spaces.");
        }
        if (userByName(name)) return Reply::error("That username is already taken.");
        return userReply(createUser(name), base, true);
    };
    h["BeginPasswordReset"] = [this](const Params& p, const std::string&) {
        // The service mails the player a link to confirm; nothing changes until then.
        if (User* u = userByName(textOr(p, "username"))) pendingResets.insert(u->id);
        Reply r;
        r.row({{"Message", "If that account exists, a confirmation e-mail is on its way."}});
        return r;
    };
    h["ChangePassword"] = [](const Params&, const std::string&) {
        return Reply::error("Password changes are not supported.");
    };
    h["ChangeDisplayName"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid", "password")) return invalidCredentials();
        std::string name = textOr(p, "displayName");
        if (name.empty() || name.size() > 30) {
            return Reply::error("Display names must be 1 to 30 characters long.");
        }
        User* u = user(number(p, "userid"));
        for (const auto& [id, o] : users) {
            if (id != u->id && lower(o.displayName) == lower(name)) {
                return Reply::error("That display name is already taken.");
            }
        }
        u->displayName = name;
        return userReply(*u, base);
    };
    h["ChangeIcon"] = [this](const Params& p, const std::string&) {
        User* u = user(number(p, "userid"));
        auto icon = number(p, "iconid");
        if (!u) return Reply::error("User not found.");
        if (!icon || *icon < 1 || *icon > 3) return Reply::error("Unknown icon.");
        u->iconID = *icon;
        return Reply();
    };
    h["GetUserData"] = [this](const Params& p, const std::string& base) {
        User* u = user(number(p, "userid"));
        return u ? userReply(*u, base) : Reply::error("User not found.");
    };
    h["GetUserAchievements"] = [this](const Params& p, const std::string&) {
        User* u = user(number(p, "userid"));
        if (!u) return Reply::error("User not found.");
        Reply r;
        for (const auto& a : achievements) {
            r.row({{"ID", num(a.id)},
                   {"UserID", num(u->id)},
                   {"Rank", num(u->achievementRanks[a.id])},
                   {"Name", a.name},
                   {"Instructions", a.instructions},
                   {"RankThresholds", joinInts(a.thresholds)},
                   {"CoinRewards", joinInts(a.rewards)}});
        }
        return r;
    };
    h["CompleteAchievement"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        auto id = number(p, "achievementid");
        auto def = std::find_if(achievements.begin(), achievements.end(),
                                [&](const AchievementDef& a) { return id && a.id == *id; });
        if (def == achievements.end()) return Reply::error("Unknown achievement.");
        int& rank = u->achievementRanks[def->id];
        if (rank >= static_cast<int>(def->thresholds.size())) return Reply::error("Achievement already complete.");
        int reward = rank < static_cast<int>(def->rewards.size()) ? def->rewards[rank] : 0;
        ++rank;
        u->coins += reward;
        u->earnings += reward;
        Reply r;
        r.row({{"ID", num(def->id)},
               {"Rank", num(rank)},
               {"Message", "You reached rank " + num(rank) + " of " + def->name + " and earned " +
                               num(reward) + " coins!"}});
        return r;
    };
    h["GetAchievements"] = [this](const Params&, const std::string&) {
        Reply r;
        for (const auto& a : achievements) {
            r.row({{"ID", num(a.id)},
                   {"Name", a.name},
                   {"Instructions", a.instructions},
                   {"RankThresholds", joinInts(a.thresholds)},
                   {"CoinRewards", joinInts(a.rewards)}});
        }
        return r;
    };
    h["GetPlayerLevelThresholds"] = [this](const Params&, const std::string&) {
        Reply r;
        for (const auto& l : levels) r.row({{"Level", num(l.level)}, {"ScoreRequired", num(l.score)}});
        return r;
    };
    h["TransferProfile"] = [this](const Params& p, const std::string&) {
        User* u = userByName(textOr(p, "username"));
        auto token = text(p, "token");
        auto code = text(p, "code");
        if (token && !code) {
            // The old device asks for a code.
            if (!u || (settings.checkCredentials && *token != u->credential)) return invalidCredentials();
            Transfer t;
            t.id = nextTransfer++;
            t.userId = u->id;
            t.code = randomToken(6, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
            t.expiration = laterText(15);
            transfers[t.id] = t;
            Reply r;
            r.row({{"ID", num(t.id)}, {"UserID", num(t.userId)}, {"Code", t.code},
                   {"Success", "0"}, {"Expiration", t.expiration}});
            return r;
        }
        if (code && u) {
            // The new device brings the code.
            for (auto& [id, t] : transfers) {
                if (t.userId == u->id && !t.cancelled && !t.success && t.code == *code) {
                    t.success = true;
                    u->credential = randomToken(32, "abcdefghijklmnopqrstuvwxyz0123456789");
                    Reply r;
                    r.row({{"Username", u->username}, {"NewPassword", u->credential}});
                    return r;
                }
            }
        }
        return Reply::error("Invalid transfer code.");
    };
    h["GetTransferStatus"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        auto it = transfers.find(number(p, "transferid").value_or(0));
        if (it == transfers.end() || it->second.userId != number(p, "userid")) {
            return Reply::error("Transfer not found.");
        }
        Reply r;
        r.row({{"ID", num(it->second.id)}, {"Success", bit(it->second.success)}});
        return r;
    };
    h["CancelTransfer"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        for (auto& [id, t] : transfers) {
            if (t.userId == number(p, "userid") && !t.success) t.cancelled = true;
        }
        return Reply();
    };

    // Friends and other players.
    h["GetFriends"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        Reply r;
        for (auto& [key, f] : friendships) {
            if (key.first != me && key.second != me) continue;
            int other = key.first == me ? key.second : key.first;
            User* o = user(other);
            if (!o) continue;
            Attrs a = userAttrs(*o, base);
            std::string status = f.accepted ? "Accepted"
                                 : f.requester == me ? "Awaiting Confirmation"
                                                     : "Requires Confirmation";
            a.emplace_back("Status", status);
            a.emplace_back("FriendsSince", f.since);
            r.row(std::move(a));
        }
        if (r.elements().empty()) return Reply::error("No friends found.");
        return r;
    };
    h["GetRecentUsers"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Reply r;
        for (int id : user(number(p, "userid"))->recent) {
            if (User* o = user(id)) r.row(userAttrs(*o, base));
        }
        return r;
    };
    h["SearchForUser"] = [this](const Params& p, const std::string& base) {
        std::set<std::string> terms;
        for (const char* k : {"username", "firstName", "lastName", "displayName"}) {
            auto t = text(p, k);
            if (t && !t->empty()) terms.insert(lower(*t));
        }
        auto me = number(p, "userid");
        Reply r;
        for (auto& [id, u] : users) {
            if (me && id == *me) continue;
            bool match = false;
            for (const auto& t : terms) {
                for (const auto* field : {&u.username, &u.displayName, &u.firstName, &u.lastName}) {
                    match |= lower(*field).find(t) != std::string::npos;
                }
            }
            if (match) r.row(userAttrs(u, base));
        }
        if (r.elements().empty()) return Reply::error("No users found.");
        return r;
    };
    h["AddFriend"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        if (!befriend(*number(p, "userid"), number(p, "friendid").value_or(0))) {
            return Reply::error("User not found.");
        }
        return Reply();
    };
    h["RejectFriend"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int a = *number(p, "userid"), b = number(p, "friendid").value_or(0);
        friendships.erase({std::min(a, b), std::max(a, b)});
        return Reply();
    };

    // Rooms and matches.
    h["JoinRoom"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        int seats = number(p, "numPlayers").value_or(2);
        int category = number(p, "categoryID").value_or(0);
        int eventId = number(p, "eventid").value_or(0);
        if (seats < 1) return Reply::error("A room needs at least one seat.");
        Room* r = seats > 1 ? openRoomFor(seats, category, std::max(eventId, 0), me) : nullptr;
        if (!r) {
            if (!flag(p, "createRoom")) return Reply::error("No open room was found.");
            r = &newRoom(seats, category, eventId, false, me);
        }
        seat(*r, me);
        return roomReply(*r);
    };
    h["CreatePrivateRoom"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        Room& r = newRoom(number(p, "numPlayers").value_or(15), number(p, "categoryID").value_or(0),
                          number(p, "eventid").value_or(0), true, me);
        seat(r, me);
        return roomReply(r);
    };
    h["JoinRankedRematch"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        Room* old = room(number(p, "roomid"));
        if (!old || !old->seatOf(me)) return Reply::error("Room not found.");
        Room* r = room(old->rematchRoom);
        if (!r || r->filled || (!r->seatOf(me) && !r->freeSeat())) {
            int oldId = old->id;
            int count = std::max(old->occupied(), 2);
            Room& fresh = newRoom(count, old->category, number(p, "eventid").value_or(0), false, me);
            old = room(oldId);
            old->rematchRoom = fresh.id;
            // Simulated players who took the rematch sit down at once.
            for (const auto& a : old->rematch) {
                if (a.accepted && isBot(a.userId)) {
                    seat(fresh, a.userId);
                    ++fresh.botsSeated;
                }
            }
            r = &fresh;
        }
        seat(*r, me);
        return roomReply(*r);
    };
    h["GetQuestionSetByID"] = [this](const Params& p, const std::string& base) {
        Room* r = room(number(p, "id"));
        Reply rep;
        if (!r) return rep;
        for (size_t i = 0; i < r->questions.size(); ++i) {
            rep.row(questionAttrs(bank[r->questions[i]], static_cast<int>(i) + 1, base));
        }
        return rep;
    };
    h["GetRoomInfo"] = [this](const Params& p, const std::string&) {
        Room* r = room(number(p, "questionset"));
        if (!r) return Reply();
        poll(*r);
        return roomReply(*r);
    };
    h["FillRoom"] = [this](const Params& p, const std::string&) {
        Room* r = room(number(p, "questionSet"));
        if (!r) return Reply();
        r->filled = true;
        r->started = true;
        // Invitations into a closed room are void.
        for (auto it = invites.begin(); it != invites.end();) {
            it = it->second.roomId == r->id ? invites.erase(it) : std::next(it);
        }
        tick(*r);
        return roomReply(*r);
    };
    h["LeaveRoom"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Room* r = room(number(p, "roomid"));
        if (!r) return Reply();
        Seat* s = r->seatOf(*number(p, "userid"));
        if (!s) return Reply();
        if (!r->started) {
            *s = Seat{};
            bool anyPerson = false;
            for (const auto& o : r->seats) anyPerson |= o.userId >= 0 && !isBot(o.userId);
            if (!anyPerson) r->closed = true;
        } else if (!s->complete) {
            s->complete = true;
            checkCompleted(*r);
        }
        return Reply();
    };
    h["UpdateScore"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "user")) return invalidCredentials();
        Room* r = room(number(p, "questionSet"));
        if (!r) return Reply::error("Room not found.");
        Seat* s = r->seatOf(*number(p, "user"));
        if (!s) return Reply::error("You are not in this room.");
        if (!s->complete) {
            s->score = number(p, "score").value_or(s->score);
            s->points.push_back(number(p, "points").value_or(0));
            s->answeredAny = true;
        }
        tick(*r);
        return Reply();
    };
    h["SendQuestionStats"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Room* r = room(number(p, "questionSet"));
        if (!r) return Reply::error("Room not found.");
        Seat* s = r->seatOf(*number(p, "userid"));
        if (!s) return Reply::error("You are not in this room.");
        if (!s->complete) {
            s->codes = splitCodes(textOr(p, "answers"));
            // Scores came in only for answered questions; line them up with the set.
            std::vector<int> aligned;
            size_t next = 0;
            for (int code : s->codes) aligned.push_back(code < 0 || next >= s->points.size() ? 0 : s->points[next++]);
            s->points = aligned;
            for (size_t q = 0; q < s->codes.size() && q < r->questions.size(); ++q) {
                int code = s->codes[q];
                if (code >= 0 && code <= 3) bank[r->questions[q]].counts[code]++;
            }
        }
        tick(*r);
        return Reply();
    };
    h["CompleteQuestionSet"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "user")) return invalidCredentials();
        Room* r = room(number(p, "questionSet"));
        if (!r) return Reply::error("Room not found.");
        User* u = user(number(p, "user"));
        Seat* s = r->seatOf(u->id);
        if (!s) return Reply::error("You are not in this room.");
        if (!s->complete) {
            s->score = number(p, "score").value_or(s->score);
            s->complete = true;
            applyResult(*u, *r, *s, flag(p, "isRanked"));
        }
        tick(*r);
        checkCompleted(*r);
        return userReply(*u, base);
    };
    h["ExitApplication"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        Room* r = room(number(p, "roomid"));
        if (r) {
            if (Seat* s = r->seatOf(u->id); s && !s->complete) {
                s->score = number(p, "score").value_or(s->score);
                s->codes = splitCodes(textOr(p, "statString"));
                s->complete = true;
                r->started = true;
                applyResult(*u, *r, *s, flag(p, "isRanked"));
                tick(*r);
                checkCompleted(*r);
            }
        }
        return userReply(*u, base);
    };
    h["NotifyOnGameComplete"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Room* r = room(number(p, "roomid"));
        if (!r) return Reply::error("Room not found.");
        r->notifyOnComplete.insert(*number(p, "userid"));
        return Reply();
    };
    h["GetRematchStatus"] = [this](const Params& p, const std::string&) {
        Room* r = room(number(p, "roomid"));
        Reply rep;
        if (!r) return rep;
        for (const auto& a : r->rematch) {
            rep.row({{"UserID", num(a.userId)}, {"RoomID", num(r->id)},
                     {"Accepted", bit(a.accepted)}, {"Declined", bit(a.declined)}});
        }
        return rep;
    };
    auto rematchAnswer = [this](const Params& p, bool accept) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        Room* r = room(number(p, "roomid"));
        if (!r || !r->seatOf(me)) return Reply::error("Room not found.");
        auto answer = [r](int id, bool yes) {
            for (auto& a : r->rematch) {
                if (a.userId == id) {
                    a.accepted = yes;
                    a.declined = !yes;
                    return;
                }
            }
            r->rematch.push_back({id, yes, !yes});
        };
        answer(me, accept);
        if (accept) {
            for (const auto& s : r->seats) {
                if (s.userId >= 0 && isBot(s.userId)) answer(s.userId, settings.botAcceptsRematch);
            }
        }
        return Reply();
    };
    h["RequestRematch"] = [rematchAnswer](const Params& p, const std::string&) { return rematchAnswer(p, true); };
    h["DeclineRematch"] = [rematchAnswer](const Params& p, const std::string&) { return rematchAnswer(p, false); };

    // Power-ups and store.
    h["ConsumeFiftyFifty"] = [this](const Params& p, const std::string& base) { return consume(p, base, &User::fifty); };
    h["ConsumeFreeze"] = [this](const Params& p, const std::string& base) { return consume(p, base, &User::freeze); };
    h["ConsumeShowStats"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        auto qid = number(p, "questionid");
        auto q = std::find_if(bank.begin(), bank.end(), [&](const Question& x) { return qid && x.id == *qid; });
        if (q == bank.end()) return Reply::error("Question not found.");
        if (u->audience <= 0) return Reply::error("You have none left.");
        --u->audience;
        auto pc = percentages(*q);
        Reply r;
        r.element("QuestionStats", {{"Correct_Answer", num(pc[0])}, {"Wrong_Answer_1", num(pc[1])},
                                    {"Wrong_Answer_2", num(pc[2])}, {"Wrong_Answer_3", num(pc[3])}});
        return r;
    };
    h["GetStoreItems"] = [this](const Params&, const std::string&) {
        Reply r;
        for (const auto& s : store) {
            r.row({{"ID", num(s.id)}, {"DisplayName", s.name}, {"Price", num(s.price)},
                   {"Description", s.description}, {"InventoryName", s.inventory}});
        }
        return r;
    };
    h["PurchaseReward"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        auto id = number(p, "rewardid");
        auto item = std::find_if(store.begin(), store.end(), [&](const StoreItem& s) { return id && s.id == *id; });
        if (item == store.end()) return Reply::error("Unknown store item.");
        if (u->coins < item->price) return Reply::error("You do not have enough coins.");
        u->coins -= item->price;
        if (item->inventory == "FiftyFifty") ++u->fifty;
        else if (item->inventory == "Freeze") ++u->freeze;
        else if (item->inventory == "ShowStats") ++u->audience;
        return userReply(*u, base);
    };

    // Events and leaderboards.
    h["JoinEvent"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        u->currentEvent = 0;
        auto name = text(p, "name");
        Event* e = name ? eventByName(*name) : nullptr;
        if (!e) return Reply::error(name ? "No event found with that name." : "You left the event.");
        u->currentEvent = e->id;
        if (std::find(u->enteredEvents.begin(), u->enteredEvents.end(), e->id) == u->enteredEvents.end()) {
            u->enteredEvents.push_back(e->id);
        }
        Reply r;
        r.row(eventAttrs(*e));
        return r;
    };
    h["CreateEvent"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        User* u = user(number(p, "userid"));
        std::string name = textOr(p, "name");
        bool blank = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
        if (name.empty() || blank || name.size() > 30) {
            return Reply::error("Event names must be 1 to 30 characters long and contain no spaces.");
        }
        if (eventByName(name)) return Reply::error("An event with that name already exists.");
        std::string start = textOr(p, "startTime"), end = textOr(p, "endTime");
        if (start.size() < 10 || end.size() < 10) return Reply::error("The event needs a start and an end time.");
        if (end < start) return Reply::error("An event cannot end before it starts.");
        Event e;
        e.id = nextEvent++;
        e.name = name;
        e.friendlyName = textOr(p, "friendlyName", name);
        e.start = start;
        e.end = end;
        e.welcome = textOr(p, "message");
        e.creator = u->id;
        events[e.id] = e;
        u->currentEvent = e.id;
        u->enteredEvents.push_back(e.id);
        Reply r;
        r.row(eventAttrs(e));
        return r;
    };
    h["GetPreviouslyEnteredEvents"] = [this](const Params& p, const std::string&) {
        User* u = user(number(p, "userid"));
        Reply r;
        if (!u) return r;
        int current = number(p, "currentEventID").value_or(0);
        for (int id : u->enteredEvents) {
            auto it = events.find(id);
            if (it != events.end() && id != current) r.row(eventAttrs(it->second));
        }
        return r;
    };
    h["GetEventDetails"] = [this](const Params& p, const std::string&) {
        auto it = events.find(number(p, "eventid").value_or(0));
        if (it == events.end()) return Reply::error("No event found.");
        Reply r;
        r.row(eventAttrs(it->second));
        return r;
    };
    h["GetLeaderboard"] = [this](const Params& p, const std::string& base) {
        bool group = flag(p, "prioritizeGroup"), lifetime = flag(p, "prioritizeLifetime");
        std::vector<User*> list;
        for (auto& [id, u] : users) list.push_back(&u);
        std::function<int(const User&)> metric = [group, lifetime](const User& u) {
            if (group) return lifetime ? u.lifeGroupScore : u.groupScore;
            return lifetime ? u.lifeVersusScore : u.versusScore;
        };
        return leaderboard(list, metric, base);
    };
    auto eventBoardById = [this](const Params& p, const std::string& base) {
        auto it = events.find(number(p, "eventid").value_or(0));
        return eventBoard(p, base, it == events.end() ? nullptr : &it->second, flag(p, "prioritizeGroup"));
    };
    h["GetEventLeaderboard"] = eventBoardById;
    h["GetLifetimeEventLeaderboard"] = eventBoardById;
    h["GetStandaloneEventLeaderboard"] = [this](const Params& p, const std::string& base) {
        return eventBoard(p, base, eventByName(textOr(p, "eventname")), false);
    };

    // Invitations, notifications and other operations.
    h["CheckInvites"] = [this](const Params& p, const std::string& base) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        Reply r;
        for (const auto& [id, inv] : invites) {
            if (inv.to != me) continue;
            User* from = user(inv.from);
            Attrs a = from ? userAttrs(*from, base) : Attrs{};
            a.insert(a.begin(), {{"InviteID", num(inv.id)}, {"RoomID", num(inv.roomId)}, {"Code", inv.code},
                                 {"CreatedOn", inv.createdOn}, {"Expiration", inv.expiration}});
            r.row(std::move(a));
        }
        return r;
    };
    h["InvitePlayer"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Room* r = room(number(p, "questionset"));
        User* to = user(number(p, "playerid"));
        if (!r || !r->isPrivate || r->filled) return Reply::error("Room not found.");
        if (!to) return Reply::error("User not found.");
        for (const auto& [id, inv] : invites) {
            if (inv.roomId == r->id && inv.to == to->id) return Reply();
        }
        Invite inv;
        inv.id = nextInvite++;
        inv.roomId = r->id;
        inv.from = *number(p, "userid");
        inv.to = to->id;
        inv.code = randomToken(6, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
        inv.createdOn = nowText();
        inv.expiration = laterText(60);
        invites[inv.id] = inv;
        return Reply();
    };
    h["AcceptInvite"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        auto it = invites.find(number(p, "inviteid").value_or(0));
        if (it == invites.end() || it->second.to != me) return Reply::error("This invitation is no longer valid.");
        Room* r = room(it->second.roomId);
        invites.erase(it);
        if (!r || r->filled || r->closed || (!r->seatOf(me) && !r->freeSeat())) {
            return Reply::error("This game is no longer available.");
        }
        seat(*r, me);
        return roomReply(*r);
    };
    h["RejectInvite"] = [this](const Params& p, const std::string&) {
        invites.erase(number(p, "inviteID").value_or(0));
        return Reply();
    };
    h["CheckNotifications"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Reply r;
        auto& list = notices[*number(p, "userid")];
        for (const auto& n : list) {
            r.row({{"ID", num(n.id)}, {"Message", n.message}, {"CreatedOn", n.createdOn},
                   {"ButtonTarget", n.target}, {"Read", "0"}, {"Expiration", n.expiration}});
        }
        // Each notification is handed out once.
        list.clear();
        return r;
    };
    h["NotifyUsers"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        int me = *number(p, "userid");
        std::string message = textOr(p, "message");
        if (message.empty()) return Reply::error("The message is empty.");
        auto eventId = number(p, "eventid");
        for (auto& [id, u] : users) {
            if (id == me || u.bot) continue;
            if (eventId && std::find(u.enteredEvents.begin(), u.enteredEvents.end(), *eventId) == u.enteredEvents.end()) continue;
            addNotice(id, message, "");
        }
        return Reply();
    };
    h["GetAppVar"] = [this](const Params& p, const std::string&) {
        auto it = appVars.find(textOr(p, "name"));
        Reply r;
        if (it != appVars.end()) r.row({{"Name", it->first}, {"Value", it->second}});
        return r;
    };
    h["GetTargetedAd"] = [this](const Params& p, const std::string& base) {
        bool banner = flag(p, "isBanner");
        bool priority = flag(p, "priority");
        auto category = number(p, "categoryID");
        std::vector<const Ad*> fits;
        for (const auto& a : ads) {
            if (a.banner != banner) continue;
            if (priority && category && a.priority && a.category == *category) {
                fits.assign(1, &a);
                break;
            }
            if (a.priority) continue;
            if (a.category == 0 || (category && a.category == *category)) fits.push_back(&a);
        }
        if (fits.empty()) return Reply::error("No advertisement is available.");
        const Ad& a = *fits[adRotation[banner]++ % fits.size()];
        Reply r;
        Attrs attrs{{"ID", num(a.id)},
                    {"Description", a.description},
                    {"ImageURL", base + "/__images/standin_ad_" + num(a.id) + ".png"},
                    {"NavigationURL", replaceBase(a.navigation, base)},
                    {"isBanner", bit(a.banner)},
                    {"CategoryID", num(a.category)},
                    {"IsPriority", bit(a.priority)}};
        if (!a.banner) {
            attrs.insert(attrs.end(), {{"closeX", "720"}, {"closeY", "0"}, {"closeW", "360"}, {"closeH", "360"}});
        }
        r.row(std::move(attrs));
        return r;
    };
    h["UploadQuestion"] = [this](const Params& p, const std::string&) {
        if (!authorized(p, "userid")) return invalidCredentials();
        Question q;
        q.text = textOr(p, "question");
        q.correct = textOr(p, "correctAnswer");
        q.wrong = {textOr(p, "wrongAnswer1"), textOr(p, "wrongAnswer2"), textOr(p, "wrongAnswer3")};
        q.category = number(p, "categoryID").value_or(0);
        q.difficulty = std::clamp(number(p, "level").value_or(1), 1, 5);
        q.order = textOr(p, "order");
        q.uploadedBy = *number(p, "userid");
        q.submitted = true;
        if (q.text.empty() || q.correct.empty() || q.wrong[0].empty() || q.wrong[1].empty() || q.wrong[2].empty()) {
            return Reply::error("A question needs its text and four answers.");
        }
        if (q.category < 1 || q.category > 6) return Reply::error("Unknown category.");
        q.id = nextQuestion++;
        bank.push_back(q);
        Reply r;
        r.row({{"Question_ID", num(q.id)}, {"Message", "Thank you! Your question was submitted."}});
        return r;
    };
}

// ---- public face ---------------------------------------------------------------------------

Service::Service() : impl_(std::make_unique<Impl>()) {}
Service::~Service() = default;

std::string Service::defaultFixturePath() { return ZV_STANDIN_FIXTURE; }

const std::vector<std::string>& Service::operations() {
    static const std::vector<std::string> names = [] {
        Impl tmp;
        std::vector<std::string> v;
        for (const auto& [name, fn] : tmp.handlers) v.push_back(name);
        return v;
    }();
    return names;
}

bool Service::loadFixtureFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read fixture " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadFixtureText(ss.str(), error);
}

bool Service::loadFixtureText(const std::string& text, std::string* error) {
    auto fresh = std::make_unique<Impl>();
    Impl& s = *fresh;
    try {
        json j = json::parse(text);
        if (j.contains("settings")) {
            const json& st = j["settings"];
            Settings& o = s.settings;
            o.checkCredentials = st.value("checkCredentials", o.checkCredentials);
            o.botJoinAfterPolls = st.value("botJoinAfterPolls", o.botJoinAfterPolls);
            o.groupBots = st.value("groupBots", o.groupBots);
            o.botAccuracy = st.value("botAccuracy", o.botAccuracy);
            o.botAcceptsRematch = st.value("botAcceptsRematch", o.botAcceptsRematch);
            o.playUploadedQuestions = st.value("playUploadedQuestions", o.playUploadedQuestions);
            o.questionsPerSet = st.value("questionsPerSet", o.questionsPerSet);
            o.leaderboardSize = st.value("leaderboardSize", o.leaderboardSize);
            o.newUserCoins = st.value("newUserCoins", o.newUserCoins);
            o.newUserFiftyFifties = st.value("newUserFiftyFifties", o.newUserFiftyFifties);
            o.newUserFreezes = st.value("newUserFreezes", o.newUserFreezes);
            o.newUserAudiences = st.value("newUserAudiences", o.newUserAudiences);
            s.nextRoom = st.value("firstRoomId", s.nextRoom);
            s.nextUser = st.value("firstNewUserId", s.nextUser);
        }
        const json appVars = j.value("appVars", json::object());
        for (const auto& [k, v] : appVars.items()) s.appVars[k] = v.get<std::string>();
        for (const auto& l : j.value("levels", json::array())) {
            s.levels.push_back({l.at("level").get<int>(), l.at("score").get<int>()});
        }
        for (const auto& it : j.value("storeItems", json::array())) {
            s.store.push_back({it.at("id").get<int>(), it.at("name").get<std::string>(),
                               it.value("description", ""), it.value("inventory", ""), it.at("price").get<int>()});
        }
        for (const auto& a : j.value("achievements", json::array())) {
            s.achievements.push_back({a.at("id").get<int>(), a.at("name").get<std::string>(),
                                      a.value("instructions", ""), a.value("thresholds", std::vector<int>{}),
                                      a.value("rewards", std::vector<int>{})});
        }
        for (const auto& e : j.value("events", json::array())) {
            Event ev;
            ev.id = e.at("id").get<int>();
            ev.name = e.at("name").get<std::string>();
            ev.friendlyName = e.value("friendlyName", ev.name);
            ev.start = e.value("start", "");
            ev.end = e.value("end", "");
            ev.welcome = e.value("welcome", "");
            s.events[ev.id] = ev;
            s.nextEvent = std::max(s.nextEvent, ev.id + 1);
        }
        for (const auto& pj : j.value("players", json::array())) {
            User u;
            u.id = pj.at("id").get<int>();
            u.username = pj.at("username").get<std::string>();
            u.credential = pj.value("password", "");
            u.firstName = pj.value("firstName", "");
            u.lastName = pj.value("lastName", "");
            u.displayName = pj.value("displayName", "");
            u.photoURL = pj.value("photo", false) ? "{base}/__images/standin_photo_" + num(u.id) + ".png" : "";
            u.bot = pj.value("bot", false);
            u.color = parseColor(pj.value("color", json()), 0x049FD9);
            u.iconID = pj.value("iconID", 1);
            u.coins = pj.value("coins", 0);
            u.earnings = pj.value("earnings", u.coins);
            u.fifty = pj.value("fiftyfifties", 0);
            u.freeze = pj.value("freezes", 0);
            u.audience = pj.value("audiences", 0);
            u.versusScore = pj.value("versusScore", 0);
            u.groupScore = pj.value("groupScore", 0);
            u.lifeVersusScore = pj.value("lifetimeVersusScore", u.versusScore);
            u.lifeGroupScore = pj.value("lifetimeGroupScore", u.groupScore);
            u.rankedWins = pj.value("rankedWins", 0);
            u.rankedLosses = pj.value("rankedLosses", 0);
            u.lifeWins = pj.value("lifetimeWins", u.rankedWins);
            u.lifeLosses = pj.value("lifetimeLosses", u.rankedLosses);
            u.groupWins = pj.value("rankedGroupWins", 0);
            u.groupLosses = pj.value("rankedGroupLosses", 0);
            u.lifeGroupWins = pj.value("lifetimeGroupWins", u.groupWins);
            u.lifeGroupLosses = pj.value("lifetimeGroupLosses", u.groupLosses);
            u.lastLogon = pj.value("lastLogon", "");
            for (int e : pj.value("events", std::vector<int>{})) u.enteredEvents.push_back(e);
            s.users[u.id] = u;
            s.nextUser = std::max(s.nextUser, u.id + 1);
        }
        for (const auto& f : j.value("friends", json::array())) {
            int a = f.at("from").get<int>(), b = f.at("to").get<int>();
            Friendship fr;
            fr.requester = a;
            fr.accepted = f.value("accepted", true);
            fr.since = f.value("since", "2024-01-01 12:00:00.000");
            s.friendships[{std::min(a, b), std::max(a, b)}] = fr;
        }
        for (const auto& n : j.value("notifications", json::array())) {
            s.addNotice(n.at("userid").get<int>(), n.value("message", ""), n.value("target", ""));
        }
        for (const auto& n : j.value("newUserNotifications", json::array())) s.newUserNotices.push_back(n);
        for (const auto& a : j.value("ads", json::array())) {
            Ad ad;
            ad.id = a.at("id").get<int>();
            ad.banner = a.value("banner", true);
            ad.category = a.value("category", 0);
            ad.priority = a.value("priority", false);
            ad.description = a.value("description", "");
            ad.navigation = a.value("navigation", "");
            ad.label = a.value("label", ad.description);
            ad.color = parseColor(a.value("color", json()), 0x049FD9);
            s.ads.push_back(ad);
        }
        for (const auto& q : j.value("questions", json::array())) {
            Question qu;
            qu.id = q.at("id").get<int>();
            qu.category = q.at("category").get<int>();
            qu.difficulty = q.value("difficulty", 1);
            qu.multiplier = q.value("multiplier", 1);
            qu.text = q.at("question").get<std::string>();
            qu.correct = q.at("correct").get<std::string>();
            auto wrong = q.at("wrong").get<std::vector<std::string>>();
            if (wrong.size() != 3) throw std::runtime_error("question " + num(qu.id) + " needs three wrong answers");
            qu.wrong = {wrong[0], wrong[1], wrong[2]};
            qu.order = q.value("order", "");
            qu.uploadedBy = q.value("uploadedBy", 0);
            s.bank.push_back(qu);
            s.nextQuestion = std::max(s.nextQuestion, qu.id + 1);
        }
    } catch (const std::exception& e) {
        if (error) *error = std::string("bad fixture: ") + e.what();
        Impl empty;
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->adopt(empty);
        return false;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->adopt(s);
    return true;
}

// Takes over the state of `s` (the handlers and the mutex stay those of this object, since other
// threads may be waiting on it).
void Service::Impl::adopt(Impl& s) {
    Impl& d = *this;
    d.settings = s.settings;
    d.appVars = std::move(s.appVars);
    d.levels = std::move(s.levels);
    d.store = std::move(s.store);
    d.achievements = std::move(s.achievements);
    d.events = std::move(s.events);
    d.users = std::move(s.users);
    d.friendships = std::move(s.friendships);
    d.notices = std::move(s.notices);
    d.newUserNotices = std::move(s.newUserNotices);
    d.ads = std::move(s.ads);
    d.bank = std::move(s.bank);
    d.rooms.clear();
    d.invites.clear();
    d.transfers.clear();
    d.pendingResets.clear();
    d.imageCache.clear();
    d.nextUser = s.nextUser;
    d.nextRoom = s.nextRoom;
    d.nextInvite = s.nextInvite;
    d.nextNotice = s.nextNotice;
    d.nextEvent = s.nextEvent;
    d.nextTransfer = s.nextTransfer;
    d.nextQuestion = s.nextQuestion;
    d.adRotation.clear();
}

Reply Service::handle(const std::string& operation, const Params& params, const std::string& base) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->handlers.find(operation);
    if (it == impl_->handlers.end()) return Reply::error("Unknown operation.");
    return it->second(params, base);
}

std::optional<std::string> Service::image(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl& s = *impl_;
    if (auto it = s.imageCache.find(fileName); it != s.imageCache.end()) return it->second;
    auto idAfter = [&](const std::string& prefix) -> std::optional<int> {
        if (fileName.rfind(prefix, 0) != 0 || fileName.size() < prefix.size() + 5) return std::nullopt;
        if (fileName.substr(fileName.size() - 4) != ".png") return std::nullopt;
        std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - 4);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit) || digits.size() > 9) return std::nullopt;
        return std::stoi(digits);
    };
    std::string png;
    if (auto id = idAfter("standin_ad_")) {
        auto ad = std::find_if(s.ads.begin(), s.ads.end(), [&](const Ad& a) { return a.id == *id; });
        if (ad == s.ads.end()) return std::nullopt;
        png = ad->banner ? Images::card(1080, 216, ad->color, ad->label) : Images::card(1080, 1920, ad->color, ad->label);
    } else if (auto uid = idAfter("standin_photo_")) {
        User* u = s.user(*uid);
        if (!u) return std::nullopt;
        png = Images::photo(400, u->color, u->displayName.empty() ? u->username : u->displayName);
    } else {
        return std::nullopt;
    }
    s.imageCache[fileName] = png;
    return png;
}

int Service::inviteFromBot(int userId, int categoryID) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl& s = *impl_;
    if (!s.user(userId)) return 0;
    int host = 0;
    for (const auto& [id, u] : s.users) {
        if (u.bot) {
            host = id;
            break;
        }
    }
    if (!host) return 0;
    Room& r = s.newRoom(15, categoryID, 0, true, host);
    s.seat(r, host);
    Invite inv;
    inv.id = s.nextInvite++;
    inv.roomId = r.id;
    inv.from = host;
    inv.to = userId;
    inv.code = randomToken(6, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    inv.createdOn = nowText();
    inv.expiration = laterText(60);
    s.invites[inv.id] = inv;
    return inv.id;
}

bool Service::befriend(int fromId, int toId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->befriend(fromId, toId);
}

bool Service::notify(int userId, const std::string& message, const std::string& target) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->user(userId)) return false;
    impl_->addNotice(userId, message, target);
    return true;
}

Service::Settings& Service::settings() { return impl_->settings; }

std::optional<int> Service::userIdByName(const std::string& username) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    User* u = impl_->userByName(username);
    return u ? std::optional<int>(u->id) : std::nullopt;
}

std::optional<std::string> Service::credentialOf(const std::string& username) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    User* u = impl_->userByName(username);
    return u ? std::optional<std::string>(u->credential) : std::nullopt;
}

std::size_t Service::questionCount(int categoryID) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->bank.begin(), impl_->bank.end(), [&](const Question& q) {
        return categoryID <= 0 || q.category == categoryID;
    }));
}

} // namespace standin
