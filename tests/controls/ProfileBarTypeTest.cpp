/*
 * Checks the conversion between row types and their words, toText one way and
 * profileBarTypeFromText the other. One table is read in both directions, so a word changed on one
 * side alone fails. A second test gives near misses and expects ProfileBarType::None for each.
 */
#include "controls/ProfileBar.h"
#include <gtest/gtest.h>
#include <string>

using controls::ProfileBar;
using controls::ProfileBarType;
using controls::profileBarTypeFromText;

// Each row type and its word, both ways; a word that names no type is no type.
TEST(ProfileBarTypeText, EveryTypeAndItsWord) {
    // None is paired with the empty text, so the type without a word also survives the round trip.
    const struct {
        ProfileBarType type;
        const char* word;
    } cases[] = {
        {ProfileBar::TYPE_READY, "ready"},
        {ProfileBar::TYPE_INVITE, "invite"},
        {ProfileBar::TYPE_CHALLENGE, "challenge"},
        {ProfileBar::TYPE_LEADERBOARD, "leaderboard"},
        {ProfileBar::TYPE_SCORE, "score"},
        {ProfileBar::TYPE_OPEN_SEAT, "open_seat"},
        {ProfileBar::TYPE_FRIEND_WINS, "friend"},
        {ProfileBar::TYPE_ACCEPT_REJECT_FRIEND, "add_friend"},
        {ProfileBar::TYPE_ADD_FRIEND_RECENT, "add_friend_recent"},
        {ProfileBar::TYPE_FRIEND_REQUEST_SENT, "friend_request_sent"},
        {ProfileBar::TYPE_GROUP_LEADERBOARD, "group_leaderboard"},
        {ProfileBar::TYPE_EVENT_LEADERBOARD, "event_leaderboard"},
        {ProfileBar::TYPE_LEADERBOARD_ALL_TIME, "leaderboard_alltime"},
        {ProfileBar::TYPE_GROUP_LEADERBOARD_ALL_TIME, "group_leaderboard_alltime"},
        {ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME, "event_leaderboard_alltime"},
        {ProfileBarType::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toText(c.type), c.word);
        EXPECT_EQ(profileBarTypeFromText(c.word), c.type) << c.word;
    }
}

// The words miss by case, by a space at either end, by a space for an underscore or by one
// underscore too many, so the lookup has to compare the whole text exactly. The last word is built
// with an explicit length of 6 to keep its NUL; a comparison that stops at the NUL would take it
// for "ready".
TEST(ProfileBarTypeText, AnUnknownWordIsNoType) {
    for (const std::string& word :
         std::initializer_list<std::string>{"Score", "LEADERBOARD", " friend", "add_friend ", "leaderboard_all_time",
                                            "open seat", "versus", "group", std::string("ready\0", 6)})
        EXPECT_EQ(profileBarTypeFromText(word), ProfileBarType::None) << word;
}
