/*
 * Translates row types to their words and back by scanning one table, so the two directions cannot
 * disagree. `None` has no pair in it, which gives it the empty word and makes it the answer for a
 * word that is not found.
 */
#include "controls/ProfileBarType.h"
#include <array>
#include <utility>

namespace controls {

namespace {
using T = ProfileBarType;
// The count is written out, so adding a pair means raising it too. A word need not resemble its
// enumerator: `FriendWins` is "friend".
constexpr std::array<std::pair<T, std::string_view>, 15> kWords{{
    {T::Ready, "ready"},
    {T::Invite, "invite"},
    {T::Challenge, "challenge"},
    {T::Leaderboard, "leaderboard"},
    {T::Score, "score"},
    {T::OpenSeat, "open_seat"},
    {T::FriendWins, "friend"},
    {T::AcceptRejectFriend, "add_friend"},
    {T::AddFriendRecent, "add_friend_recent"},
    {T::FriendRequestSent, "friend_request_sent"},
    {T::GroupLeaderboard, "group_leaderboard"},
    {T::EventLeaderboard, "event_leaderboard"},
    {T::LeaderboardAllTime, "leaderboard_alltime"},
    {T::GroupLeaderboardAllTime, "group_leaderboard_alltime"},
    {T::EventLeaderboardAllTime, "event_leaderboard_alltime"},
}};
} // namespace

std::string_view toText(ProfileBarType type) {
    for (const auto& [t, word] : kWords)
        if (t == type) return word;
    return {};
}

ProfileBarType profileBarTypeFromText(std::string_view text) {
    for (const auto& [t, word] : kWords)
        if (word == text) return t;
    return T::None;
}

} // namespace controls
