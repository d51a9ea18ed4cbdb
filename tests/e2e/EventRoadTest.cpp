// The road of an event played from scripts against one stand-in service over loopback: one player
// creates an event, a second player on another device joins it by its code and finds both of
// them on the event's leaderboard.
#include "RoadSupport.h"
#include "platform/core/Value.h"
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using roadsupport::run;

// A device whose next player (the stand-in numbers new players from 100) has seen the menu's
// tutorial, so the road goes straight from registration to the menu's controls.
void tutorialSeen(const std::string& dir, int id) {
    platform::storage::DataDirectory::set(dir);
    auto store = platform::storage::Store::open("HalvexVorlap");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->write("tutorialWatched" + std::to_string(id), platform::core::Value(true)));
}

// Registration by `name`, the device warning closed, and the two welcome notifications closed
// once the menu's first check has shown them; then the menu's event icon, and the events
// screen's first-visit hint closed.
std::string registerAndOpenEvents(const std::string& name) {
    return "1.5 tap 540 547\n"
           "1.7 type " + name + "\n"
           "2 tap 540 900\n"
           "4 tap 540 1000\n"     // the device warning
           "10 tap 540 1000\n"    // the first notification
           "12 tap 540 1000\n"    // the second
           "14 tap 120 970\n"     // the menu's event icon
           "17 tap 540 1000\n";   // the first-visit hint
}

std::vector<standin::RequestRecord> requestsOf(const testsupport::Standin& s, const std::string& op) {
    return s.server.requests(op);
}

std::string param(const standin::RequestRecord& r, const std::string& key) {
    for (const auto& [k, v] : r.params)
        if (k == key) return v;
    return "";
}

TEST(EventRoad, OnePlayerCreatesAnEventAnotherJoinsItByCodeAndBothAreOnItsBoard) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir first, second;
    const std::string a = first.str(), b = second.str();
    const std::string shots = testsupport::shotsDir("roads").string() + "/";
    tutorialSeen(a, 100);
    tutorialSeen(b, 101);

    std::ofstream(a + "/road.txt") << registerAndOpenEvents("creator1") <<
        "19 tap 540 275\n"                      // Create
        "19.5 tap 540 503\n19.7 type roadfest\n" // code
        "20 tap 540 703\n20.2 type Road Fest\n"  // display name
        "20.5 tap 540 903\n20.7 type Hello road!\n"
        "21 tap 425 1240\n21.2 type 2\n"         // two days
        "22 tap 540 1813\n"                      // Create Event
        "24 shot " + shots + "e2e_created.png\n"
        "24 texts " + a + "/created.txt\n"
        "25 tap 540 1000\n"                      // the welcome of the new event
        "26 shot " + shots + "e2e_creator_events.png\n";
    const auto played = run("--headless --service " + standin.server.baseURL() + " --data-dir " + a + " --input " + a +
                  "/road.txt", a);
    ASSERT_EQ(played.code, 0) << played.said();
    const auto created = requestsOf(standin, "CreateEvent");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(param(created[0], "name"), "roadfest");
    EXPECT_EQ(param(created[0], "friendlyName"), "Road Fest");
    EXPECT_EQ(param(created[0], "message"), "Hello road!");

    std::ofstream(b + "/road.txt") << registerAndOpenEvents("joiner01") <<
        "19 tap 540 860\n19.2 type roadfest\n"  // the event code
        "20 tap 540 1060\n"                     // Submit
        "22 shot " + shots + "e2e_joined.png\n"
        "23 tap 540 1000\n"                     // the welcome of the event
        "24 tap 110 110\n"                      // back to the menu
        "27 tap 540 1000\n"                     // the menu's word on events
        "29 tap 120 264\n"                      // the side menu
        "30 shot " + shots + "e2e_side_menu.png\n"
        "30.5 tap 300 1050\n"                   // Leaderboards
        "33 tap 900 275\n"                      // Event
        "37 shot " + shots + "e2e_event_board.png\n"
        "37 texts " + b + "/board.txt\n";
    const auto played2 = run("--headless --service " + standin.server.baseURL() + " --data-dir " + b + " --input " + b +
                  "/road.txt", b);
    ASSERT_EQ(played2.code, 0) << played2.said();
    const auto joins = requestsOf(standin, "JoinEvent");
    const bool joinedByCode = std::any_of(joins.begin(), joins.end(), [](const auto& r) {
        return param(r, "userid") == "101" && param(r, "name") == "roadfest";
    });
    EXPECT_TRUE(joinedByCode);
    const auto boards = requestsOf(standin, "GetEventLeaderboard");
    ASSERT_FALSE(boards.empty());
    EXPECT_EQ(param(boards.back(), "eventid"), "100") << "the new event's board";
    EXPECT_EQ(param(boards.back(), "userid"), "101");
    // Both players are on it.
    const standin::Params asked(boards.back().params.begin(), boards.back().params.end());
    auto reply = standin.service->handle("GetEventLeaderboard", asked, standin.server.baseURL());
    const std::string xml = reply.toXML();
    EXPECT_NE(xml.find("Username=\"creator1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("Username=\"joiner01\""), std::string::npos) << xml;
    // The creator reads the new event's welcome; the joiner finds both names on its board.
    const auto welcome = roadsupport::readTexts(a + "/created.txt");
    EXPECT_TRUE(roadsupport::findTextWith(welcome, "Hello road!")) << testsupport::listed(welcome);
    const auto board = roadsupport::readTexts(b + "/board.txt");
    EXPECT_TRUE(roadsupport::findText(board, "creator1")) << testsupport::listed(board);
    EXPECT_TRUE(roadsupport::findText(board, "joiner01")) << testsupport::listed(board);
    EXPECT_TRUE(roadsupport::findText(board, "Event")) << testsupport::listed(board);
    auto picture = platform::display::Texture::fromFile(shots + "e2e_event_board.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1080);
}

} // namespace
