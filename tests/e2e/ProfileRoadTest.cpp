// A returning player renames themself in the settings and finds the new name on their profile,
// played from a script against the stand-in service over loopback.
#include "RoadSupport.h"
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

namespace {

using roadsupport::run;

// This device signed in as the stand-in's "switch_sam" before, with the tutorial watched.
void rememberPlayer(const std::string& dir) {
    platform::storage::DataDirectory::set(dir);
    auto store = platform::storage::Store::open("HalvexVorlap");
    ASSERT_TRUE(store);
    using platform::core::Value;
    ASSERT_TRUE(store->writeAll({{"gameLaunched", Value(true)},
                                 {"username", Value(std::string("switch_sam"))},
                                 {"passwordswitch_sam", Value(std::string("sam-credential-0005"))},
                                 {"fromFacebook", Value(false)},
                                 {"achievementDataInitialized5", Value(true)},
                                 {"tutorialWatched5", Value(true)},
                                 {"eventExplained5", Value(true)}}));
}

// The values of `key` in every request of `op` the stand-in saw, in order.
std::vector<std::string> paramsOf(const testsupport::Standin& standin, const std::string& op, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& r : standin.server.requests()) {
        if (r.operation != op) continue;
        for (const auto& [k, v] : r.params)
            if (k == key) out.push_back(v);
    }
    return out;
}

} // namespace

TEST(ProfileRoad, ANameChangedInTheSettingsShowsOnTheProfile) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    rememberPlayer(d);
    // Shots go to the test folder, or to $ZV_PROFILE_ROAD_SHOTS to be looked at.
    std::string shots = d;
    if (const char* e = std::getenv("ZV_PROFILE_ROAD_SHOTS")) shots = e;
    std::filesystem::create_directories(shots);
    std::string script = "3 tap 540 900\n"       // Log In with the remembered name
                         "7 tap 1000 1880\n"     // closes each rank-up message of the first menu
                         "9 tap 1000 1880\n"
                         "11 tap 1000 1880\n"
                         "13.5 tap 120 260\n"    // the side menu
                         "15 tap 300 1350\n"     // its "Settings"
                         "17 tap 540 500\n"      // the photo opens the name editor
                         "18 tap 540 775\n"      // the name field
                         "18.2 key End\n";
    for (int i = 0; i < 12; ++i) script += "18.3 key BackSpace\n";
    script += "18.5 type Sam the Router\n"
              "19 shot " + shots + "/edit.png\n"
              "19.5 tap 540 1795\n"     // Update
              "21 shot " + shots + "/renamed.png\n"
              "21.5 tap 110 110\n"      // back to the menu
              "24 tap 540 495\n"        // the menu's photo
              "27 shot " + shots + "/profile.png\n"
              "27 texts " + d + "/profile.txt\n";
    std::ofstream(d + "/road.txt") << script;
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + d + " --input " + d +
                  "/road.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    // Signed in by the remembered name; the name sent once, as typed; the own profile loads no
    // achievements of its own and offers no friend request.
    auto ops = standin.ops();
    ASSERT_FALSE(ops.empty());
    const auto signedInAt = std::find(ops.begin(), ops.end(), "Login");
    EXPECT_LT(signedInAt, std::find(ops.begin(), ops.end(), "ChangeDisplayName"));
    EXPECT_EQ(paramsOf(standin, "ChangeDisplayName", "displayName"), std::vector<std::string>{"Sam the Router"});
    EXPECT_EQ(paramsOf(standin, "ChangeDisplayName", "userid"), std::vector<std::string>{"5"});
    const auto renamedAt = std::find(ops.begin(), ops.end(), "ChangeDisplayName");
    EXPECT_EQ(std::count(renamedAt, ops.end(), "AddFriend"), 0);
    // The service keeps the new name: the next read of the player brings it.
    httplib::Client client("127.0.0.1", standin.server.port());
    auto reply = client.Get("/Services/Vorlap.svc/GetUserData/?userid=5");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body.find("DisplayName=\"Sam the Router\""), std::string::npos) << reply->body;
    // The profile shows the new name, and the old one nowhere.
    const auto profile = roadsupport::readTexts(d + "/profile.txt");
    EXPECT_TRUE(roadsupport::findText(profile, "Sam the Router")) << testsupport::listed(profile);
    EXPECT_FALSE(roadsupport::findTextWith(profile, "switch_sam")) << testsupport::listed(profile);
    for (const char* shot : {"edit.png", "renamed.png", "profile.png"}) {
        auto picture = platform::display::Texture::fromFile(shots + "/" + shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width(), 1080) << shot;
    }
}
