// Roads played from scripts against the stand-in over loopback on which one reply is lost (the
// stand-in ends the connection before the reply's body): the player reads "Could not connect to
// the server.", keeps the controls, and the next try goes on as if nothing had happened.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using roadsupport::param;
using testsupport::findText;
using testsupport::listed;
using testsupport::readTexts;

namespace {

const std::string kNoConnection = "Could not connect to the server.";

// The registration of a new player by name, the device warning closed by a tap, the menu's
// tutorial skipped and the two welcome notifications closed; the mode selector is free from 17 s.
const std::string kRegister = "1.5 tap 540 547\n"
                              "1.7 type alice01\n"
                              "2 tap 540 900\n"
                              "4 tap 540 1000\n"
                              "8.5 tap 754 847\n"
                              "13 tap 540 1800\n"
                              "16 tap 540 1800\n";

struct Road {
    testsupport::Standin standin;
    testsupport::TempDir dir;
    std::string d = dir.str();
    std::string output;

    // Plays `script` (its `texts` and `shot` steps name files in the road's folder by a bare name).
    bool play(const std::string& script, double seconds = 0) {
        std::ofstream(d + "/road.txt") << script;
        std::string args = "--headless --debug --service " + standin.server.baseURL() + " --data-dir " + d +
                           " --input " + d + "/road.txt";
        if (seconds > 0) args += " --seconds " + std::to_string(int(seconds));
        // Run from the road's folder, so that the script's bare file names land in it.
        const auto played = roadsupport::run(args, d, true);
        output = played.output;
        return played.code == 0;
    }
    std::vector<testsupport::ReadText> texts(const std::string& file) const { return readTexts(d + "/" + file); }
    size_t count(const std::string& op) const { return standin.server.requests(op).size(); }
    // The player's row as the service holds it.
    std::string attr(int id, const std::string& name) const {
        const auto reply = standin.service->handle("GetUserData", {{"userid", std::to_string(id)}},
                                                   standin.server.baseURL());
        if (reply.elements().size() != 1) return "";
        for (const auto& [k, v] : reply.elements()[0].attrs)
            if (k == name) return v;
        return "";
    }
    bool picture(const std::string& file) const { return platform::display::Texture::fromFile(d + "/" + file) != nullptr; }
};

} // namespace

TEST(FailureRoads, ARegistrationWhoseReplyIsLostLetsAnotherNameReachTheMenu) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    road.standin.server.drop("Register", 1);
    ASSERT_TRUE(road.play("1.5 tap 540 547\n"
                          "1.7 type alice01\n"
                          "2 tap 540 900\n"
                          "4 tap 540 1000\n"   // the warning closed: Register goes out, its reply is lost
                          "6 texts lost.txt\n"
                          "6.1 shot lost.png\n"
                          "6.5 tap 540 1000\n" // the message closed
                          "7.5 tap 540 547\n"
                          "7.7 key End\n"
                          "7.8 key BackSpace\n7.9 key BackSpace\n8 key BackSpace\n8.1 key BackSpace\n"
                          "8.2 key BackSpace\n8.3 key BackSpace\n8.4 key BackSpace\n8.5 key BackSpace\n"
                          "8.7 type alice02\n"
                          "9 tap 540 900\n"
                          "11 tap 540 1000\n"
                          "16 shot menu.png\n"));
    const auto lost = road.texts("lost.txt");
    EXPECT_TRUE(findText(lost, kNoConnection)) << listed(lost);
    // The lost reply's account exists on the service, without a credential on the device; the
    // second name is the player's.
    EXPECT_TRUE(road.standin.service->userIdByName("alice01"));
    const auto second = road.standin.service->userIdByName("alice02");
    ASSERT_TRUE(second);
    ASSERT_EQ(road.count("Register"), 2u);
    EXPECT_EQ(param(road.standin.server.requests("Register")[1], "username"), "alice02");
    // The menu of the second name: its achievements are read and its counters bound.
    const auto achievements = road.standin.server.requests("GetUserAchievements");
    ASSERT_FALSE(achievements.empty());
    EXPECT_EQ(param(achievements.back(), "userid"), std::to_string(*second));
    EXPECT_NE(road.output.find("no reply for \"alice01\""), std::string::npos);
    EXPECT_TRUE(road.picture("lost.png"));
    EXPECT_TRUE(road.picture("menu.png"));
}

TEST(FailureRoads, AJoinWhoseReplyIsLostIsPlayedOnTheNextPlay) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    road.standin.server.drop("JoinRoom", 1);
    // Single, Data Center (category 3), then Play: the join's reply is lost; the message is
    // closed and Play plays the match to its results.
    ASSERT_TRUE(road.play(kRegister + "19 tap 360 1305\n"
                                      "21 tap 270 1623\n"
                                      "26 tap 540 1810\n"
                                      "28 texts lost.txt\n"
                                      "28.1 shot lost.png\n"
                                      "28.5 tap 540 1000\n"
                                      "30 tap 540 1810\n"
                                      "34 shot game.png\n"
                                      "268 texts results.txt\n"
                                      "268.1 shot results.png\n",
                          270));
    const auto lost = road.texts("lost.txt");
    EXPECT_TRUE(findText(lost, kNoConnection)) << listed(lost);
    EXPECT_EQ(road.count("JoinRoom"), 2u);
    EXPECT_EQ(road.count("GetQuestionSetByID"), 1u) << "only the joined room is loaded";
    ASSERT_EQ(road.count("CompleteQuestionSet"), 1u);
    EXPECT_EQ(param(road.standin.server.requests("JoinRoom")[1], "categoryID"), "3");
    const auto results = road.texts("results.txt");
    EXPECT_TRUE(findText(results, "Earned")) << listed(results);
    EXPECT_FALSE(findText(results, kNoConnection)) << listed(results);
    EXPECT_TRUE(road.picture("game.png"));
    EXPECT_TRUE(road.picture("results.png"));
}

TEST(FailureRoads, APurchaseWhoseReplyIsLostShowsTheServicesCoinsAndTheNextOneGoesOut) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    road.standin.server.drop("PurchaseReward", 1);
    // The store from the menu's icon; its 50/50 bought twice, the first reply lost.
    ASSERT_TRUE(road.play(kRegister + "19 tap 960 970\n"
                                      "23 texts before.txt\n"
                                      "23.5 tap 540 1130\n"
                                      "25 texts lost.txt\n"
                                      "25.1 shot lost.png\n"
                                      "25.5 tap 540 300\n"
                                      "27 texts reread.txt\n"
                                      "27.1 shot reread.png\n"
                                      "27.5 tap 540 1130\n"
                                      "29.5 texts bought.txt\n"
                                      "29.6 shot bought.png\n"));
    const auto id = road.standin.service->userIdByName("alice01");
    ASSERT_TRUE(id);
    const auto before = road.texts("before.txt");
    EXPECT_TRUE(findText(before, "500")) << listed(before);
    const auto lost = road.texts("lost.txt");
    EXPECT_TRUE(findText(lost, kNoConnection)) << listed(lost);
    // The service charged the first purchase; the store shows what it holds, read again.
    const auto reread = road.texts("reread.txt");
    EXPECT_TRUE(findText(reread, "350")) << listed(reread);
    EXPECT_FALSE(findText(reread, "500")) << listed(reread);
    ASSERT_EQ(road.count("PurchaseReward"), 2u);
    const auto bought = road.texts("bought.txt");
    EXPECT_TRUE(findText(bought, "200")) << listed(bought);
    EXPECT_EQ(road.attr(*id, "LifetimeScore"), "200");
    EXPECT_EQ(road.attr(*id, "FiftyFifty"), "5");
    // The store read the player again between the two purchases.
    const auto ops = road.standin.ops();
    const auto first = std::find(ops.begin(), ops.end(), "PurchaseReward");
    const auto second = std::find(first + 1, ops.end(), "PurchaseReward");
    EXPECT_NE(std::find(first, second, "GetUserData"), second);
    EXPECT_TRUE(road.picture("reread.png"));
}

// Each way a sign-in's reply can fail: its connection ended before the body, a body that is not
// XML, an HTTP status with an empty body, and headers then silence (failed 15 s of the game's
// clock after them). The message comes by 19 s in each case.
struct LostSignIn {
    const char* name;
    void (*fail)(standin::Server&);
};

const LostSignIn kLostSignIns[] = {
    {"Dropped", [](standin::Server& s) { s.drop("Login", 1); }},
    {"Garbled", [](standin::Server& s) { s.garble("Login", 1); }},
    {"Status500", [](standin::Server& s) { s.status("Login", 500, 1); }},
    {"Stalled", [](standin::Server& s) { s.stall("Login", 1); }},
};

class LostSignInRoad : public ::testing::TestWithParam<LostSignIn> {};

TEST_P(LostSignInRoad, SaysSoAndTheNextLogInReachesTheMenu) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    ASSERT_TRUE(road.play(kRegister + "18 shot registered.png\n"));
    road.standin.server.clearRequests();
    GetParam().fail(road.standin.server);
    // The second launch opens the sign-in screen with the name filled in.
    ASSERT_TRUE(road.play("2.5 tap 540 898\n"
                          "19 texts lost.txt\n"
                          "19.1 shot lost.png\n"
                          "19.5 tap 540 300\n"
                          "21 tap 540 898\n"
                          "25 shot menu.png\n"))
        << road.output;
    const auto lost = road.texts("lost.txt");
    EXPECT_TRUE(findText(lost, kNoConnection)) << listed(lost);
    ASSERT_EQ(road.count("Login"), 2u);
    const auto id = road.standin.service->userIdByName("alice01");
    ASSERT_TRUE(id);
    const auto achievements = road.standin.server.requests("GetUserAchievements");
    ASSERT_FALSE(achievements.empty());
    EXPECT_EQ(param(achievements.back(), "userid"), std::to_string(*id));
    EXPECT_TRUE(road.picture("menu.png"));
}

INSTANTIATE_TEST_SUITE_P(Forms, LostSignInRoad, ::testing::ValuesIn(kLostSignIns),
                         [](const auto& info) { return std::string(info.param.name); });
