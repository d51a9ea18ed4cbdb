/*
 * Builds the starting State from a JSON text. The text is first parsed under a depth limit and its
 * real numbers are checked, and then one reader per area copies its section into the State.
 * Sections may be left out, and many fields have defaults, but a missing required field or a value
 * of the wrong type throws, so the caller gets a whole State or an exception. The readers also
 * raise the counters for new ids above those in the fixture. Their order matters, because later
 * ones use what earlier ones stored.
 */
#include "standin/Fixture.h"
#include "standin/Crowd.h"
#include "standin/Formatting.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

namespace {

using json = nlohmann::json;

// Anything but a string, including the null passed when the field is missing, gives the fallback.
uint32_t colorOf(const json& j, uint32_t fallback) {
    return j.is_string() ? parseColor(j.get<std::string>(), fallback) : fallback;
}

void readSettings(const json& j, State& s) {
    if (!j.contains("settings")) return;
    const json& st = j["settings"];
    Service::Settings& o = s.settings;
    // Each setting's present value serves as its default, so a fixture that names only a few
    // leaves the others as they were.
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
    // Only a starting point: readPeople() raises it past the highest player id, so 100 here with a
    // player 250 ends at 251.
    s.nextUser = st.value("firstNewUserId", s.nextUser);
}

void readCatalogue(const json& j, State& s) {
    // Kept in a named variable because items() only refers to the object; called on a temporary,
    // it would be left pointing at a destroyed value during the loop.
    const json appVars = j.value("appVars", json::object());
    for (const auto& [k, v] : appVars.items()) s.appVars[k] = v.get<std::string>();
    for (const auto& l : j.value("levels", json::array())) {
        // at() throws when the key is missing, which marks a required field; value() marks an
        // optional one. The other readers follow the same pattern.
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
        // Keyed by id, so a repeated id replaces the earlier event.
        s.events[ev.id] = ev;
        // Keeps the next created event from taking an id in use: an event 7 moves the counter to
        // at least 8.
        s.nextEvent = std::max(s.nextEvent, ev.id + 1);
    }
}

User readPlayer(const json& pj) {
    User u;
    u.id = pj.at("id").get<int>();
    u.username = pj.at("username").get<std::string>();
    u.credential = pj.value("password", "");
    u.firstName = pj.value("firstName", "");
    u.lastName = pj.value("lastName", "");
    u.displayName = pj.value("displayName", "");
    // "photo" is a yes or no, not an address; the path is made from the id, with {base} left in it
    // as a placeholder.
    u.photoURL = pj.value("photo", false) ? "{base}/__images/standin_photo_" + num(u.id) + ".png" : "";
    u.bot = pj.value("bot", false);
    u.color = colorOf(pj.value("color", json()), 0x049FD9);
    u.iconID = pj.value("iconID", 1);
    u.coins = pj.value("coins", 0);
    // Falls back on the coins just read, so it has to follow them. The lifetime scores, wins and
    // losses below lean on their current counterparts in the same way.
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
    // Ranks reached, by achievement id: {"1": 2} is rank 2 of achievement 1.
    const json ranks = pj.value("achievementRanks", json::object());
    for (const auto& [key, rank] : ranks.items()) {
        // JSON keys are text, so they are checked before conversion. At most eight digits means
        // stoi() gets no more than 99999999, which fits an int; an entry with another kind of key
        // or a rank that is not whole is skipped silently.
        const bool digits = !key.empty() && key.size() < 9 &&
                            std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); });
        if (digits && rank.is_number_integer()) u.achievementRanks[std::stoi(key)] = rank.get<int>();
    }
    for (int r : pj.value("recent", std::vector<int>{})) u.recent.push_back(r);
    return u;
}

void readPeople(const json& j, State& s) {
    for (const auto& pj : j.value("players", json::array())) {
        User u = readPlayer(pj);
        // Done for each player, so the order of ids in the fixture does not matter.
        s.nextUser = std::max(s.nextUser, u.id + 1);
        s.users[u.id] = std::move(u);
    }
    for (const auto& f : j.value("friends", json::array())) {
        int a = f.at("from").get<int>(), b = f.at("to").get<int>();
        Friendship fr;
        fr.requester = a;
        fr.accepted = f.value("accepted", true);
        fr.since = f.value("since", "2024-01-01 12:00:00.000");
        // The key holds the smaller id first, so a pair has one entry whoever asked: from 7 to 3
        // is stored under {3, 7} with 7 as requester. A second entry for the same pair replaces
        // the first.
        s.friendships[{std::min(a, b), std::max(a, b)}] = fr;
    }
    for (const auto& n : j.value("notifications", json::array())) {
        s.addNotice(n.at("userid").get<int>(), n.value("message", ""), n.value("target", ""));
    }
    for (const auto& n : j.value("newUserNotifications", json::array())) {
        // These belong to no player yet and are kept apart from the notices above, which name
        // their user.
        s.newUserNotices.push_back({n.value("message", ""), n.value("target", "")});
    }
}

void readAds(const json& j, State& s) {
    for (const auto& a : j.value("ads", json::array())) {
        Ad ad;
        ad.id = a.at("id").get<int>();
        ad.banner = a.value("banner", true);
        ad.category = a.value("category", 0);
        ad.priority = a.value("priority", false);
        ad.description = a.value("description", "");
        ad.navigation = a.value("navigation", "");
        // Without a label the description is used, so it must be read first.
        ad.label = a.value("label", ad.description);
        ad.color = colorOf(a.value("color", json()), 0x049FD9);
        s.ads.push_back(ad);
    }
}

void readQuestions(const json& j, State& s) {
    for (const auto& q : j.value("questions", json::array())) {
        Question qu;
        qu.id = q.at("id").get<int>();
        qu.category = q.at("category").get<int>();
        qu.difficulty = q.value("difficulty", 1);
        qu.multiplier = q.value("multiplier", 1);
        qu.text = q.at("question").get<std::string>();
        qu.correct = q.at("correct").get<std::string>();
        auto wrong = q.at("wrong").get<std::vector<std::string>>();
        // Exactly three are needed because the next line reads indexes 0 to 2; fewer would read
        // past the end. The id is already set, so the message can name the question.
        if (wrong.size() != 3) throw std::runtime_error("question " + num(qu.id) + " needs three wrong answers");
        qu.wrong = {wrong[0], wrong[1], wrong[2]};
        qu.order = q.value("order", "");
        qu.uploadedBy = q.value("uploadedBy", 0);
        // Questions are appended, not keyed, so two with the same id both stay in the bank.
        s.bank.push_back(qu);
        s.nextQuestion = std::max(s.nextQuestion, qu.id + 1);
    }
}

} // namespace

// Every whole-number field is read as an int; a real number outside the int range (or not
// finite) would not convert, so such a fixture is refused. The walk uses no recursion: a
// fixture may nest deep.
void refuseNumbersOutOfRange(const json& root) {
    // Holds pointers into the tree, not copies, so the tree must not change during the walk. The
    // order of visits does not matter, since one bad number is enough to refuse.
    std::vector<const json*> todo{&root};
    while (!todo.empty()) {
        const json* j = todo.back();
        todo.pop_back();
        if (j->is_number_float()) {
            const double d = j->get<double>();
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. A value such as 3e9 is refused, while 0.75 passes.
            if (!(d >= -2147483648.0 && d <= 2147483647.0))
                throw std::runtime_error("a number is out of range: " + std::to_string(d));
        } else if (j->is_structured()) {
            for (const auto& child : *j) todo.push_back(&child);
        }
    }
}

State readFixture(const std::string& text) {
    State s;
    // A fixture is a few levels deep; a far deeper text is refused as it is read, before any
    // copy of it (copies of a JSON value recurse) could run out of stack.
    constexpr int kMaxDepth = 64;
    json j = json::parse(text, [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) throw std::runtime_error("the fixture nests deeper than " + std::to_string(kMaxDepth) + " levels");
        // Returning true keeps the value just parsed; false would drop it from the result.
        return true;
    });
    refuseNumbersOutOfRange(j);
    // Settings go first because they assign the user counter outright; after readPeople() they
    // would undo its raise.
    readSettings(j, s);
    readCatalogue(j, s);
    readPeople(j, s);
    // Needs the events from readCatalogue() and the players from readPeople(), since it looks up
    // both.
    readCrowd(j, s);
    readAds(j, s);
    readQuestions(j, s);
    return s;
}

} // namespace standin
