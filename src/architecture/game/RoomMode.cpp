/*
 * Translates match kinds to words and back by searching one table in both directions, so a kind
 * and its word are paired in a single place.
 */
#include "architecture/game/RoomMode.h"
#include <array>
#include <utility>

namespace architecture::game {

namespace {
constexpr std::array<std::pair<RoomMode, std::string_view>, 6> kWords{{
    {RoomMode::Single, "single"},
    {RoomMode::Versus, "versus"},
    {RoomMode::GroupRanked, "multi"},
    {RoomMode::VersusRematch, "rematch"},
    {RoomMode::Invite, "invite"},
    {RoomMode::GroupPrivate, "group"},
}};
} // namespace

std::string_view toText(RoomMode mode) {
    for (const auto& [m, word] : kWords)
        if (m == mode) return word;
    // `None` has no row in the table, so it ends here.
    return {};
}

RoomMode roomModeFromText(std::string_view text) {
    for (const auto& [m, word] : kWords)
        if (word == text) return m;
    return RoomMode::None;
}

} // namespace architecture::game
