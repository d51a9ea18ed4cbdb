// A private game played from scripts against the stand-in over loopback: a player registered on
// an earlier launch, friends with a simulated player, signs in, hosts a private game from the
// group menu, invites the friend from the friends screen, starts the game once the friend has
// joined, and plays it through the waiting room and the ten questions to the group results.
#include "RoadSupport.h"
#include "platform/core/Value.h"
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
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
// The stand-in numbers new players from 100; its simulated player "netbot_alpha" is 2.
constexpr int kHost = 100, kFriend = 2;

std::string attr(const standin::Reply::Element& e, const std::string& key) {
    for (const auto& [k, v] : e.attrs)
        if (k == key) return v;
    return "";
}

// The first launch: registration by name and the device warning closed, with the menu's
// tutorial already seen on this device.
void registerHost(const testsupport::Standin& standin, const std::string& dir) {
    platform::storage::DataDirectory::set(dir);
    {
        auto store = platform::storage::Store::open("HalvexVorlap");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->write("tutorialWatched" + std::to_string(kHost), platform::core::Value(true)));
    }
    std::ofstream(dir + "/first.txt") << "1.5 tap 540 547\n1.7 type host01\n2 tap 540 900\n4 tap 540 1000\n6 shot " + dir + "/first.png\n";
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + dir + " --input " + dir +
                  "/first.txt", dir);
    ASSERT_EQ(played.code, 0) << played.said();
}

// The host asks the simulated player for friendship with the credential the game used; a
// simulated player takes it at once.
void befriend(testsupport::Standin& standin) {
    const auto logged = standin.server.requests("GetFriends");
    ASSERT_FALSE(logged.empty());
    const std::string token = roadsupport::param(logged.front(), "token");
    const auto reply = standin.service->handle(
        "AddFriend", {{"userid", std::to_string(kHost)}, {"friendid", std::to_string(kFriend)}, {"token", token}},
        standin.server.baseURL());
    for (const auto& e : reply.elements()) EXPECT_EQ(attr(e, "Error"), "");
}

// The host's road on the 1080 x 1920 surface, in virtual seconds.
std::string hostScript(const std::string& dir) {
    std::ostringstream s;
    s << "2.5 tap 540 898\n"  // Log In, the name already filled in
         "9 tap 540 1800\n"    // the two welcome messages, closed by a tap beside the box
         "12 tap 540 1800\n"
         "14 tap 540 1589\n"   // the mode selector's group games
         "19 tap 540 1147\n"   // Create a Game
         "22 tap 270 824\n"    // the category "General"
         "27 tap 540 617\n"    // Invite Players
         "31 shot " << kShots << "private_invite.png\n"
         "31 texts " << dir << "/invite.txt\n"
         "32 tap 952 512\n"    // invites the friend
         "35 tap 109 109\n"    // back to the private game
         "40 shot " << kShots << "private_joined.png\n"
         "40 texts " << dir << "/joined.txt\n"
         "41 tap 540 1826\n"   // Start Game, once the friend has joined
         "44 shot " << kShots << "private_waiting_room.png\n";
    // One answer a question, left and right in the top row, once the question is up.
    for (int q = 0; q < 10; ++q) {
        s << 48.5 + 6.5 * q << " tap " << (q % 2 ? 810 : 270) << " 1357\n";
        if (q == 0) s << "49 shot " << kShots << "private_question.png\n";
    }
    s << "126 shot " << kShots << "private_group_results.png\n"
         "126 texts " << dir << "/results.txt\n";
    return s.str();
}

} // namespace

TEST(PrivateGameRoad, HostInvitesAFriendStartsTheGameAndPlaysToTheGroupResults) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    registerHost(standin, d);
    befriend(standin);
    const size_t firstLaunch = standin.ops().size();

    std::ofstream(d + "/host.txt") << hostScript(d);
    const auto played2 = run("--headless --service " + standin.server.baseURL() + " --data-dir " + d + " --input " + d +
                  "/host.txt", d);
    ASSERT_EQ(played2.code, 0) << played2.said();
    auto all = standin.ops();
    std::vector<std::string> ops(all.begin() + static_cast<long>(firstLaunch), all.end());
    std::vector<std::string> expected = {
        // The sign-in and the menu's visit; the group menu looks for invitations.
        "GetPlayerLevelThresholds", "GetStoreItems", "GetTargetedAd", "Login", "GetUserAchievements", "JoinEvent",
        "GetFriends", "CheckNotifications", "CheckInvites",
        // The private game opens its room and polls it; the friends screen lists the friends and
        // invites one; back on the private game, a poll finds the friend seated.
        "CreatePrivateRoom", "GetQuestionSetByID", "GetUserData", "GetRoomInfo", "GetFriends", "GetRoomInfo",
        "InvitePlayer", "GetRoomInfo", "GetUserData", "GetRoomInfo",
        // Start Game closes the room; the ten answers, the upload, the completion and the
        // results' re-read of the room and their full-page advertisement.
        "FillRoom"};
    expected.insert(expected.end(), 10, "UpdateScore");
    expected.insert(expected.end(), {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo", "GetTargetedAd"});
    EXPECT_EQ(ops, expected);

    const auto created = standin.server.requests("CreatePrivateRoom");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(roadsupport::param(created[0], "categoryID"), "1");
    const auto invited = standin.server.requests("InvitePlayer");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(roadsupport::param(invited[0], "playerid"), std::to_string(kFriend));
    // Both players finished the game in the one room.
    const auto filled = standin.server.requests("FillRoom");
    ASSERT_EQ(filled.size(), 1u);
    const auto room = standin.service->handle(
        "GetRoomInfo", {{"questionset", roadsupport::param(filled[0], "questionSet")}}, standin.server.baseURL());
    std::vector<std::string> finished;
    for (const auto& seat : room.elements())
        if (attr(seat, "isComplete") == "1") finished.push_back(attr(seat, "UserID"));
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<std::string>{std::to_string(kHost), std::to_string(kFriend)}));
    // What the host read: the friend to invite, the friend seated in the private game, and on
    // the group results the friend first with their score and the host's own "2nd Place".
    const auto invite = roadsupport::readTexts(d + "/invite.txt");
    EXPECT_TRUE(roadsupport::findText(invite, "NetBot Alpha")) << testsupport::listed(invite);
    const auto joined = roadsupport::readTexts(d + "/joined.txt");
    EXPECT_TRUE(roadsupport::findText(joined, "NetBot Alpha")) << testsupport::listed(joined);
    EXPECT_TRUE(roadsupport::findText(joined, "Start Game")) << testsupport::listed(joined);
    const auto results = roadsupport::readTexts(d + "/results.txt");
    EXPECT_TRUE(roadsupport::findText(results, "NetBot Alpha")) << testsupport::listed(results);
    EXPECT_TRUE(roadsupport::findText(results, "11,060")) << testsupport::listed(results);
    const auto *place = roadsupport::findText(results, "2nd"), *word = roadsupport::findText(results, "Place");
    ASSERT_TRUE(place && word) << testsupport::listed(results);
    EXPECT_NEAR(place->centerX(), word->centerX(), 10);
    EXPECT_GT(word->y, place->y);
    for (const char* shot : {"private_invite.png", "private_joined.png", "private_waiting_room.png",
                             "private_question.png", "private_group_results.png"}) {
        auto picture = platform::display::Texture::fromFile(kShots + shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width(), 1080) << shot;
    }
}
