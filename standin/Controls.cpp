#include "standin/Controls.h"
#include "standin/Matches.h"

namespace standin {

int inviteFromBot(State& s, int userId, int categoryID) {
    if (!s.user(userId)) return 0;
    // Each simulated player invites once at a time: the next invitation comes from the next one
    // who has none pending for this player (from the first again when all have).
    int host = 0;
    for (const auto& [id, u] : s.users) {
        if (!u.bot) continue;
        if (!host) host = id;
        bool pending = false;
        for (const auto& [inviteId, inv] : s.invites) pending |= inv.from == id && inv.to == userId;
        if (!pending) {
            host = id;
            break;
        }
    }
    if (!host) return 0;
    Room& r = newRoom(s, 15, categoryID, 0, true, host);
    seat(r, host);
    return s.addInvite(r.id, host, userId);
}

} // namespace standin
