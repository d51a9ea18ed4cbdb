#pragma once
#include <string_view>

namespace controls {

// The type of a `ProfileBar` row, which chooses its right-hand part. `None` is no type: a row
// being removed, or one built from a word that names no type; it has no right-hand part.
enum class ProfileBarType : unsigned char {
    None,
    Ready,
    Invite,
    Challenge,
    Leaderboard,
    Score,
    OpenSeat,
    FriendWins,
    AcceptRejectFriend,
    AddFriendRecent,
    FriendRequestSent,
    GroupLeaderboard,
    EventLeaderboard,
    LeaderboardAllTime,
    GroupLeaderboardAllTime,
    EventLeaderboardAllTime,
};

// The type's word ("ready", "leaderboard_alltime", ...); "" for `None`.
std::string_view toText(ProfileBarType type);
// The type a word names; an empty or unknown word is `None`, a row without a right-hand part.
ProfileBarType profileBarTypeFromText(std::string_view text);

} // namespace controls
