// A second launch played from a script against the stand-in over loopback: the player registered
// on the first launch finds the sign-in screen with their name filled in and signs in by name.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using roadsupport::run;

TEST(SecondLaunchRoad, SignsInByTheSavedNameAndReachesTheMenu) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    const std::string game = "--headless --service " + standin.server.baseURL() + " --data-dir " + d;
    std::ofstream(d + "/first.txt") << "1.5 tap 540 547\n1.7 type alice01\n2 tap 540 900\n4 tap 540 1000\n6 shot " +
                                           d + "/first.png\n";
    const auto played = run(game + " --input " + d + "/first.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    const size_t firstLaunch = standin.ops().size();

    std::ofstream(d + "/second.txt") << "2 shot " + d + "/login.png\n"
                                        "2 texts " + d + "/login.txt\n"
                                        "2.5 tap 540 898\n"   // Log In, the name already filled in
                                        "8 shot " + d + "/menu.png\n"
                                        "8 texts " + d + "/menu.txt\n";
    const auto played2 = run(game + " --input " + d + "/second.txt", d);
    ASSERT_EQ(played2.code, 0) << played2.said();
    auto all = standin.ops();
    std::vector<std::string> ops(all.begin() + static_cast<long>(firstLaunch), all.end());
    // The sign-in screen's thresholds, store prices and banner; the sign-in by name; the achievements
    // and the event once it succeeds; then the menu's visit. A headless run sends what is asked
    // for together one request at a time, in the order asked, so the log is the same every run.
    EXPECT_EQ(ops, (std::vector<std::string>{"GetPlayerLevelThresholds", "GetStoreItems", "GetTargetedAd", "Login",
                                             "GetUserAchievements", "JoinEvent", "GetFriends", "CheckNotifications"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "Register"), 1);
    // The sign-in screen shows the saved name in its field; the menu greets the player by it.
    const auto login = roadsupport::readTexts(d + "/login.txt");
    EXPECT_TRUE(roadsupport::findText(login, "alice01")) << testsupport::listed(login);
    EXPECT_TRUE(roadsupport::findText(login, "Log In")) << testsupport::listed(login);
    const auto menu = roadsupport::readTexts(d + "/menu.txt");
    EXPECT_TRUE(roadsupport::findText(menu, "alice01")) << testsupport::listed(menu);
    EXPECT_FALSE(roadsupport::findText(menu, "Log In")) << testsupport::listed(menu);
    for (const char* shot : {"login.png", "menu.png"}) {
        auto picture = platform::display::Texture::fromFile(d + "/" + shot);
        ASSERT_TRUE(picture) << shot;
    }
}
