// Stopping a headless run from outside: SIGINT or SIGTERM ends it with 128 plus the signal's
// number, and no picture is written after the signal (neither a later `shot` of the script nor
// the --screenshot of the last frame).
#include "support/TestEnv.h"
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Waits until `name` has been written and closed (or moved) in the watched folder, for at most
// two minutes: a bound for a run that never gets there, not a measure of time.
bool waitForFile(int watch, const std::string& name) {
    for (int i = 0; i < 120; ++i) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        alignas(inotify_event) char buf[4096];
        const ssize_t n = read(watch, buf, sizeof buf);
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
            if (e->len && name == e->name) return true;
            off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StopCase {
    int signal;
    int code;
    const char* said;
};

} // namespace

TEST(StopSignalTest, ASignalEndsTheRunWithItsCodeAndNoFurtherPicture) {
    for (const StopCase& c : {StopCase{SIGINT, 130, "stopped by SIGINT"}, StopCase{SIGTERM, 143, "stopped by SIGTERM"}}) {
        SCOPED_TRACE(c.said);
        testsupport::TempDir dir;
        const fs::path shots = dir.path() / "shots";
        fs::create_directory(shots);
        // The first picture early, the next one far later in the run.
        std::ofstream(dir.path() / "script.txt") << "1 shot " << (shots / "first.png").string() << "\n"
                                                << "80000 shot " << (shots / "later.png").string() << "\n";
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, shots.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);

        std::vector<std::string> args = {ZV_GAME_EXE, "--headless", "--seconds", "86400",
                                         "--service", "http://127.0.0.1:9",
                                         "--data-dir", (dir.path() / "data").string(),
                                         "--input", (dir.path() / "script.txt").string(),
                                         "--screenshot", (shots / "last.png").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        const std::string err = (dir.path() / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&io);

        const bool first = waitForFile(watch, "first.png");
        kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(watch);
        ASSERT_TRUE(first) << slurp(err);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), c.code) << slurp(err);
        EXPECT_EQ(filesIn(shots), std::set<std::string>{"first.png"});
        EXPECT_NE(slurp(err).find(c.said), std::string::npos) << slurp(err);
    }
}
