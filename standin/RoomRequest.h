#pragma once
#include "standin/State.h"
#include <optional>

namespace standin {

// The opening that the room operations share: the player must present their credential, the
// room the request names must exist and the player must hold a seat in it. Each check that
// fails gives its own reply; a check whose reply is left empty is optional (the pointer may then
// be null).
struct RoomRequest {
    struct Checks {
        const char* userKey = "userid";
        const char* roomKey = "roomid";
        std::optional<Reply> noRoom = Reply::error("Room not found.");
        std::optional<Reply> noSeat = Reply::error("You are not in this room.");
    };

    User* user = nullptr;
    Room* room = nullptr;
    Seat* seat = nullptr;
    std::optional<Reply> refusal; // set when a check failed: the handler answers with it

    static RoomRequest open(State& s, const Params& p, const Checks& checks);
};

} // namespace standin
