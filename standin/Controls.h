#pragma once
#include "standin/State.h"

namespace standin {

// Development and test controls that act as another player would.

// A simulated player hosts a private room and invites `userId`: the first one without an
// invitation pending for that player, so that several invitations come from different senders.
// Returns the invitation id, or 0 when there is no such player or no simulated player to host.
int inviteFromBot(State& s, int userId, int categoryID);

} // namespace standin
