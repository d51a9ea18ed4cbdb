// A new player's first match played from a script against the stand-in over loopback: the
// registration, the menu's welcome messages and its tutorial played through step by step, a
// practice game chosen on the mode selector in one category, the waiting room, the ten
// questions answered by tapping, the results and the way home to the menu.
#include "RoadSupport.h"
#include "platform/display/Texture.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using roadsupport::run;

// Where the road pictures are kept, to be looked at.
const std::string kShots = testsupport::shotsDir("roads").string() + "/";

// The road on the 1080 x 1920 surface, in virtual seconds.
std::string firstMatchScript(const std::string& dir) {
    std::ostringstream s;
    s << "1.5 tap 540 547\n"   // the user-name field
         "1.7 type alice01\n"
         "2 tap 540 900\n"     // Register
         "4 tap 540 1000\n"    // closes the device warning
         // The two welcome messages come up over the tutorial; a tap beside the box closes each.
         "13 tap 540 1800\n"
         "16 tap 540 1800\n"
         // The tutorial's "next", where each of its seven steps puts it.
         "18 tap 916 847\n"    // Menu
         "19 tap 916 912\n"    // Rank
         "20 shot " << kShots << "first_tutorial.png\n"
         "20 tap 947 1489\n"   // Currency
         "21 tap 916 1625\n"   // Events
         "22 tap 881 1109\n"   // Single
         "23 tap 947 1109\n"   // Versus
         "24 tap 947 1394\n"   // Group, the last step
         "26 tap 360 1305\n"   // the mode selector's practice game
         "29 tap 270 824\n"    // the category "General"
         "33 shot " << kShots << "first_waiting_room.png\n"
         "34 tap 540 1810\n";  // Play
    // One answer a question, left and right in the top row, once the question is up.
    for (int q = 0; q < 10; ++q) {
        s << 40 + 6.5 * q << " tap " << (q % 2 ? 810 : 270) << " 1357\n";
        if (q == 0) s << "41 shot " << kShots << "first_question.png\n" << "41 texts " << dir << "/question.txt\n";
    }
    s << "112 shot " << kShots << "first_results.png\n"
         "112 texts " << dir << "/results.txt\n"
         "113 tap 540 1826\n"  // Home
         "117 tap 960 120\n"   // closes the full-page advertisement by its corner
         "122 shot " << kShots << "first_home.png\n"
         "122 texts " << dir << "/home.txt\n";
    return s.str();
}

std::string param(const testsupport::Standin& standin, const std::string& op, const std::string& key) {
    const auto logged = standin.server.requests(op);
    return logged.empty() ? "" : roadsupport::param(logged.front(), key);
}

std::vector<std::string> repeat(const std::string& op, size_t n) { return std::vector<std::string>(n, op); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(FirstMatchRoad, RegistersWatchesTheTutorialPlaysAPracticeGameAndGoesHome) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    std::ofstream(d + "/road.txt") << firstMatchScript(d);
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + d + " --input " + d +
                  "/road.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    // The registration and the menu's first visit, which loads the level thresholds and the
    // store's prices that no sign-in screen has loaded; its first notification check 4 s in and the
    // next one while the tutorial plays. The practice game joins a room of one, takes its
    // questions and the player's data, reports each of the ten answers, uploads the answers and
    // completes the set, and re-reads the room; the results ask for a full-page advertisement.
    // Home shows it; once it is closed a banner is asked for, the rematch is declined and the
    // menu is visited again.
    EXPECT_EQ(standin.ops(),
              joined({{"Register", "GetUserAchievements", "GetTargetedAd", "GetPlayerLevelThresholds", "GetStoreItems",
                       "GetFriends", "CheckNotifications", "CheckNotifications", "JoinRoom", "GetQuestionSetByID",
                       "GetUserData"},
                      repeat("UpdateScore", 10),
                      {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo", "GetTargetedAd", "GetTargetedAd",
                       "DeclineRematch", "GetFriends", "CheckNotifications"}}));
    EXPECT_EQ(param(standin, "JoinRoom", "numPlayers"), "1");
    EXPECT_EQ(param(standin, "JoinRoom", "categoryID"), "1");
    // Every question was answered by a tap, none ran out of time.
    const std::string codes = param(standin, "SendQuestionStats", "answers");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ','), 9) << codes;
    EXPECT_EQ(codes.find('-'), std::string::npos) << codes;
    // What the player read: the first question with its four answers, the results with the
    // count of right answers, and the menu again.
    const auto question = roadsupport::readTexts(d + "/question.txt");
    for (const char* answer : {"A. ", "B. ", "C. ", "D. "})
        EXPECT_TRUE(roadsupport::findTextWith(question, answer)) << answer << " in\n" << testsupport::listed(question);
    const auto results = roadsupport::readTexts(d + "/results.txt");
    EXPECT_TRUE(roadsupport::findText(results, "RESULTS")) << testsupport::listed(results);
    EXPECT_TRUE(roadsupport::findText(results, "Play Again")) << testsupport::listed(results);
    EXPECT_TRUE(roadsupport::findTextWith(results, "/10")) << testsupport::listed(results);
    const auto home = roadsupport::readTexts(d + "/home.txt");
    EXPECT_TRUE(roadsupport::findText(home, "alice01")) << testsupport::listed(home);
    EXPECT_FALSE(roadsupport::findText(home, "RESULTS")) << testsupport::listed(home);
    for (const char* shot : {"first_tutorial.png", "first_waiting_room.png", "first_question.png",
                             "first_results.png", "first_home.png"}) {
        auto picture = platform::display::Texture::fromFile(kShots + shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width(), 1080) << shot;
    }
}
