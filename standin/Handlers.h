#pragma once
#include "standin/State.h"
#include <functional>
#include <map>
#include <string>

namespace standin {

// One service operation: the request's parameters and the service's own address in, the reply
// out. Handlers run under the service's lock and work on the state they were registered with.
using Handler = std::function<Reply(const Params&, const std::string& base)>;
using Handlers = std::map<std::string, Handler>;

// The operations, by domain.
void addPlayerHandlers(State& s, Handlers& h); // sign-in, registration, profile, achievements, transfer
void addRoomHandlers(State& s, Handlers& h);   // rooms and matches
void addSocialHandlers(State& s, Handlers& h); // friends, other players, invitations, notifications
void addEventHandlers(State& s, Handlers& h);  // events and leaderboards
void addStoreHandlers(State& s, Handlers& h);  // power-ups, the store, advertisements, app content

inline Handlers allHandlers(State& s) {
    Handlers h;
    addPlayerHandlers(s, h);
    addRoomHandlers(s, h);
    addSocialHandlers(s, h);
    addEventHandlers(s, h);
    addStoreHandlers(s, h);
    return h;
}

} // namespace standin
