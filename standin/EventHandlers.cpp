/*
 * Registers the request handlers for joining, creating and listing events and for the overall and
 * event leaderboards. Each handler is a lambda stored under its request name that reads its
 * parameters, works directly on the shared State and returns a Reply of attribute rows or an
 * error. The boards all pass through leaderboard(), which sorts, cuts and numbers the players,
 * while eventBoard() chooses who takes part and swaps in the event's own scores. The lambdas hold
 * a reference to the State, so it must outlive the handler table.
 */
#include "standin/Formatting.h"
#include "standin/Handlers.h"
#include "standin/ParamReading.h"
#include <algorithm>
#include <cctype>

namespace standin {

namespace {

Reply::Attrs eventAttrs(const Event& e) {
    return {{"ID", num(e.id)},           {"Name", e.name},     {"FriendlyName", e.friendlyName},
            {"StartDate", e.start},      {"EndDate", e.end},   {"WelcomeMessage", e.welcome}};
}

// The players in `list`, best first on `metric` (ties by id), cut to the leaderboard's size.
// `adjust` may rewrite a row, given the player's place.
Reply leaderboard(State& s, std::vector<User*> list, const std::function<int(const User&)>& metric,
                  const std::string& base,
                  const std::function<void(Reply::Attrs&, const User&, int)>& adjust = nullptr) {
    // Breaking ties by id gives a fixed order, so equal scores do not change places between two
    // requests.
    std::stable_sort(list.begin(), list.end(), [&](User* a, User* b) {
        int ma = metric(*a), mb = metric(*b);
        return ma != mb ? ma > mb : a->id < b->id;
    });
    // The cut comes after the sort, so it drops the lowest players and not merely the last ones in
    // the list.
    if (static_cast<int>(list.size()) > s.settings.leaderboardSize) list.resize(s.settings.leaderboardSize);
    Reply rep;
    int place = 0;
    for (User* u : list) {
        Reply::Attrs a = s.userAttrs(*u, base);
        a.emplace_back("UsersID", num(u->id));
        // Places simply count rows, so tied players get different ones: scores 50, 50 and 40 are
        // placed 1, 2 and 3.
        ++place;
        if (adjust) adjust(a, *u, place);
        rep.row(std::move(a));
    }
    return rep;
}

// Replaces the value where the name already stands, keeping its position, and appends it
// otherwise. Appending blindly would leave a row with two values for one name.
void setAttr(Reply::Attrs& a, const std::string& name, const std::string& value) {
    for (auto& [k, v] : a) {
        if (k == name) {
            v = value;
            return;
        }
    }
    a.emplace_back(name, value);
}

// The players who entered the event, by their score in it.
Reply eventBoard(State& s, const std::string& base, Event* e, bool group) {
    if (!e) return Reply::error("No event found with that name.");
    auto& scores = group ? e->groupScores : e->versusScores;
    std::vector<User*> list;
    for (auto& [id, u] : s.users) {
        // Having entered is what counts, not having a score: an entrant without one is listed with
        // 0, and a score of someone who never entered is not shown.
        if (std::find(u.enteredEvents.begin(), u.enteredEvents.end(), e->id) != u.enteredEvents.end()) {
            list.push_back(&u);
        }
    }
    auto score = [&scores](const User& u) {
        // find() is used because operator[] would add a zero entry to the event's scores merely by
        // looking.
        auto it = scores.find(u.id);
        return it == scores.end() ? 0 : it->second;
    };
    // A row carries the player's points in this event in place of the overall ones, so a board
    // shows the event's standings whichever scores it adds up.
    auto eventScore = [](const std::map<int, int>& m, int id) {
        auto it = m.find(id);
        return it == m.end() ? 0 : it->second;
    };
    return leaderboard(s, list, score, base, [&](Reply::Attrs& a, const User& u, int place) {
        const std::string versus = num(eventScore(e->versusScores, u.id)), grp = num(eventScore(e->groupScores, u.id));
        setAttr(a, "VersusScore", versus);
        setAttr(a, "GroupScore", grp);
        setAttr(a, "LifetimeVersusScore", versus);
        setAttr(a, "LifetimeGroupScore", grp);
        // The rank is the place on this board, so on a group board it follows the group scores
        // although the attribute is named for versus.
        setAttr(a, "VersusRank", num(place));
    });
}

void addEvents(State& s, Handlers& h) {
    h["JoinEvent"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        User* u = s.user(number(p, "userid"));
        // The player leaves the current event before the name is looked at, so a request without a
        // name, or with an unknown one, ends with no current event.
        u->currentEvent = 0;
        auto name = text(p, "name");
        Event* e = name ? s.eventByName(*name) : nullptr;
        // Leaving is also answered through Reply::error, with its own message; only a successful
        // join returns a row.
        if (!e) return Reply::error(name ? "No event found with that name." : "You left the event.");
        u->currentEvent = e->id;
        // Joining again must not list the event twice. The entry stays after the player leaves,
        // which keeps them on the event's board.
        if (std::find(u->enteredEvents.begin(), u->enteredEvents.end(), e->id) == u->enteredEvents.end()) {
            u->enteredEvents.push_back(e->id);
        }
        Reply r;
        r.row(eventAttrs(*e));
        return r;
    };
    h["CreateEvent"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        User* u = s.user(number(p, "userid"));
        std::string name = textOr(p, "name");
        // Whitespace anywhere in the name counts, not only at its ends. The unsigned char
        // parameter matters because isspace() is undefined for negative values.
        bool blank = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
        if (name.empty() || blank || name.size() > 30) {
            return Reply::error("Event names must be 1 to 30 characters long and contain no spaces.");
        }
        if (s.eventByName(name)) return Reply::error("An event with that name already exists.");
        std::string start = textOr(p, "startTime"), end = textOr(p, "endTime");
        if (start.size() < 10 || end.size() < 10) return Reply::error("The event needs a start and an end time.");
        // The times are compared as text, which agrees with their order in time when both are
        // written year first with fixed widths: "2024-05-09" comes before "2024-05-10". Equal
        // times are accepted.
        if (end < start) return Reply::error("An event cannot end before it starts.");
        Event e;
        // The number is taken only after the checks above have passed, so a refused request uses
        // none up.
        e.id = s.nextEvent++;
        e.name = name;
        e.friendlyName = textOr(p, "friendlyName", name);
        e.start = start;
        e.end = end;
        e.welcome = textOr(p, "message");
        e.creator = u->id;
        s.events[e.id] = e;
        // The creator joins at once, as if JoinEvent had been called for the new event.
        u->currentEvent = e.id;
        u->enteredEvents.push_back(e.id);
        Reply r;
        r.row(eventAttrs(e));
        return r;
    };
    h["GetPreviouslyEnteredEvents"] = [&s](const Params& p, const std::string&) {
        User* u = s.user(number(p, "userid"));
        Reply r;
        if (!u) return r;
        // The event to leave out is the one the request names, not the player's stored
        // currentEvent.
        int current = number(p, "currentEventID").value_or(0);
        for (int id : u->enteredEvents) {
            auto it = s.events.find(id);
            // Ids of events that are not in the state are skipped, since a player's list may hold
            // them.
            if (it != s.events.end() && id != current) r.row(eventAttrs(it->second));
        }
        return r;
    };
    h["GetEventDetails"] = [&s](const Params& p, const std::string&) {
        auto it = s.events.find(number(p, "eventid").value_or(0));
        if (it == s.events.end()) return Reply::error("No event found.");
        Reply r;
        r.row(eventAttrs(it->second));
        return r;
    };
}

void addLeaderboards(State& s, Handlers& h) {
    h["GetLeaderboard"] = [&s](const Params& p, const std::string& base) {
        bool group = flag(p, "prioritizeGroup"), lifetime = flag(p, "prioritizeLifetime");
        std::vector<User*> list;
        // Nobody is filtered out here, so simulated players compete on this board too. The
        // pointers refer to the users in the State itself, and only the list of pointers is
        // sorted.
        for (auto& [id, u] : s.users) list.push_back(&u);
        // The two flags pick one of four scores; group decides first, then lifetime or current.
        // They are captured by value.
        std::function<int(const User&)> metric = [group, lifetime](const User& u) {
            if (group) return lifetime ? u.lifeGroupScore : u.groupScore;
            return lifetime ? u.lifeVersusScore : u.versusScore;
        };
        return leaderboard(s, list, metric, base);
    };
    // One lambda is stored under two request names, so the event board and its lifetime form give
    // the same answer.
    auto eventBoardById = [&s](const Params& p, const std::string& base) {
        auto it = s.events.find(number(p, "eventid").value_or(0));
        return eventBoard(s, base, it == s.events.end() ? nullptr : &it->second, flag(p, "prioritizeGroup"));
    };
    h["GetEventLeaderboard"] = eventBoardById;
    h["GetLifetimeEventLeaderboard"] = eventBoardById;
    h["GetStandaloneEventLeaderboard"] = [&s](const Params& p, const std::string& base) {
        // This board is found by name instead of id and ranks by versus score whatever the
        // request's flags say.
        return eventBoard(s, base, s.eventByName(textOr(p, "eventname")), false);
    };
}

} // namespace

void addEventHandlers(State& s, Handlers& h) {
    addEvents(s, h);
    addLeaderboards(s, h);
}

} // namespace standin
