#pragma once
#include <string_view>

namespace architecture::game {

// The kind of match being played (`mode` of `Room`). `None` is the mode before any choice (and
// after a reset); the others are the kinds the mode selector, the group menu, the joins, the
// rematch and an accepted invitation set.
enum class RoomMode : unsigned char { None, Single, Versus, GroupRanked, VersusRematch, Invite, GroupPrivate };

// The mode's word: "single", "versus", "multi", "rematch", "invite", "group"; "" for `None`.
std::string_view toText(RoomMode mode);
// The mode a word names; an empty or unknown word is `None`, a mode no comparison matches.
RoomMode roomModeFromText(std::string_view text);

} // namespace architecture::game
