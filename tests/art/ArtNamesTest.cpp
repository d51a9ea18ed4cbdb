/*
 * Checks that the texture and sound names the game asks for by string lead to real art once its
 * folders are loaded, and that this art has the expected size, visible pixels and a plausible
 * length. Each test gets a fresh fixture and calls loadGameAssets before any lookup, because the
 * names are resolved in the shared Assets store. Texture names from the image map, the generated
 * skins, the achievements and the handwritten list run together into one vector, which two of the
 * tests walk.
 */
#include "ArtTestSupport.h"
#include "architecture/AudioMap.h"
#include "architecture/ImageMap.h"
#include "architecture/Skins.h"
#include "architecture/game/Achievement.h"
#include "dravik/base/Assets.h"

using architecture::AudioMap;
using architecture::ImageMap;
using architecture::Skins;
using dravik::base::Assets;

namespace {

// The texture names the widgets and screens write out as they stand.
const char* const kWidgetTextures[] = {
    "accept", "ach_star_off", "ach_star_on", "add", "all_time", "back_button", "back_button_drk",
    "blueSplashCircle", "bronzeMedalSmall", "burgerButtonDown", "burger_icon", "categoryOutlineCorrect",
    "categoryOutlineIncorrect", "category_all", "category_collaboration", "category_datacenter", "category_general",
    "category_routing-switching", "category_security", "category_wireless", "checkBoxBackground",
    "checkBoxForeground", "checkEmpty", "checkFull", "coin", "darkBluePillButton", "darkGrayCircle", "decline",
    "event_icon", "facebook_icon", "goldMedalLarge", "goldMedalSmall", "grayCircle", "greenCircle",
    "greenCircleSmall", "greenCircleTiny", "greenPillButton", "halvexBluePillButton", "halvex_logo", "icon_all_lrg",
    "lightGrayCircle", "menu_shadow", "multiplayer_bttn_txt", "nav_menu_dwnstate", "orangeCircle",
    "orangeSplashCircle", "powerup_5050", "powerup_5050_lrg", "powerup_ask_audience", "powerup_ask_audience_lrg",
    "powerup_tme_frz", "powerup_tme_frz_lrg", "profile_large", "score", "settingPill", "settingPillGray",
    "shadow_lrg", "silverMedalSmall", "single_player_bttn_txt", "smallBluePillButton", "smallGreenPillButton",
    "store_icon_sm", "store_left", "store_right", "submit_question", "tutorial_bar_1", "tutorial_bar_2",
    "tutorial_bar_3", "tutorial_bar_4", "tutorial_bar_5", "tutorial_bar_6", "tutorial_bar_7", "versus_bttn_txt",
    "weekly", "win_animation", "blueHeader"};

// The sound names they play.
const char* const kWidgetSounds[] = {"analogue_click", "answer_correct", "answer_incorrect", "burger",
                                     "item_purchased", "notifyDown",     "notifyUp",         "points",
                                     "powerup_5050",   "powerup_freeze", "loading",          "menu"};

class ArtNamesTest : public arttest::ArtFixture {
protected:
    // loadGameAssets calls this hook before the remaining folders are in. Asking at the end of the
    // load would not show which folder supplied the name, so the answers are noted here and
    // checked later.
    void afterFirstLoad() override {
        // The first screen shows the firm's logo and fades in the loading song before the rest.
        firstLogo = Assets::getTexture("halvex_logo") != nullptr;
        firstSong = Assets::getAudio("loading") != nullptr;
    }
    // Both start as false, so the test also fails when the hook never runs.
    bool firstLogo = false, firstSong = false;
};

// A name may appear more than once, as icon_all_lrg does for several category ids; that only costs
// another lookup.
std::vector<std::string> everyTextureName() {
    std::vector<std::string> names;
    // The search may match at position 0 only, so BUTTON_CATEGORY_3 stays in while names that
    // begin with CATEGORY_ drop out. Taking the value without a check relies on valueOf knowing
    // every public name, which ImageMapTest verifies.
    for (const auto& n : ImageMap::publicNames())
        if (n.rfind("CATEGORY_", 0) != 0) names.push_back(*ImageMap::valueOf(n)); // plain names are no art
    for (const auto& n : Skins::generatedNames()) names.push_back(n);
    // The map gives a prefix and the state is appended: "Genius" yields ach_quest_row_, hence
    // ach_quest_row_on and ach_quest_row_off.
    for (const auto& a : architecture::game::Achievement::ACHIEVEMENT_NAMES) {
        names.push_back(*ImageMap::achievementFromName(a) + "on");
        names.push_back(*ImageMap::achievementFromName(a) + "off");
    }
    // Ids -1 and 7 lie just outside the valid 0 to 6, so the fallback picture is looked up too.
    // Nine ids, two sizes and two shades give 36 names.
    for (int id = -1; id <= 7; ++id)
        for (bool small : {true, false})
            for (bool grey : {true, false}) names.push_back(ImageMap::getCategoryIcon(id, small, grey));
    for (const char* n : kWidgetTextures) names.push_back(n);
    return names;
}

} // namespace

TEST_F(ArtNamesTest, EveryNameResolvesAfterTheGamesLoads) {
    loadGameAssets();
    EXPECT_TRUE(firstLogo) << "halvex_logo must come with the loading folders";
    EXPECT_TRUE(firstSong) << "the loading song must come with the loading folders";
    // Missing names are collected instead of failing one by one, so a single run reports them all.
    std::vector<std::string> missing;
    for (const auto& n : everyTextureName())
        if (!Assets::getTexture(n)) missing.push_back("texture " + n);
    std::vector<std::string> sounds(kWidgetSounds, kWidgetSounds + std::size(kWidgetSounds));
    for (const auto* e : AudioMap::EFFECTS) sounds.push_back(*e);
    for (const auto* s : AudioMap::SONGS) sounds.push_back(*s);
    for (const auto& n : sounds)
        if (!Assets::getAudio(n)) missing.push_back("sound " + n);
    // The message is built only when the expectation fails, so the lambda costs nothing on a good
    // run.
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string all;
        for (const auto& m : missing) all += m + "\n";
        return all;
    }();
    // "goldCircle" names a texture the game never draws.
    EXPECT_FALSE(Assets::getTexture(Skins::GOLD_CIRCLE));
}

TEST_F(ArtNamesTest, PlaceholdersAreSizedForWhereTheyShowAndNotBlank) {
    loadGameAssets();
    struct Case {
        const char* name;
        int w, h;
    } sizes[] = {
        {"submit_question", 1080, 560}, {"profile_large", 402, 402}, {"shadow_lrg", 440, 440},
        {"nav_menu_dwnstate", 900, 150}, {"decline", 50, 50},        {"icon_general_sm", 120, 120},
        {"powerup_5050", 160, 160},     {"halvex_logo", 520, 160},  {"ach_star_on", 45, 45},
    };
    for (const auto& c : sizes) {
        auto t = Assets::getTexture(c.name);
        // A missing texture ends the test here, since the next lines dereference it.
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(int(t->width()), c.w) << c.name;
        EXPECT_EQ(int(t->height()), c.h) << c.name;
    }
    for (const auto& n : everyTextureName()) {
        if (n == Skins::BURGER_DOWN) continue; // transparent by design
        auto t = Assets::getTexture(n);
        ASSERT_TRUE(t) << n;
        // Every third pixel each way is sampled, 15 by 15 points for a 45 by 45 picture. The low
        // byte is taken as opacity, and a value of 32 or less counts as invisible, so a faint haze
        // does not pass for a drawing.
        int seen = 0;
        for (int y = 0; y < int(t->height()); y += 3)
            for (int x = 0; x < int(t->width()); x += 3) seen += (t->pixelAt(x, y) & 0xFF) > 32;
        EXPECT_GT(seen, 0) << n << " draws nothing";
    }
}

TEST_F(ArtNamesTest, EffectsAreShortCuesAndSongsLoopForSeconds) {
    loadGameAssets();
    for (const auto* e : AudioMap::EFFECTS) {
        auto s = Assets::getAudio(*e);
        ASSERT_TRUE(s) << *e;
        // Both bounds are exclusive: a length of exactly 20 or 2000 fails.
        EXPECT_GT(s->length(), 20) << *e;
        EXPECT_LT(s->length(), 2000) << *e;
    }
    for (const auto* song : AudioMap::SONGS) {
        auto s = Assets::getAudio(*song);
        ASSERT_TRUE(s) << *song;
        EXPECT_GT(s->length(), 5000) << *song;
    }
}
