#include "standin/Controls.h"
#include "standin/Matches.h"

namespace standin {

int inviteFromBot(State& s, int userId, int categoryID) {
    if (!s.user(userId)) return 0;
    int host = 0;
    for (const auto& [id, u] : s.users) {
        if (u.bot) {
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
