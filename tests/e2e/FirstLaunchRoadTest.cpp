// A first launch played from a script against the stand-in service over loopback: the loading
// screen, the registration form with its warning, and the menu with its first checks.
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using roadsupport::run;

TEST(FirstLaunchRoad, RegistersByNameAndReachesTheMenu) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    std::ofstream(d + "/road.txt") << "1.5 tap 540 547\n"      // the user-name field
                                      "1.7 type alice01\n"
                                      "2 tap 540 900\n"        // Register
                                      "3 shot " + d + "/warning.png\n"
                                      "3 texts " + d + "/warning.txt\n"
                                      "4 tap 540 1000\n"       // closes the device warning
                                      "9 shot " + d + "/menu.png\n"
                                      "9 texts " + d + "/menu.txt\n";
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + d + " --input " + d +
                  "/road.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    // Nothing is sent before the warning is closed; then the registration, and the menu's first
    // visit: its banner, the achievements, the level thresholds and the store's prices (which no
    // sign-in screen has loaded) and the friends count (sent together, so they may reach the
    // service in any order) and, 4 s in, the notifications.
    auto ops = standin.ops();
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops.front(), "Register");
    EXPECT_EQ(ops.back(), "CheckNotifications");
    std::vector<std::string> visit(ops.begin() + 1, ops.end() - 1);
    std::sort(visit.begin(), visit.end());
    EXPECT_EQ(visit, (std::vector<std::string>{"GetFriends", "GetPlayerLevelThresholds", "GetStoreItems",
                                               "GetTargetedAd", "GetUserAchievements"}));
    for (const char* shot : {"warning.png", "menu.png"}) {
        auto picture = platform::display::Texture::fromFile(d + "/" + shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width(), 1080) << shot;
    }
    // The player reads the warning over the form, then the menu with their name and coins.
    const auto warning = roadsupport::readTexts(d + "/warning.txt");
    EXPECT_TRUE(roadsupport::findText(
        warning, "Warning! Accounts created without Facebook are tied to the device you are using."))
        << testsupport::listed(warning);
    EXPECT_TRUE(roadsupport::findText(warning, "Tap to Continue")) << testsupport::listed(warning);
    const auto menu = roadsupport::readTexts(d + "/menu.txt");
    EXPECT_TRUE(roadsupport::findText(menu, "alice01")) << testsupport::listed(menu);
    EXPECT_TRUE(roadsupport::findText(menu, "500")) << testsupport::listed(menu);
    EXPECT_FALSE(roadsupport::findText(menu, "Register")) << testsupport::listed(menu);
    // The name is kept for the next launch, with its credential sealed.
    platform::storage::DataDirectory::set(d);
    auto store = platform::storage::Store::open("HalvexVorlap");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->read("username"), platform::core::Value(std::string("alice01")));
    EXPECT_EQ(store->read("fromFacebook"), platform::core::Value(false));
}

TEST(FirstLaunchRoad, ANameTakenAlreadyIsRefusedWithItsReason) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    // The stand-in's "demo_player" exists already.
    std::ofstream(d + "/road.txt") << "1.5 tap 540 547\n"
                                      "1.7 type demo_player\n"
                                      "2 tap 540 900\n"
                                      "4 tap 540 1000\n"       // closes the device warning
                                      "6 texts " + d + "/refused.txt\n";
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + d + " --input " + d +
                                "/road.txt",
                            d);
    ASSERT_EQ(played.code, 0) << played.said();
    EXPECT_EQ(standin.ops(), std::vector<std::string>{"Register"});
    // The form stays, with the name as typed and the service's reason over it.
    const auto refused = roadsupport::readTexts(d + "/refused.txt");
    EXPECT_TRUE(roadsupport::findText(refused, "That username is already taken.")) << testsupport::listed(refused);
    EXPECT_TRUE(roadsupport::findText(refused, "demo_player")) << testsupport::listed(refused);
    EXPECT_TRUE(roadsupport::findText(refused, "Register")) << testsupport::listed(refused);
}
