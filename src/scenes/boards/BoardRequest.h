#pragma once
#include "architecture/Database.h"
#include "controls/ProfileBarType.h"
#include <string>

namespace scenes::boards {

// Which board a tab and period ask for, and how its rows are drawn.
struct BoardRequest {
    std::string operation;  // "GetLeaderboard", "GetEventLeaderboard" or "GetLifetimeEventLeaderboard"
    bool prioritizeGroup = false;
    bool prioritizeLifetime = false; // GetLeaderboard only
    controls::ProfileBarType barType = controls::ProfileBarType::None;

    // The board of `tab` ("versus", "group" or "event") for the period. An event board puts the
    // group board first exactly when the rows shown before were a group board or the all-time
    // event board.
    static BoardRequest of(const std::string& tab, bool lifetime, controls::ProfileBarType shownBarType);

    // Sends it for `userid` (and `eventid` on the event boards).
    void send(int userid, int eventid, architecture::Database::XMLHandler onData) const;
};

} // namespace scenes::boards
