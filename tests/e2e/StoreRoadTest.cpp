// A visit to the store played from a script against the stand-in over loopback: the player
// registered on the first launch signs in by name, opens the store from the menu, buys a 50/50,
// goes back to the menu, finds the new stock in the store again and then in the power-up bar of
// a practice match.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using roadsupport::run;
using roadsupport::param;

TEST(StoreRoad, BuysAPowerUpAndFindsItInTheStoreAndInThePracticeMatch) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    const std::string game = "--headless --service " + standin.server.baseURL() + " --data-dir " + d;
    // The first launch registers and stays on the menu until its tutorial and its first
    // notifications are behind it, so they are not in the way on the next launch.
    std::ofstream(d + "/first.txt") << "1.5 tap 540 547\n1.7 type alice01\n2 tap 540 900\n4 tap 540 1000\n10 shot " +
                                           d + "/first.png\n";
    const auto played = run(game + " --input " + d + "/first.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    const auto id = standin.service->userIdByName("alice01");
    ASSERT_TRUE(id);
    standin.server.clearRequests();

    std::ofstream(d + "/store.txt") << "2.5 tap 540 898\n"   // Log In, the name already filled in
                                       "6 tap 960 970\n"     // the menu's store icon
                                       "10 shot " + d + "/store.png\n"
                                       "10 texts " + d + "/store.txt\n"
                                       "10.5 tap 540 1130\n" // the 50/50's large icon
                                       "12 shot " + d + "/bought.png\n"
                                       "12 texts " + d + "/bought.txt\n"
                                       "12.5 tap 110 110\n"  // back
                                       "16 shot " + d + "/menu.png\n"
                                       "16.5 tap 960 970\n"  // the store again
                                       "21 shot " + d + "/again.png\n"
                                       "21.5 tap 110 110\n"  // back to the menu
                                       "25 tap 361 1306\n"   // a practice match: Single
                                       "28.5 tap 540 425\n"  // All Categories
                                       "35 tap 540 1809\n"   // Play
                                       "43 shot " + d + "/game.png\n";
    const auto played2 = run(game + " --input " + d + "/store.txt", d);
    ASSERT_EQ(played2.code, 0) << played2.said();

    auto ops = standin.ops();
    const auto at = [&](const std::string& op) { return std::find(ops.begin(), ops.end(), op); };
    ASSERT_NE(at("Login"), ops.end());
    EXPECT_LT(at("GetStoreItems"), at("Login")) << "the prices are asked for on the sign-in screen";
    // One purchase of the 50/50, by the signed-in player with the device credential.
    const auto purchases = standin.server.requests("PurchaseReward");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(param(purchases[0], "rewardid"), "1");
    EXPECT_EQ(param(purchases[0], "userid"), std::to_string(*id));
    EXPECT_EQ(param(purchases[0], "token"), standin.service->credentialOf("alice01").value_or("?"));
    // The stand-in took the price and added one 50/50 (a new player has 500 coins and three).
    const auto reply = standin.service->handle("GetUserData", {{"userid", std::to_string(*id)}}, standin.server.baseURL());
    ASSERT_EQ(reply.elements().size(), 1u);
    const auto attr = [&](const std::string& name) {
        for (const auto& [k, v] : reply.elements()[0].attrs)
            if (k == name) return v;
        return std::string();
    };
    EXPECT_EQ(attr("FiftyFifty"), "4");
    EXPECT_EQ(attr("LifetimeScore"), "350");
    // The second visit and the practice match's bar show what the purchase's reply said: nothing
    // asks for the player again before the match.
    const auto joined = at("JoinRoom");
    ASSERT_NE(joined, ops.end()) << "the practice match started";
    EXPECT_LT(at("PurchaseReward"), joined);
    EXPECT_EQ(std::count(ops.begin(), joined, "GetUserData"), 0);
    const auto rooms = standin.server.requests("JoinRoom");
    EXPECT_EQ(param(rooms[0], "numPlayers"), "1");
    // The player reads the coins before and after the purchase (a 50/50 costs 150).
    const auto store = roadsupport::readTexts(d + "/store.txt");
    const auto bought = roadsupport::readTexts(d + "/bought.txt");
    EXPECT_TRUE(roadsupport::findText(store, "500")) << testsupport::listed(store);
    EXPECT_TRUE(roadsupport::findText(bought, "350")) << testsupport::listed(bought);
    EXPECT_FALSE(roadsupport::findText(bought, "500")) << testsupport::listed(bought);
    for (const char* shot : {"store.png", "bought.png", "menu.png", "again.png", "game.png"}) {
        auto picture = platform::display::Texture::fromFile(d + "/" + shot);
        ASSERT_TRUE(picture) << shot;
    }
}
