// Matches played from a script against the stand-in service over loopback: a new player
// registers, leaves the menu by the mode selector, waits in the waiting room and plays the ten
// questions; the stand-in's log shows each road's operations in order.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using roadsupport::run;

// A new player registers by name and closes the device warning, skips the menu's tutorial and
// closes the two welcome notifications (a tap beside the box, not on its "View"); the mode
// selector is free from 17 s.
const std::string kRegister = "1.5 tap 540 547\n"
                              "1.7 type alice01\n"
                              "2 tap 540 900\n"
                              "4 tap 540 1000\n"
                              "8.5 tap 754 847\n"
                              "13 tap 540 1800\n"
                              "16 tap 540 1800\n";
// The mode selector's buttons on the 1080 x 1920 surface.
const std::string kVersus = "720 1305", kSingle = "360 1305";
// Play, near the bottom edge of the waiting room.
const std::string kPlay = "540 1810";

// The stand-in's log from the first join on, without the menu's recurring notification checks.
std::vector<std::string> roadOps(const testsupport::Standin& standin) {
    auto ops = standin.ops();
    auto first = std::find_if(ops.begin(), ops.end(),
                              [](const std::string& op) { return op == "JoinRoom" || op == "JoinRankedRematch"; });
    std::vector<std::string> out;
    for (auto it = first; it != ops.end(); ++it)
        if (*it != "CheckNotifications") out.push_back(*it);
    return out;
}

// The value of `key` in the first request of `op`.
std::string param(const testsupport::Standin& standin, const std::string& op, const std::string& key) {
    for (const auto& r : standin.server.requests())
        if (r.operation == op)
            for (const auto& [k, v] : r.params)
                if (k == key) return v;
    return "";
}

// The number of questions the upload reports answer codes for.
size_t answered(const testsupport::Standin& standin) {
    const std::string codes = param(standin, "SendQuestionStats", "answers");
    return codes.empty() ? 0 : size_t(std::count(codes.begin(), codes.end(), ',')) + 1;
}

std::vector<std::string> repeat(const std::string& op, size_t n) { return std::vector<std::string>(n, op); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Road {
    testsupport::Standin standin;
    testsupport::TempDir dir;
    std::vector<std::string> ops;
    std::string output;

    bool play(const std::string& script, double seconds) {
        const std::string d = dir.str();
        std::ofstream(d + "/road.txt") << kRegister << script;
        const int rc = run("--headless --debug --seconds " + std::to_string(int(seconds)) + " --service " +
                           standin.server.baseURL() + " --data-dir " + d + " --input " + d + "/road.txt > " + d +
                           "/out.txt 2>&1");
        ops = roadOps(standin);
        std::ifstream in(d + "/out.txt");
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return rc == 0;
    }
};

} // namespace

// The road up to the upload chain's re-read of the room; after it the game moves on to the
// results screen.
std::vector<std::string> untilResults(const std::vector<std::string>& ops) {
    auto done = std::find(ops.begin(), ops.end(), "CompleteQuestionSet");
    if (done == ops.end()) return ops;
    auto reread = std::find(done, ops.end(), "GetRoomInfo");
    return std::vector<std::string>(ops.begin(), reread == ops.end() ? reread : reread + 1);
}

// The game's room refresh: one GetRoomInfo on entry and one every 5 s over the ten questions.
constexpr size_t kMatchRefreshes = 45;
// The game is let go when the results screen takes its place.
const std::string kToResults = "Disposed: Game";

TEST(MatchRoads, VersusAgainstTheSimulatedOpponent) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    // The opponent takes its seat at the first re-read, 5 s after the join; Play comes up with
    // its photo.
    ASSERT_TRUE(road.play("19 tap " + kVersus + "\n"
                          "30 tap " + kPlay + "\n",
                          330));
    EXPECT_EQ(untilResults(road.ops),
              joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData", "GetRoomInfo", "GetUserData"},
                      repeat("GetRoomInfo", kMatchRefreshes),
                      {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo"}}));
    EXPECT_EQ(param(road.standin, "JoinRoom", "numPlayers"), "2");
    EXPECT_EQ(answered(road.standin), 10u);
    EXPECT_EQ(std::count(road.ops.begin(), road.ops.end(), "LeaveRoom"), 0);
    EXPECT_NE(road.output.find("Disposed: PregameSplash"), std::string::npos);
    EXPECT_NE(road.output.find(kToResults), std::string::npos)
        << "the game never moved on to the results:\n" << road.output.substr(road.output.size() > 3000 ? road.output.size() - 3000 : 0);
}

TEST(MatchRoads, VersusNobodyJoinsPlayedAlone) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    road.standin.service->settings().botJoinAfterPolls = 1000;
    // Three re-reads 5 s apart find nobody; the message comes up at about 37 s and its close
    // starts the match alone.
    ASSERT_TRUE(road.play("19 tap " + kVersus + "\n"
                          "40 tap 540 960\n",
                          330));
    EXPECT_EQ(untilResults(road.ops),
              joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData"},
                      repeat("GetRoomInfo", 3),
                      {"NotifyOnGameComplete"},
                      repeat("GetRoomInfo", kMatchRefreshes),
                      {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo"}}));
    EXPECT_EQ(answered(road.standin), 10u);
    EXPECT_NE(road.output.find(kToResults), std::string::npos)
        << "the game never moved on to the results:\n" << road.output.substr(road.output.size() > 3000 ? road.output.size() - 3000 : 0);
}
