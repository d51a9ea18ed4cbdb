/*
 * Turns a tab and a period into a service operation with its flags and row style, then picks the
 * matching `Database` call by the operation's name. The result also depends on what was shown
 * before, because the caller passes in the bar type of its last request.
 */
#include "scenes/boards/BoardRequest.h"
#include "controls/ProfileBar.h"

namespace scenes::boards {

using controls::ProfileBar;

BoardRequest BoardRequest::of(const std::string& tab, bool lifetime, controls::ProfileBarType shownBarType) {
    if (tab == "event") {
        // Going from the versus tab to the all-time event board gives false. Switching that board
        // to daily then gives true, as the previous type is now the all-time event one.
        const bool group = shownBarType == ProfileBar::TYPE_GROUP_LEADERBOARD ||
                           shownBarType == ProfileBar::TYPE_GROUP_LEADERBOARD_ALL_TIME ||
                           shownBarType == ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME;
        if (lifetime) return {"GetLifetimeEventLeaderboard", group, false, ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME};
        return {"GetEventLeaderboard", group, false, ProfileBar::TYPE_EVENT_LEADERBOARD};
    }
    if (tab == "group")
        return {"GetLeaderboard", true, lifetime,
                lifetime ? ProfileBar::TYPE_GROUP_LEADERBOARD_ALL_TIME : ProfileBar::TYPE_GROUP_LEADERBOARD};
    // Any tab name other than "event" and "group" ends here, on the versus board.
    return {"GetLeaderboard", false, lifetime,
            lifetime ? ProfileBar::TYPE_LEADERBOARD_ALL_TIME : ProfileBar::TYPE_LEADERBOARD};
}

void BoardRequest::send(int userid, int eventid, architecture::Database::XMLHandler onData) const {
    using architecture::Database;
    // The service's event operations take "head to head", the negation of putting the group first.
    if (operation == "GetEventLeaderboard")
        Database::getDailyEventLeaderboard(eventid, userid, !prioritizeGroup, std::move(onData));
    else if (operation == "GetLifetimeEventLeaderboard")
        Database::getLifetimeEventLeaderboard(eventid, userid, !prioritizeGroup, std::move(onData));
    else
        Database::getLeaderboard(userid, prioritizeGroup, prioritizeLifetime, std::move(onData));
}

} // namespace scenes::boards
