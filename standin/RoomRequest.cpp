/*
 * Runs the checks in a fixed order, credential, room, then seat, and returns at the first that
 * cannot go on, leaving the later pointers null for the handler.
 */
#include "standin/RoomRequest.h"
#include "standin/ParamReading.h"

namespace standin {

RoomRequest RoomRequest::open(State& s, const Params& p, const Checks& checks) {
    RoomRequest q;
    if (!s.authorized(p, checks.userKey)) {
        q.refusal = State::invalidCredentials();
        return q;
    }
    q.user = s.user(number(p, checks.userKey));
    q.room = s.room(number(p, checks.roomKey));
    if (!q.room) {
        q.refusal = checks.noRoom;
        return q;
    }
    q.seat = q.room->seatOf(q.user->id);
    if (!q.seat) q.refusal = checks.noSeat;
    return q;
}

} // namespace standin
