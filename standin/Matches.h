#pragma once
#include "standin/State.h"

namespace standin {

// Rooms and the matches played in them: seating, the simulated players' moves, results.

// A new room with its question set; `numPlayers` is kept within 1..50.
Room& newRoom(State& s, int numPlayers, int category, int eventId, bool isPrivate, int host);
// Seats the player in a free seat, unless already seated.
void seat(Room& r, int userId);
// The room as GetRoomInfo and the joining operations answer it: one row per seat (free seats
// only until the room is filled).
Reply roomReply(const Room& r);
// An open public room of that kind with a free seat for `userId`, or null.
Room* openRoomFor(State& s, int numPlayers, int category, int eventId, int userId);

// One poll of the room by a person: simulated players may join, and then act.
void poll(State& s, Room& r);
// Work that simulated players do whenever a person's request touches their room.
void tick(State& s, Room& r);
// Adds one finished seat's score to the player's totals.
void applyResult(State& s, User& u, Room& r, const Seat& seat, bool ranked);
// A room is done when every seated player has finished; a room of several seats also needs
// more than one player, so a person who played alone waits for the next one to join.
void checkCompleted(State& s, Room& r);

} // namespace standin
