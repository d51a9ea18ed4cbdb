#pragma once
#include "standin/State.h"

namespace standin {

// Development and test controls that act as another player would.

// A simulated player hosts a private room and invites `userId`. Returns the invitation id, or 0
// when there is no such player or no simulated player to host.
int inviteFromBot(State& s, int userId, int categoryID);

} // namespace standin
