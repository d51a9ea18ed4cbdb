// Pictures of the profile screens at the three screen shapes, checked for what a player must see
// and written under shots/profile in the build folder to be looked at.
#include "ProfileFixture.h"
#include "architecture/game/Achievement.h"
#include "dravik/utilities/Save.h"
#include "platform/display/Texture.h"
#include "platform/xml/XMLNode.h"
#include "scenes/profile/Achievements.h"
#include "scenes/profile/Profile.h"
#include "scenes/profile/Settings.h"

namespace profiletest {

using architecture::game::User;

namespace {
// 57 wins and 43 losses make a share of exactly .57, and the scores add up to 12,345.
const char* const ME = "ID=\"7\" Username=\"zorpy\" DisplayName=\"Zorpy\" Password=\"c7\" DifficultyLevel=\"4\" "
                       "LifetimeWins=\"57\" LifetimeLosses=\"43\" LifetimeVersusScore=\"12000\" "
                       "LifetimeGroupScore=\"345\" LifetimeEarnings=\"2500\" BestCategory=\"2\" "
                       "CurrentEventFriendlyName=\"Network Week\"";
// Rita's scores add up to 60,000, and she has no current event, so her pictures show the band in
// its other state.
const char* const RITA = "ID=\"42\" DisplayName=\"Router Rita\" LifetimeWins=\"2\" LifetimeLosses=\"1\" "
                         "LifetimeVersusScore=\"27000\" LifetimeGroupScore=\"33000\" LifetimeEarnings=\"950\" "
                         "BestCategory=\"4\" DifficultyLevel=\"6\"";
// Five achievements that cover the states of a row: "Knowledge is Power" is complete at rank 3 of
// 3, "Well-rounded" has not reached its first goal, and Genius aims at a threshold with a
// separator. The rows carry no UserID; the same text also serves as Rita's reply.
const char* const ACHIEVEMENTS =
    "<root><row ID=\"1\" Rank=\"2\" Name=\"Gladiator\" Instructions=\"Win versus matches.\" "
    "RankThresholds=\"1,10,50\" CoinRewards=\"50,150,500\"/>"
    "<row ID=\"2\" Rank=\"1\" Name=\"Genius\" Instructions=\"Answer questions correctly in a row.\" "
    "RankThresholds=\"5,1000,25000\" CoinRewards=\"50,1500,5000\"/>"
    "<row ID=\"3\" Rank=\"3\" Name=\"Knowledge is Power\" Instructions=\"Reach higher player levels.\" "
    "RankThresholds=\"3,6,10\" CoinRewards=\"100,250,750\"/>"
    "<row ID=\"4\" Rank=\"0\" Name=\"Well-rounded\" Instructions=\"Answer questions correctly in every category.\" "
    "RankThresholds=\"5,25,100\" CoinRewards=\"50,150,500\"/>"
    "<row ID=\"5\" Rank=\"1\" Name=\"Outgoing\" Instructions=\"Make friends.\" RankThresholds=\"1,5,20\" "
    "CoinRewards=\"50,150,500\"/></root>";

// Ties each achievement to the given user, as the list is put on that user afterwards.
std::vector<std::shared_ptr<architecture::game::Achievement>> achievements(const architecture::game::UserPtr& u) {
    std::vector<std::shared_ptr<architecture::game::Achievement>> list;
    for (const auto& row : platform::xml::XMLNode::parse(ACHIEVEMENTS)->children())
        list.push_back(std::make_shared<architecture::game::Achievement>(row, u));
    return list;
}
} // namespace

class ScreenshotTest : public ProfileFixture {
protected:
    // Left empty on purpose: the inherited SetUp would start at one fixed size, while these tests
    // start once for each size.
    void SetUp() override {}
    // Has the same name as the inherited boot. The start called here belongs to ProfileFixture and
    // reaches the inherited one, so the two do not call each other in a circle.
    void boot(int w, int h) {
        start(w, h);
        signIn(ME);
        // Put on the player after signing in. The achievements screen falls back to this list,
        // because these tests hand none to onData.
        User::state().current->achievements = achievements(User::state().current);
        using dravik::utilities::Save;
        // 640 of the 1000 that Genius aims at from rank 1, so its bar is partly filled.
        Save::data("Genius7", 640);
        Save::data("Outgoing7", 3);
        // Stores 2, 4, 6, 8, 10 and 12. With the first threshold of 5 these count as 2+4+5+5+5+5,
        // which is 26, and 26/6 shows as 4.
        for (int c = 1; c <= 6; ++c) Save::data("correctAnswersIn_" + std::to_string(c) + "7", c * 2);
        go(Store::staticClass());
    }
    // Null is allowed and opens the page without a player.
    void openProfile(const architecture::game::UserPtr& u) {
        scenes::Profile::state().user = u;
        go(scenes::Profile::staticClass(), true);
        advance(1);
    }
    // Runs the steps once for each shape, from a fresh start each time. TearDown runs only after
    // the last one, so pages and players from one size must not be kept for the next.
    template <class Each>
    void atEverySize(Each each) {
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
            boot(w, h);
            // The size becomes part of each file name, which keeps the pictures of one shape from
            // overwriting those of another.
            each(std::to_string(w) + "x" + std::to_string(h));
        }
    }
    // Reads the written file back, so a picture that was not saved or cannot be loaded fails the
    // test.
    void check(const std::string& path) {
        auto picture = platform::display::Texture::fromFile(path);
        ASSERT_TRUE(picture) << path;
        // Pictures are saved at half the native width: 540 for 1080 and 768 for 1536.
        EXPECT_EQ(picture->width(), nativeW / 2) << path;
    }
};

TEST_F(ScreenshotTest, OwnProfile) {
    atEverySize([&](const std::string& size) {
        openProfile(User::state().current);
        auto p = screen<scenes::Profile>();
        // The badges must be there without any answer from the test, as the player's own list is
        // already loaded.
        ASSERT_TRUE(p && p->badges);
        check(shoot("profile_own_" + size + ".png"));
    });
}

TEST_F(ScreenshotTest, AnotherPlayersProfile) {
    atEverySize([&](const std::string& size) {
        // Created anew for each size, since every round starts and signs in again.
        auto rita = player(RITA);
        openProfile(rita);
        svc().answer("GetUserAchievements", ACHIEVEMENTS);
        // Gives the page time to build the badges from the reply before the picture is taken.
        frames(2);
        check(shoot("profile_other_" + size + ".png"));
        auto p = screen<scenes::Profile>();
        ASSERT_TRUE(p);
        tapOn(p->addButton);
        svc().answer("AddFriend", "<root/>");
        // Lets the message about the sent request come up fully, so that the second picture shows
        // it together with the tick.
        advance(1.5);
        check(shoot("profile_request_sent_" + size + ".png"));
    });
}

TEST_F(ScreenshotTest, ProfileWithoutAPlayer) {
    atEverySize([&](const std::string& size) {
        openProfile(nullptr);
        check(shoot("profile_none_" + size + ".png"));
    });
}

TEST_F(ScreenshotTest, AchievementsList) {
    atEverySize([&](const std::string& size) {
        go(scenes::Achievements::staticClass(), true);
        advance(1);
        check(shoot("achievements_" + size + ".png"));
        // The rows run past the bottom of the shortest screen, and the list scrolls to them.
        auto a = screen<scenes::Achievements>();
        ASSERT_TRUE(a);
        // 1536x2048 is the shortest shape for its width, so the list must be scrollable there;
        // nothing is claimed for the taller ones.
        if (size == "1536x2048") EXPECT_GT(a->list->maxVerticalScrollPosition(), 0);
    });
}

TEST_F(ScreenshotTest, SettingsWithATransferCode) {
    atEverySize([&](const std::string& size) {
        go(scenes::Settings::staticClass(), true);
        advance(1);
        check(shoot("settings_" + size + ".png"));
        auto s = screen<scenes::Settings>();
        ASSERT_TRUE(s);
        tapOn(s->btnEdit);
        advance(1);
        check(shoot("settings_edit_" + size + ".png"));
        // The same settings screen is used again right after this, so back has to end the editing
        // and stay on Settings.
        backTap();
        advance(1);
        tapOn(s->transferProfile);
        // A short wait lets the tap send its request before the answer is given.
        advance(0.3);
        // Success="0" with a code means that the transfer is open and waiting, which is the state
        // in which the code is shown.
        svc().answer("TransferProfile", "<root><row ID=\"5\" UserID=\"7\" Code=\"QX7P2A\" Success=\"0\"/></root>");
        advance(1.5);
        check(shoot("settings_code_" + size + ".png"));
    });
}

} // namespace profiletest
