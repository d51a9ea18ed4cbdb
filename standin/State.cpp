/*
 * Finds players, rooms and events, builds the attribute row that describes a player, and creates
 * players, notifications, invitations and friendships. The look-ups return pointers into the maps
 * of State, null when nothing matches and valid until that entry is erased. A row works out its
 * level, best category, open challenges and ranks from the current state each time. Players,
 * notifications and invitations draw their ids from counters in State, and a new player also
 * receives the notifications in `newUserNotices`.
 */
#include "standin/State.h"
#include "standin/Formatting.h"
#include "standin/ParamReading.h"

namespace standin {

namespace {

// 1 plus the number of players ahead on `metric`.
template <typename F> int rankBy(const std::map<int, User>& users, const User& u, F metric) {
    // Equal scores share a rank: 50, 50 and 30 give 1, 1 and 3. Comparing `u` with itself adds
    // nothing.
    int r = 1;
    for (const auto& [id, o] : users) r += metric(o) > metric(u);
    return r;
}

} // namespace

// An absent id gives null just as an unknown one does, so a parsed parameter can be passed in
// unchecked.
User* State::user(std::optional<int> id) {
    if (!id) return nullptr;
    auto it = users.find(*id);
    return it == users.end() ? nullptr : &it->second;
}

// Letter case is ignored. The map is walked by rising id, so the lowest id wins if two names
// match.
User* State::userByName(const std::string& name) {
    for (auto& [id, u] : users) {
        if (lower(u.username) == lower(name)) return &u;
    }
    return nullptr;
}

Room* State::room(std::optional<int> id) {
    if (!id) return nullptr;
    auto it = rooms.find(*id);
    return it == rooms.end() ? nullptr : &it->second;
}

Event* State::eventByName(const std::string& name) {
    for (auto& [id, e] : events) {
        if (lower(e.name) == lower(name)) return &e;
    }
    return nullptr;
}

bool State::isBot(int id) {
    auto* u = user(id);
    return u && u->bot;
}

// With credential checks switched off, existence alone is enough. Otherwise a player whose stored
// credential is empty is refused, even when the request sends an empty one.
bool State::authorized(const Params& p, const char* userKey, const char* credKey) {
    User* u = user(number(p, userKey));
    if (!u) return false;
    if (!settings.checkCredentials) return true;
    auto cred = text(p, credKey);
    return cred && !u->credential.empty() && *cred == u->credential;
}

Reply State::invalidCredentials() { return Reply::error("Invalid Credentials"); }

// Takes the highest level whose score is reached, whatever the order of `levels`. With scores 0,
// 100 and 300 for levels 1 to 3, 150 xp gives level 2; level 1 is the floor.
int State::levelFor(int xp) const {
    int level = 1;
    for (const auto& l : levels) {
        if (xp >= l.score && l.level > level) level = l.level;
    }
    return level;
}

// Categories run from 1 to 6 and slot 0 is not read. The strict comparison keeps the lowest
// category on a tie, so a player without correct answers gets 1.
int State::bestCategory(const User& u) const {
    int best = 1;
    for (int c = 2; c <= 6; ++c) {
        if (u.correctByCategory[c] > u.correctByCategory[best]) best = c;
    }
    return best;
}

int State::openChallenges(int userId) const {
    int n = 0;
    for (const auto& [id, inv] : invites) n += inv.to == userId;
    return n;
}

Reply::Attrs State::userAttrs(const User& u, const std::string& base, bool withPassword) {
    Reply::Attrs a;
    if (withPassword) a.emplace_back("Password", u.credential);
    // Stays null when `currentEvent` matches no event; both event names are then sent empty.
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
        {"VersusRank", num(rankBy(users, u, [](const User& o) { return o.versusScore; }))},
        {"GroupRank", num(rankBy(users, u, [](const User& o) { return o.groupScore; }))},
        {"LifetimeWins", num(u.lifeWins)},
        {"LifetimeLosses", num(u.lifeLosses)},
        {"LifetimeGroupWins", num(u.lifeGroupWins)},
        {"LifetimeGroupLosses", num(u.lifeGroupLosses)},
        {"LifetimeVersusScore", num(u.lifeVersusScore)},
        {"LifetimeGroupScore", num(u.lifeGroupScore)},
        {"LifetimeVersusRank", num(rankBy(users, u, [](const User& o) { return o.lifeVersusScore; }))},
        {"LifetimeGroupRank", num(rankBy(users, u, [](const User& o) { return o.lifeGroupScore; }))},
        {"LastLogon", u.lastLogon},
        {"CurrentEventName", ev ? ev->name : ""},
        {"CurrentEventFriendlyName", ev ? ev->friendlyName : ""},
    });
    return a;
}

Reply State::userReply(const User& u, const std::string& base, bool withPassword) {
    Reply r;
    r.row(userAttrs(u, base, withPassword));
    return r;
}

// The name is not compared with existing ones here. The returned reference stays valid when more
// players are added, because a std::map does not move its entries.
User& State::createUser(const std::string& username) {
    int id = nextUser++;
    User& u = users[id];
    u.id = id;
    u.username = username;
    u.credential = randomToken(32, kCredentialAlphabet);
    u.coins = settings.newUserCoins;
    u.fifty = settings.newUserFiftyFifties;
    u.freeze = settings.newUserFreezes;
    u.audience = settings.newUserAudiences;
    u.color = 0x049FD9;
    u.lastLogon = nowText();
    for (const auto& n : newUserNotices) addNotice(id, n.message, n.target);
    return u;
}

void State::addNotice(int userId, const std::string& message, const std::string& target) {
    Notice n;
    n.id = nextNotice++;
    n.message = message;
    n.target = target;
    n.createdOn = nowText();
    // Counted in minutes: 7 * 24 * 60 = 10080, one week.
    n.expiration = laterText(7 * 24 * 60);
    notices[userId].push_back(n);
}

int State::addInvite(int roomId, int from, int to) {
    Invite inv;
    inv.id = nextInvite++;
    inv.roomId = roomId;
    inv.from = from;
    inv.to = to;
    inv.code = randomToken(6, kCodeAlphabet);
    inv.createdOn = nowText();
    inv.expiration = laterText(60);
    invites[inv.id] = inv;
    return inv.id;
}

bool State::befriend(int from, int to) {
    if (from == to || !user(from) || !user(to)) return false;
    // Ordering the ids gives each pair one key: requests from 7 to 3 and from 3 to 7 both find (3,
    // 7).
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
        // The other side had asked first, so this request accepts theirs and `since` moves to now.
        // A repeated request from the same side changes nothing and still returns true.
        it->second.accepted = true;
        it->second.since = nowText();
    }
    return true;
}

} // namespace standin
