#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace architecture {

// The names of the game's packed art (textures loaded from the asset folders), and the question
// categories with their names and icons. Category ids: 0 all categories, 1 General,
// 2 Collaboration, 3 Data Center, 4 Routing/Switching, 5 Security, 6 Wireless. The art of
// category 2 carries "datacenter" in its names and that of category 3 "collaboration".
class ImageMap {
public:
    // ---- categories: plain names, button art, large, small and grey small icons
    static const std::string CATEGORY_0, CATEGORY_1, CATEGORY_2, CATEGORY_3, CATEGORY_4, CATEGORY_5, CATEGORY_6;
    static const std::string BUTTON_CATEGORY_ALL, BUTTON_CATEGORY_1, BUTTON_CATEGORY_2, BUTTON_CATEGORY_3,
        BUTTON_CATEGORY_4, BUTTON_CATEGORY_5, BUTTON_CATEGORY_6;
    static const std::string ICON_CATEGORY_0_LARGE, ICON_CATEGORY_1_LARGE, ICON_CATEGORY_2_LARGE,
        ICON_CATEGORY_3_LARGE, ICON_CATEGORY_4_LARGE, ICON_CATEGORY_5_LARGE, ICON_CATEGORY_6_LARGE;
    static const std::string ICON_CATEGORY_1_SMALL, ICON_CATEGORY_2_SMALL, ICON_CATEGORY_3_SMALL,
        ICON_CATEGORY_4_SMALL, ICON_CATEGORY_5_SMALL, ICON_CATEGORY_6_SMALL;
    static const std::string ICON_CATEGORY_1_SMALL_GREY, ICON_CATEGORY_2_SMALL_GREY, ICON_CATEGORY_3_SMALL_GREY,
        ICON_CATEGORY_4_SMALL_GREY, ICON_CATEGORY_5_SMALL_GREY, ICON_CATEGORY_6_SMALL_GREY;

    // ---- achievements
    static const std::string ACH_STAR_OFF, ACH_STAR_ON;
    // ---- friends and invitations
    static const std::string ICON_CHALLENGE_ACCEPT, ICON_CHALLENGE_DECLINE, ICON_ADD_FRIEND;
    // ---- navigation
    static const std::string BUTTON_BACK, BUTTON_BACK_DARK, ICON_BURGER_MENU, BURGER_MENU_DOWN, ICON_SEARCH;
    // ---- brand and currency
    static const std::string ICON_HALVEX, IMG_COIN, ICON_FACEBOOK;
    // ---- power-ups
    static const std::string ICON_POWERUP_1, ICON_POWERUP_2, ICON_POWERUP_3;
    static const std::string ICON_POWERUP_1_LARGE, ICON_POWERUP_2_LARGE, ICON_POWERUP_3_LARGE;
    // ---- store and events
    static const std::string BUTTON_STORE, ICON_STORE, STORE_LEFT, STORE_RIGHT, BUTTON_EVENT;
    // ---- profile
    static const std::string ICON_PROFILE_LARGE, ICON_PROFILE_DEFAULT_1, ICON_PROFILE_DEFAULT_2,
        ICON_PROFILE_DEFAULT_3, PROFILE_SHADOW_LARGE;
    // ---- mode buttons (variables)
    struct State {
        std::string ICON_SINGLE_PLAYER = "single_player_bttn_txt";
        std::string ICON_VERSUS = "versus_bttn_txt";
        std::string ICON_MULTIPLAYER = "multiplayer_bttn_txt";
    };
    static State& state();
    // ---- results and leaderboards
    static const std::string IMG_STARBURST, LEADERBOARD_ALL_TIME, LEADERBOARD_WEEKLY, SCORE, ICON_FIRST_PLACE,
        ICON_SECOND_PLACE, ICON_THIRD_PLACE;
    // ---- tutorial
    static const std::string TUTORIAL_ARROW, TUTORIAL_BAR_1, TUTORIAL_BAR_2, TUTORIAL_BAR_3, TUTORIAL_BAR_4,
        TUTORIAL_BAR_5, TUTORIAL_BAR_6, TUTORIAL_BAR_7;
    // ---- other
    static const std::string SUBMIT_QUESTION, PREGAME_DROP_SHADOW;

    // The value of the public name `constantName` ("TUTORIAL_BAR_3", "ICON_CATEGORY_2_LARGE"), or
    // none for a name the class does not have.
    static std::optional<std::string> valueOf(const std::string& constantName);
    // The 82 public names, in the order above.
    static std::vector<std::string> publicNames();

    // The plain name of ids 1 to 6 ("general"), or with `forUI` the display name ("General");
    // any other id gives "all categories" / "All Categories".
    static std::string getCategoryName(int32_t id, bool forUI = false);
    // The value of "ICON_CATEGORY_" + id + "_" + ("SMALL" | "LARGE") [+ "_GREY"], or
    // "icon_all_lrg" when there is no such constant.
    static std::string getCategoryIcon(int32_t id, bool small = true, bool grey = false);
    // The image prefix of an achievement ("Genius" -> "ach_quest_row_"), or none for a name that
    // is not an achievement's (exact, case-sensitive). The caller adds "on" or "off".
    static std::optional<std::string> achievementFromName(const std::string& name);
    // The id of a plain category name ("all categories" 0 .. "wireless" 6), -1 for any other text.
    static int32_t getCategoryID(const std::string& name);
    // "placeholder" for ranks 1 to 3, the empty text for any other.
    static std::string getRankIcon(int32_t rank);

private:
    // The image prefixes of the eight achievements, in the order of `ACHIEVEMENT_NAMES` of
    // `Achievement`.
    static const std::vector<std::string> ACH_IMAGE_LIST;
    static const std::string CATEGORY_0_PRETTY, CATEGORY_1_PRETTY, CATEGORY_2_PRETTY, CATEGORY_3_PRETTY,
        CATEGORY_4_PRETTY, CATEGORY_5_PRETTY, CATEGORY_6_PRETTY;
};

} // namespace architecture
