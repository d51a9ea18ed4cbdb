/*
 * Registers the operations for friends, invitations and notifications in the handler table. Each
 * handler is a closure holding a reference to the shared state, so that state must outlive the
 * table. No handler locks anything: `Service::handle` already holds the service's mutex when it
 * calls one. Operations acting for a player generally check the credential first, then read
 * parameters, change or list the state, and answer with rows, an empty reply or an error.
 */
#include "standin/Formatting.h"
#include "standin/Handlers.h"
#include "standin/Matches.h"
#include "standin/ParamReading.h"
#include <algorithm>
#include <set>

namespace standin {

namespace {

void addFriends(State& s, Handlers& h) {
    h["GetFriends"] = [&s](const Params& p, const std::string& base) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        // The dereference has no check of its own; it relies on `authorized` having refused a
        // request without a usable `userid`. The other handlers here that follow this pattern rely
        // on the same.
        int me = *number(p, "userid");
        Reply r;
        // One entry stands for both directions of a friendship, so the caller may be either half
        // of the key.
        for (auto& [key, f] : s.friendships) {
            if (key.first != me && key.second != me) continue;
            int other = key.first == me ? key.second : key.first;
            User* o = s.user(other);
            if (!o) continue;
            Reply::Attrs a = s.userAttrs(*o, base);
            // A pending request reads differently from each side. If player 5 asked player 2, then
            // 5 sees "Awaiting Confirmation" and 2 sees "Requires Confirmation".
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
    h["GetRecentUsers"] = [&s](const Params& p, const std::string& base) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        Reply r;
        // Ids that no longer name a player are skipped. An empty result is a plain reply without
        // rows here, not an error as in `GetFriends`.
        for (int id : s.user(number(p, "userid"))->recent) {
            if (User* o = s.user(id)) r.row(s.userAttrs(*o, base));
        }
        return r;
    };
    // Finds players for whom at least one term occurs in at least one of four name fields,
    // ignoring case. The parameter a term came from does not matter: "ann" sent as `username` also
    // finds the display name "Joanna".
    h["SearchForUser"] = [&s](const Params& p, const std::string& base) {
        std::set<std::string> terms;
        for (const char* k : {"username", "firstName", "lastName", "displayName"}) {
            auto t = text(p, k);
            // An empty term has to be left out, since `find` locates an empty string in every
            // field and the search would return everybody. The set folds equal terms into one.
            if (t && !t->empty()) terms.insert(lower(*t));
        }
        auto me = number(p, "userid");
        Reply r;
        for (auto& [id, u] : s.users) {
            if (me && id == *me) continue;
            bool match = false;
            for (const auto& t : terms) {
                for (const auto* field : {&u.username, &u.displayName, &u.firstName, &u.lastName}) {
                    // Collects into one flag, so a player matching several terms or fields still
                    // gives a single row.
                    match |= lower(*field).find(t) != std::string::npos;
                }
            }
            if (match) r.row(s.userAttrs(u, base));
        }
        if (r.elements().empty()) return Reply::error("No users found.");
        return r;
    };
    h["AddFriend"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        // A missing `friendid` becomes 0, and whatever `befriend` refuses is reported as an
        // unknown user.
        if (!s.befriend(*number(p, "userid"), number(p, "friendid").value_or(0))) {
            return Reply::error("User not found.");
        }
        return Reply();
    };
    h["RejectFriend"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        int a = *number(p, "userid"), b = number(p, "friendid").value_or(0);
        // Keys hold the smaller id first, so player 7 rejecting player 3 erases {3, 7}. This
        // removes a pending request and an accepted friendship alike; if there is none, the reply
        // is still a success.
        s.friendships.erase({std::min(a, b), std::max(a, b)});
        return Reply();
    };
}

void addInvitations(State& s, Handlers& h) {
    h["CheckInvites"] = [&s](const Params& p, const std::string& base) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        int me = *number(p, "userid");
        Reply r;
        for (const auto& [id, inv] : s.invites) {
            if (inv.to != me) continue;
            User* from = s.user(inv.from);
            // An invitation whose sender no longer exists is still listed, just without the
            // sender's attributes.
            Reply::Attrs a = from ? s.userAttrs(*from, base) : Reply::Attrs{};
            a.insert(a.begin(), {{"InviteID", num(inv.id)}, {"RoomID", num(inv.roomId)}, {"Code", inv.code},
                                 {"CreatedOn", inv.createdOn}, {"Expiration", inv.expiration}});
            r.row(std::move(a));
        }
        return r;
    };
    h["InvitePlayer"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        // The room's id arrives in the parameter named `questionset`. Only a private room that is
        // not yet filled can be invited to.
        Room* r = s.room(number(p, "questionset"));
        User* to = s.user(number(p, "playerid"));
        if (!r || !r->isPrivate || r->filled) return Reply::error("Room not found.");
        if (!to) return Reply::error("User not found.");
        // Inviting the same player to the same room again succeeds without adding a second
        // invitation.
        for (const auto& [id, inv] : s.invites) {
            if (inv.roomId == r->id && inv.to == to->id) return Reply();
        }
        s.addInvite(r->id, *number(p, "userid"), to->id);
        return Reply();
    };
    h["AcceptInvite"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        int me = *number(p, "userid");
        auto it = s.invites.find(number(p, "inviteid").value_or(0));
        if (it == s.invites.end() || it->second.to != me) return Reply::error("This invitation is no longer valid.");
        // The room is looked up before the erase, which invalidates `it`. The invitation is used
        // up even when the room turns out to be unavailable.
        Room* r = s.room(it->second.roomId);
        s.invites.erase(it);
        // A full room still admits a player who already has a seat in it, so only newcomers need a
        // free one.
        if (!r || r->filled || r->closed || (!r->seatOf(me) && !r->freeSeat())) {
            return Reply::error("This game is no longer available.");
        }
        seat(*r, me);
        return roomReply(*r);
    };
    h["RejectInvite"] = [&s](const Params& p, const std::string&) {
        s.invites.erase(number(p, "inviteID").value_or(0));
        return Reply();
    };
}

void addNotifications(State& s, Handlers& h) {
    h["CheckNotifications"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        Reply r;
        // `operator[]` creates an empty list for a player who has none yet, so reading and
        // clearing need no special case.
        auto& list = s.notices[*number(p, "userid")];
        for (const auto& n : list) {
            r.row({{"ID", num(n.id)}, {"Message", n.message}, {"CreatedOn", n.createdOn},
                   {"ButtonTarget", n.target}, {"Read", "0"}, {"Expiration", n.expiration}});
        }
        // Each notification is handed out once.
        list.clear();
        return r;
    };
    h["NotifyUsers"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        int me = *number(p, "userid");
        std::string message = textOr(p, "message");
        if (message.empty()) return Reply::error("The message is empty.");
        // Without an `eventid` the message goes to every player except the sender and the
        // simulated ones; with one, only to those among them who entered that event. Reaching
        // nobody still counts as success.
        auto eventId = number(p, "eventid");
        for (auto& [id, u] : s.users) {
            if (id == me || u.bot) continue;
            if (eventId && std::find(u.enteredEvents.begin(), u.enteredEvents.end(), *eventId) == u.enteredEvents.end()) continue;
            s.addNotice(id, message, "");
        }
        return Reply();
    };
}

} // namespace

// Handlers are stored by assignment, so registering a name a second time would replace the earlier
// handler.
void addSocialHandlers(State& s, Handlers& h) {
    addFriends(s, h);
    addInvitations(s, h);
    addNotifications(s, h);
}

} // namespace standin
