// Two runs of the game as scripts/run plays them, each against its own start of the stand-in
// with the same --state file: the player registered in the first signs in by the saved name in
// the second.
#include "service/StandinProcess.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

namespace {

int runGame(const std::string& args) {
    const int status = std::system((std::string(ZV_GAME_EXE) + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The operations in the stand-in's request log, in order.
std::vector<std::string> operations(int port) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/__log");
    std::vector<std::string> out;
    if (!r) return out;
    const std::string key = "Operation=\"";
    for (size_t at = r->body.find(key); at != std::string::npos; at = r->body.find(key, at + 1)) {
        const size_t from = at + key.size();
        out.push_back(r->body.substr(from, r->body.find('"', from) - from));
    }
    return out;
}

} // namespace

TEST(KeptPlayersRunTest, APlayerMadeInOneRunSignsInAfterTheStandinRestarts) {
    testsupport::TempDir dir;
    const std::string d = dir.str();
    const std::string state = d + "/standin-players.json", err = d + "/standin.txt";
    std::ofstream(d + "/first.txt") << "1.5 tap 540 547\n1.7 type alice01\n2 tap 540 900\n4 tap 540 1000\n";
    std::ofstream(d + "/second.txt") << "2.5 tap 540 898\n" // Log In, the name already filled in
                                        "8 shot " + d + "/menu.png\n";
    {
        servicetest::StandinProcess standin({"--port", "0", "--state", state}, err);
        ASSERT_GT(standin.port(), 0);
        const std::string service = " --service http://127.0.0.1:" + std::to_string(standin.port());
        ASSERT_EQ(runGame("--headless --seconds 7 --data-dir " + d + "/data" + service + " --input " + d + "/first.txt"), 0);
        const auto ops = operations(standin.port());
        ASSERT_EQ(std::count(ops.begin(), ops.end(), "Register"), 1);
        ASSERT_EQ(standin.stop(SIGTERM), 0);
    }
    servicetest::StandinProcess standin({"--port", "0", "--state", state}, err);
    ASSERT_GT(standin.port(), 0);
    const std::string service = " --service http://127.0.0.1:" + std::to_string(standin.port());
    ASSERT_EQ(runGame("--headless --data-dir " + d + "/data" + service + " --input " + d + "/second.txt"), 0);
    const auto ops = operations(standin.port());
    // The sign-in by name, then what follows only a sign-in that succeeded.
    const auto login = std::find(ops.begin(), ops.end(), "Login");
    ASSERT_NE(login, ops.end());
    const std::vector<std::string> after(login + 1, ops.end());
    EXPECT_EQ(after, (std::vector<std::string>{"GetUserAchievements", "JoinEvent", "GetFriends", "CheckNotifications"}));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Register"), 0);
    EXPECT_EQ(standin.stop(SIGTERM), 0);
}
