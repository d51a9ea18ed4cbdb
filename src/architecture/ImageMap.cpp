/*
 * Maps constant names, category ids, achievement names and ranks to the text that names an image
 * or a category. A single table pairs the name of each public constant with a pointer to its
 * field; valueOf searches it through a map, and getCategoryIcon builds a constant's name and asks
 * valueOf for it. The mode-button names live in one mutable State that the table also points into,
 * so changes there show in later lookups. The table and maps are built on first use and then kept.
 */
#include "architecture/ImageMap.h"
#include "architecture/game/Achievement.h"
#include <map>
#include <utility>

namespace architecture {

const std::string ImageMap::CATEGORY_0 = "all categories";
const std::string ImageMap::CATEGORY_1 = "general";
const std::string ImageMap::CATEGORY_2 = "collaboration";
const std::string ImageMap::CATEGORY_3 = "datacenter";
const std::string ImageMap::CATEGORY_4 = "routing/switching";
const std::string ImageMap::CATEGORY_5 = "security";
const std::string ImageMap::CATEGORY_6 = "wireless";

// Display texts only: getCategoryID does not know them, so "Data Center" gives -1 while
// "datacenter" gives 3.
const std::string ImageMap::CATEGORY_0_PRETTY = "All Categories";
const std::string ImageMap::CATEGORY_1_PRETTY = "General";
const std::string ImageMap::CATEGORY_2_PRETTY = "Collaboration";
const std::string ImageMap::CATEGORY_3_PRETTY = "Data Center";
const std::string ImageMap::CATEGORY_4_PRETTY = "Routing/Switching";
const std::string ImageMap::CATEGORY_5_PRETTY = "Security";
const std::string ImageMap::CATEGORY_6_PRETTY = "Wireless";

// Category 2 is shown with the "datacenter" art and category 3 with the "collaboration" art.
const std::string ImageMap::BUTTON_CATEGORY_ALL = "category_all";
const std::string ImageMap::BUTTON_CATEGORY_1 = "category_general";
const std::string ImageMap::BUTTON_CATEGORY_2 = "category_datacenter";
const std::string ImageMap::BUTTON_CATEGORY_3 = "category_collaboration";
const std::string ImageMap::BUTTON_CATEGORY_4 = "category_routing-switching";
const std::string ImageMap::BUTTON_CATEGORY_5 = "category_security";
const std::string ImageMap::BUTTON_CATEGORY_6 = "category_wireless";

const std::string ImageMap::ICON_CATEGORY_0_LARGE = "icon_all_lrg";
const std::string ImageMap::ICON_CATEGORY_1_LARGE = "icon_general_lrg";
const std::string ImageMap::ICON_CATEGORY_2_LARGE = "icon_datacenter_lrg";
const std::string ImageMap::ICON_CATEGORY_3_LARGE = "icon_collaboration_lrg";
// The words stand the other way round in the button art, "category_routing-switching", so neither
// name can be derived from the other.
const std::string ImageMap::ICON_CATEGORY_4_LARGE = "icon_switching-routing_lrg";
const std::string ImageMap::ICON_CATEGORY_5_LARGE = "icon_security_lrg";
const std::string ImageMap::ICON_CATEGORY_6_LARGE = "icon_WiFi_lrg";

// There is no small or grey icon for category 0; getCategoryIcon falls back to the large one for
// it.
const std::string ImageMap::ICON_CATEGORY_1_SMALL = "icon_general_sm";
const std::string ImageMap::ICON_CATEGORY_2_SMALL = "icon_datacenter_sm";
const std::string ImageMap::ICON_CATEGORY_3_SMALL = "icon_collaboration_sm";
const std::string ImageMap::ICON_CATEGORY_4_SMALL = "icon_switching-routing_sm";
const std::string ImageMap::ICON_CATEGORY_5_SMALL = "icon_security_sm";
const std::string ImageMap::ICON_CATEGORY_6_SMALL = "icon_WiFi_sm";

const std::string ImageMap::ICON_CATEGORY_1_SMALL_GREY = "icon_general_sm_grey";
const std::string ImageMap::ICON_CATEGORY_2_SMALL_GREY = "icon_datacenter_sm_grey";
const std::string ImageMap::ICON_CATEGORY_3_SMALL_GREY = "icon_collaboration_sm_grey";
const std::string ImageMap::ICON_CATEGORY_4_SMALL_GREY = "icon_switching-routing_sm_grey";
const std::string ImageMap::ICON_CATEGORY_5_SMALL_GREY = "icon_security_sm_grey";
const std::string ImageMap::ICON_CATEGORY_6_SMALL_GREY = "icon_WiFi_sm_grey";

const std::string ImageMap::ACH_STAR_OFF = "ach_star_off";
const std::string ImageMap::ACH_STAR_ON = "ach_star_on";
const std::vector<std::string> ImageMap::ACH_IMAGE_LIST = {
    "ach_games_won_", "ach_quest_row_",   "ach_play_lvl_",  "ach_quest_cat_",
    "ach_friends_",   "ach_create_gme_", "ach_challenge_", "ach_submit_quest_"};

const std::string ImageMap::ICON_CHALLENGE_ACCEPT = "accept";
const std::string ImageMap::ICON_CHALLENGE_DECLINE = "decline";
const std::string ImageMap::ICON_ADD_FRIEND = "add";

const std::string ImageMap::BUTTON_BACK = "back_button";
const std::string ImageMap::BUTTON_BACK_DARK = "back_button_drk";
const std::string ImageMap::ICON_BURGER_MENU = "burger_icon";
const std::string ImageMap::BURGER_MENU_DOWN = "nav_menu_dwnstate";
const std::string ImageMap::ICON_SEARCH = "search_icon";

const std::string ImageMap::ICON_HALVEX = "halvex_logo";
const std::string ImageMap::IMG_COIN = "coin";
const std::string ImageMap::ICON_FACEBOOK = "facebook_icon";

const std::string ImageMap::ICON_POWERUP_1 = "powerup_5050";
const std::string ImageMap::ICON_POWERUP_2 = "powerup_tme_frz";
const std::string ImageMap::ICON_POWERUP_3 = "powerup_ask_audience";
const std::string ImageMap::ICON_POWERUP_1_LARGE = "powerup_5050_lrg";
const std::string ImageMap::ICON_POWERUP_2_LARGE = "powerup_tme_frz_lrg";
const std::string ImageMap::ICON_POWERUP_3_LARGE = "powerup_ask_audience_lrg";

const std::string ImageMap::BUTTON_STORE = "store_icon_sm";
const std::string ImageMap::ICON_STORE = "store_icon_lrg";
const std::string ImageMap::STORE_LEFT = "store_left";
const std::string ImageMap::STORE_RIGHT = "store_right";
const std::string ImageMap::BUTTON_EVENT = "event_icon";

const std::string ImageMap::ICON_PROFILE_LARGE = "profile_large";
// The three defaults hold their own copies of the same text, so editing ICON_PROFILE_LARGE leaves
// them as they are.
const std::string ImageMap::ICON_PROFILE_DEFAULT_1 = "profile_large";
const std::string ImageMap::ICON_PROFILE_DEFAULT_2 = "profile_large";
const std::string ImageMap::ICON_PROFILE_DEFAULT_3 = "profile_large";
const std::string ImageMap::PROFILE_SHADOW_LARGE = "shadow_lrg";

const std::string ImageMap::IMG_STARBURST = "win_animation";
const std::string ImageMap::LEADERBOARD_ALL_TIME = "all_time";
const std::string ImageMap::LEADERBOARD_WEEKLY = "weekly";
const std::string ImageMap::SCORE = "score";
// The three places share one name, so getRankIcon's results cannot tell ranks 1 to 3 apart.
const std::string ImageMap::ICON_FIRST_PLACE = "placeholder";
const std::string ImageMap::ICON_SECOND_PLACE = "placeholder";
const std::string ImageMap::ICON_THIRD_PLACE = "placeholder";

const std::string ImageMap::TUTORIAL_ARROW = "tutorial_arrow";
const std::string ImageMap::TUTORIAL_BAR_1 = "tutorial_bar_1";
const std::string ImageMap::TUTORIAL_BAR_2 = "tutorial_bar_2";
const std::string ImageMap::TUTORIAL_BAR_3 = "tutorial_bar_3";
const std::string ImageMap::TUTORIAL_BAR_4 = "tutorial_bar_4";
const std::string ImageMap::TUTORIAL_BAR_5 = "tutorial_bar_5";
const std::string ImageMap::TUTORIAL_BAR_6 = "tutorial_bar_6";
const std::string ImageMap::TUTORIAL_BAR_7 = "tutorial_bar_7";

const std::string ImageMap::SUBMIT_QUESTION = "submit_question";
const std::string ImageMap::PREGAME_DROP_SHADOW = "menu_shadow";

// One State for the process, made at the first call. Its address never changes, and a reset
// assigns new contents in place, so the pointers table() keeps into it stay valid.
ImageMap::State& ImageMap::state() {
    static State s;
    return s;
}

namespace {

// Every public name with the field it reads (the three mode-button variables are read when asked).
const std::vector<std::pair<std::string, const std::string*>>& table() {
// The identifier itself becomes the lookup text, so the two cannot drift apart. Renaming a
// constant renames its key as well, and names put together at run time, as in getCategoryIcon,
// must then follow, which no compile error will point out.
#define ZV_ENTRY(n) {#n, &ImageMap::n}
#define ZV_STATE_ENTRY(n) {#n, &ImageMap::state().n}
    // A new public constant needs an entry here, or valueOf and publicNames will not know it. The
    // order is the one publicNames returns.
    static const std::vector<std::pair<std::string, const std::string*>> t = {
        ZV_ENTRY(CATEGORY_0), ZV_ENTRY(CATEGORY_1), ZV_ENTRY(CATEGORY_2), ZV_ENTRY(CATEGORY_3),
        ZV_ENTRY(CATEGORY_4), ZV_ENTRY(CATEGORY_5), ZV_ENTRY(CATEGORY_6),
        ZV_ENTRY(BUTTON_CATEGORY_ALL), ZV_ENTRY(BUTTON_CATEGORY_1), ZV_ENTRY(BUTTON_CATEGORY_2),
        ZV_ENTRY(BUTTON_CATEGORY_3), ZV_ENTRY(BUTTON_CATEGORY_4), ZV_ENTRY(BUTTON_CATEGORY_5),
        ZV_ENTRY(BUTTON_CATEGORY_6),
        ZV_ENTRY(ICON_CATEGORY_0_LARGE), ZV_ENTRY(ICON_CATEGORY_1_LARGE), ZV_ENTRY(ICON_CATEGORY_2_LARGE),
        ZV_ENTRY(ICON_CATEGORY_3_LARGE), ZV_ENTRY(ICON_CATEGORY_4_LARGE), ZV_ENTRY(ICON_CATEGORY_5_LARGE),
        ZV_ENTRY(ICON_CATEGORY_6_LARGE),
        ZV_ENTRY(ICON_CATEGORY_1_SMALL), ZV_ENTRY(ICON_CATEGORY_2_SMALL), ZV_ENTRY(ICON_CATEGORY_3_SMALL),
        ZV_ENTRY(ICON_CATEGORY_4_SMALL), ZV_ENTRY(ICON_CATEGORY_5_SMALL), ZV_ENTRY(ICON_CATEGORY_6_SMALL),
        ZV_ENTRY(ICON_CATEGORY_1_SMALL_GREY), ZV_ENTRY(ICON_CATEGORY_2_SMALL_GREY),
        ZV_ENTRY(ICON_CATEGORY_3_SMALL_GREY), ZV_ENTRY(ICON_CATEGORY_4_SMALL_GREY),
        ZV_ENTRY(ICON_CATEGORY_5_SMALL_GREY), ZV_ENTRY(ICON_CATEGORY_6_SMALL_GREY),
        ZV_ENTRY(ACH_STAR_OFF), ZV_ENTRY(ACH_STAR_ON),
        ZV_ENTRY(ICON_CHALLENGE_ACCEPT), ZV_ENTRY(ICON_CHALLENGE_DECLINE), ZV_ENTRY(ICON_ADD_FRIEND),
        ZV_ENTRY(BUTTON_BACK), ZV_ENTRY(BUTTON_BACK_DARK), ZV_ENTRY(ICON_BURGER_MENU), ZV_ENTRY(BURGER_MENU_DOWN),
        ZV_ENTRY(ICON_SEARCH),
        ZV_ENTRY(ICON_HALVEX), ZV_ENTRY(IMG_COIN), ZV_ENTRY(ICON_FACEBOOK),
        ZV_ENTRY(ICON_POWERUP_1), ZV_ENTRY(ICON_POWERUP_2), ZV_ENTRY(ICON_POWERUP_3),
        ZV_ENTRY(ICON_POWERUP_1_LARGE), ZV_ENTRY(ICON_POWERUP_2_LARGE), ZV_ENTRY(ICON_POWERUP_3_LARGE),
        ZV_ENTRY(BUTTON_STORE), ZV_ENTRY(ICON_STORE), ZV_ENTRY(STORE_LEFT), ZV_ENTRY(STORE_RIGHT),
        ZV_ENTRY(BUTTON_EVENT),
        ZV_ENTRY(ICON_PROFILE_LARGE), ZV_ENTRY(ICON_PROFILE_DEFAULT_1), ZV_ENTRY(ICON_PROFILE_DEFAULT_2),
        ZV_ENTRY(ICON_PROFILE_DEFAULT_3), ZV_ENTRY(PROFILE_SHADOW_LARGE),
        ZV_STATE_ENTRY(ICON_SINGLE_PLAYER), ZV_STATE_ENTRY(ICON_VERSUS), ZV_STATE_ENTRY(ICON_MULTIPLAYER),
        ZV_ENTRY(IMG_STARBURST), ZV_ENTRY(LEADERBOARD_ALL_TIME), ZV_ENTRY(LEADERBOARD_WEEKLY), ZV_ENTRY(SCORE),
        ZV_ENTRY(ICON_FIRST_PLACE), ZV_ENTRY(ICON_SECOND_PLACE), ZV_ENTRY(ICON_THIRD_PLACE),
        ZV_ENTRY(TUTORIAL_ARROW), ZV_ENTRY(TUTORIAL_BAR_1), ZV_ENTRY(TUTORIAL_BAR_2), ZV_ENTRY(TUTORIAL_BAR_3),
        ZV_ENTRY(TUTORIAL_BAR_4), ZV_ENTRY(TUTORIAL_BAR_5), ZV_ENTRY(TUTORIAL_BAR_6), ZV_ENTRY(TUTORIAL_BAR_7),
        ZV_ENTRY(SUBMIT_QUESTION), ZV_ENTRY(PREGAME_DROP_SHADOW),
    };
#undef ZV_STATE_ENTRY
#undef ZV_ENTRY
    return t;
}

} // namespace

// Lookup is exact and case-sensitive. The private display names are not in the table, so
// "CATEGORY_1_PRETTY" gives none.
std::optional<std::string> ImageMap::valueOf(const std::string& constantName) {
    // Sorted index over the table, filled once by the lambda; it copies the pointers, not the
    // texts, so mode-button changes still come through.
    static const std::map<std::string, const std::string*> byName = [] {
        std::map<std::string, const std::string*> m;
        for (const auto& [name, field] : table()) m.emplace(name, field);
        return m;
    }();
    auto it = byName.find(constantName);
    if (it == byName.end()) return std::nullopt;
    return *it->second;
}

std::vector<std::string> ImageMap::publicNames() {
    std::vector<std::string> names;
    for (const auto& entry : table()) names.push_back(entry.first);
    return names;
}

// The plain form feeds back into getCategoryID: 5 gives "security", which gives 5. Ids outside 0
// to 6 do not survive that trip: 9 gives "all categories", which gives 0.
std::string ImageMap::getCategoryName(int32_t id, bool forUI) {
    switch (id) {
    case 1: return forUI ? CATEGORY_1_PRETTY : CATEGORY_1;
    case 2: return forUI ? CATEGORY_2_PRETTY : CATEGORY_2;
    case 3: return forUI ? CATEGORY_3_PRETTY : CATEGORY_3;
    case 4: return forUI ? CATEGORY_4_PRETTY : CATEGORY_4;
    case 5: return forUI ? CATEGORY_5_PRETTY : CATEGORY_5;
    case 6: return forUI ? CATEGORY_6_PRETTY : CATEGORY_6;
    default: return forUI ? CATEGORY_0_PRETTY : CATEGORY_0;
    }
}

// Builds a constant's name from the arguments and looks it up in the table, so the defined
// constants decide which combinations exist. Id 2 with the defaults makes "ICON_CATEGORY_2_SMALL"
// and returns "icon_datacenter_sm".
std::string ImageMap::getCategoryIcon(int32_t id, bool small, bool grey) {
    const std::string name =
        "ICON_CATEGORY_" + std::to_string(id) + "_" + (small ? "SMALL" : "LARGE") + (grey ? "_GREY" : "");
    // The fallback serves names that are not in the table: id 0 small, ids outside 0 to 6, and
    // large with grey, since no constant ends in LARGE_GREY. So id 3 large and grey gives
    // "icon_all_lrg", not the category's own icon.
    return valueOf(name).value_or(ICON_CATEGORY_0_LARGE);
}

// Pairs names and prefixes by position on the first call and keeps the map, so a later change to
// either list would not show.
std::optional<std::string> ImageMap::achievementFromName(const std::string& name) {
    static const std::map<std::string, std::string> prefixes = [] {
        std::map<std::string, std::string> m;
        const auto& names = game::Achievement::ACHIEVEMENT_NAMES;
        // Stops at the shorter list, so neither is read past its end; a name beyond it gets no
        // entry and yields none. At i = 1 "Genius" is paired with "ach_quest_row_". Should a name
        // repeat, the first pairing stays.
        for (size_t i = 0; i < names.size() && i < ACH_IMAGE_LIST.size(); ++i) m.emplace(names[i], ACH_IMAGE_LIST[i]);
        return m;
    }();
    auto it = prefixes.find(name);
    if (it == prefixes.end()) return std::nullopt;
    return it->second;
}

int32_t ImageMap::getCategoryID(const std::string& name) {
    // The position in this array is the id returned, so the order must match the numbers in the
    // constants' names.
    const std::string* names[] = {&CATEGORY_0, &CATEGORY_1, &CATEGORY_2, &CATEGORY_3,
                                  &CATEGORY_4, &CATEGORY_5, &CATEGORY_6};
    // The bound is the array's length and must change along with it.
    for (int32_t i = 0; i < 7; ++i)
        if (*names[i] == name) return i;
    return -1;
}

std::string ImageMap::getRankIcon(int32_t rank) {
    if (rank == 1) return ICON_FIRST_PLACE;
    if (rank == 2) return ICON_SECOND_PLACE;
    if (rank == 3) return ICON_THIRD_PLACE;
    // Zero, negative ranks and ranks from 4 on have no icon, so a caller should check for the
    // empty text before loading an image.
    return "";
}

} // namespace architecture
