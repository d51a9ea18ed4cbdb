/*
 * Pins down the tables that turn category ids, constant names and achievement names into texture
 * names, including what comes back for input they do not know. The lookups need no loaded art, so
 * these are plain tests without the fixture. One group of values can be changed at run time and is
 * shared by the whole process, so the test that alters it also resets it.
 */
#include "architecture/ImageMap.h"
#include "architecture/game/Achievement.h"
#include "platform/core/Reset.h"
#include <gtest/gtest.h>
#include <set>

using architecture::ImageMap;

TEST(ImageMapTest, CategoryNamesPlainAndForDisplay) {
    struct Case {
        int id;
        const char* plain;
        const char* display;
    } cases[] = {
        {0, "all categories", "All Categories"}, {1, "general", "General"},
        {2, "collaboration", "Collaboration"},   {3, "datacenter", "Data Center"},
        {4, "routing/switching", "Routing/Switching"}, {5, "security", "Security"},
        {6, "wireless", "Wireless"},             {-1, "all categories", "All Categories"},
        {7, "all categories", "All Categories"}, {2147483647, "all categories", "All Categories"},
    };
    // Ids outside 0 to 6, even the largest int, fall back to the names of id 0 and raise no error.
    for (const auto& c : cases) {
        EXPECT_EQ(ImageMap::getCategoryName(c.id), c.plain) << c.id;
        EXPECT_EQ(ImageMap::getCategoryName(c.id, true), c.display) << c.id;
        // Every plain name of ids 0 to 6 leads back to its id.
        if (c.id >= 0 && c.id <= 6) {
            // Outside that range the way back is not the same: -1 yields "all categories", and
            // that name belongs to id 0.
            EXPECT_EQ(ImageMap::getCategoryID(c.plain), c.id);
        }
    }
    // The search wants the exact plain name, so the display form "General" is unknown. An unknown
    // name gives -1, which cannot be mistaken for id 0, a real category.
    EXPECT_EQ(ImageMap::getCategoryID("General"), -1);
    EXPECT_EQ(ImageMap::getCategoryID(""), -1);
}

TEST(ImageMapTest, CategoryIconsByTheRuleOfBuiltNames) {
    struct Case {
        int id;
        bool small, grey;
        const char* icon;
    } cases[] = {
        // The art of category 2 carries "datacenter", that of category 3 "collaboration".
        {2, false, false, "icon_datacenter_lrg"},
        {3, true, true, "icon_collaboration_sm_grey"},
        {2, true, false, "icon_datacenter_sm"},
        {3, true, false, "icon_collaboration_sm"},
        // The words of category 4's icons go the other way round from its name.
        {4, true, false, "icon_switching-routing_sm"},
        {4, false, false, "icon_switching-routing_lrg"},
        {1, true, true, "icon_general_sm_grey"},
        {6, true, false, "icon_WiFi_sm"},
        {6, false, false, "icon_WiFi_lrg"},
        {5, false, false, "icon_security_lrg"},
        // A large grey icon does not exist, nor has category 0 a small one.
        {1, false, true, "icon_all_lrg"},
        {0, true, false, "icon_all_lrg"},
        {0, true, true, "icon_all_lrg"},
        {0, false, false, "icon_all_lrg"},
        {-1, true, false, "icon_all_lrg"},
        {-1, false, false, "icon_all_lrg"},
        {7, true, false, "icon_all_lrg"},
    };
    // A combination without art ends in icon_all_lrg instead of an empty name. For id 1, large and
    // grey, the constant would be ICON_CATEGORY_1_LARGE_GREY, which the lookup test below shows to
    // have no value.
    for (const auto& c : cases)
        EXPECT_EQ(ImageMap::getCategoryIcon(c.id, c.small, c.grey), c.icon)
            << c.id << (c.small ? " small" : " large") << (c.grey ? " grey" : "");
    // Left out, the last two arguments mean small and not grey.
    EXPECT_EQ(ImageMap::getCategoryIcon(4), "icon_switching-routing_sm");
}

TEST(ImageMapTest, LookupByConstantName) {
    EXPECT_EQ(ImageMap::valueOf("TUTORIAL_BAR_3"), std::optional<std::string>("tutorial_bar_3"));
    EXPECT_EQ(ImageMap::valueOf("ICON_CATEGORY_0_LARGE"), std::optional<std::string>("icon_all_lrg"));
    EXPECT_EQ(ImageMap::valueOf("ICON_CATEGORY_2_LARGE"), std::optional<std::string>("icon_datacenter_lrg"));
    // Button art pairs ids and words as the icons do: 3 gives collaboration here, while
    // getCategoryName(3) gives "datacenter".
    EXPECT_EQ(ImageMap::valueOf("BUTTON_CATEGORY_3"), std::optional<std::string>("category_collaboration"));
    // Names it does not have: built for a category that does not exist, the private display
    // names and list, wrong case, the empty text.
    for (const char* missing : {"ICON_CATEGORY_-1_LARGE", "ICON_CATEGORY_7_LARGE", "ICON_CATEGORY_0_SMALL",
                                "ICON_CATEGORY_1_LARGE_GREY", "TUTORIAL_BAR_0", "TUTORIAL_BAR_8",
                                "CATEGORY_1_PRETTY", "ACH_IMAGE_LIST", "tutorial_bar_1", ""})
        EXPECT_FALSE(ImageMap::valueOf(missing).has_value()) << missing;
}

TEST(ImageMapTest, EightyTwoPublicNamesEachWithAValue) {
    const auto names = ImageMap::publicNames();
    // A new public constant changes this count, so it must be raised along with the map.
    EXPECT_EQ(names.size(), 82u);
    // A set drops duplicates, so equal sizes mean that no name is listed twice. Only the names
    // must differ; values may repeat, as the three profile constants below do.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const auto& n : names) {
        auto v = ImageMap::valueOf(n);
        // The code that gathers texture names for the art tests dereferences valueOf for each
        // public name unchecked, and this is the rule it leans on.
        ASSERT_TRUE(v.has_value()) << n;
        EXPECT_FALSE(v->empty()) << n;
    }
    for (const char* same : {"ICON_PROFILE_DEFAULT_1", "ICON_PROFILE_DEFAULT_2", "ICON_PROFILE_DEFAULT_3"})
        EXPECT_EQ(ImageMap::valueOf(same), std::optional<std::string>("profile_large"));
    EXPECT_EQ(ImageMap::getRankIcon(1), "placeholder");
    EXPECT_EQ(ImageMap::getRankIcon(3), "placeholder");
    // Ranks just outside the range give an empty text, not the placeholder and not a missing
    // value.
    EXPECT_EQ(ImageMap::getRankIcon(0), "");
    EXPECT_EQ(ImageMap::getRankIcon(4), "");
}

TEST(ImageMapTest, ModeButtonArtIsVariableAndTheLookupFollowsIt) {
    // The lookup must read the current state at each call; a table filled once at start would
    // still answer with the old name.
    ImageMap::state().ICON_VERSUS = "versus_alt";
    EXPECT_EQ(ImageMap::valueOf("ICON_VERSUS"), std::optional<std::string>("versus_alt"));
    // This brings back the default, which the next lines check, and it also keeps "versus_alt"
    // from leaking into later tests. The expectation above does not end the test on failure, so
    // the reset runs either way.
    platform::core::Reset::all();
    EXPECT_EQ(ImageMap::state().ICON_VERSUS, "versus_bttn_txt");
    EXPECT_EQ(ImageMap::valueOf("ICON_VERSUS"), std::optional<std::string>("versus_bttn_txt"));
}

TEST(ImageMapTest, AchievementImagesByExactName) {
    const char* prefixes[] = {"ach_games_won_", "ach_quest_row_",   "ach_play_lvl_",  "ach_quest_cat_",
                              "ach_friends_",   "ach_create_gme_", "ach_challenge_", "ach_submit_quest_"};
    // The prefixes are matched by position, so they must follow the order of the achievement list,
    // and that list may not be longer than the eight given here.
    const auto& names = architecture::game::Achievement::ACHIEVEMENT_NAMES;
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ImageMap::achievementFromName(names[i]), std::optional<std::string>(prefixes[i])) << names[i];
    // A spot check by literal name, which still catches a change if the list and the map were both
    // renamed together.
    EXPECT_EQ(ImageMap::achievementFromName("Genius"), std::optional<std::string>("ach_quest_row_"));
    // Nothing is trimmed or folded: another case, a trailing space or a hyphen makes the name
    // unknown, and a prefix is not accepted as a key.
    for (const char* other : {"genius", "GENIUS", "Genius ", "", "Well-Rounded", "ach_quest_row_"})
        EXPECT_FALSE(ImageMap::achievementFromName(other).has_value()) << other;
}
