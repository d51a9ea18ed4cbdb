#pragma once
#include "architecture/game/User.h"
#include "controls/ProfileBar.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/xml/XMLNode.h"
#include <vector>

namespace scenes::boards {

// What the leaderboard screens do with a reply's rows.
class BoardRows {
public:
    // The reply's rows that describe players: a row carrying an `Error` is not a player.
    static std::vector<platform::xml::XMLNodePtr> of(const platform::xml::XMLNodePtr& reply);
    // Whether the row's user is the signed-in player, by `ID` or by `UsersID`.
    static bool isOwn(const architecture::game::User& user);
    // Moves the listed rows after `row` up by one row, closing the place `row` leaves in the list.
    static void closeGap(const controls::ProfileBarPtr& row);
    // A one-unit strip under the last listed row, so the list scrolls to the end of it.
    static void endStrip(const platform::ui::ScrollContainerPtr& list);
};

} // namespace scenes::boards
