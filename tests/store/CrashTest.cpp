// What a game that is killed mid-run leaves in its store: every write whose call returned is
// there on the next start, and the writes of one batch are there all together or not at all.
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using dravik::utilities::Save;
using platform::core::Value;
using platform::storage::DataDirectory;
using platform::storage::Store;
namespace fs = std::filesystem;

namespace {

const char* kName = "HalvexVorlap";

// Runs `body` in a child process with the store opened on `dir`. `body` calls `reached()` at the
// moment the parent kills it with SIGKILL: the child waits there, on a pipe that never delivers.
// True when the child was killed at that point.
bool killedAt(const fs::path& dir, const std::function<void(const std::function<void()>& reached)>& body) {
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        platform::core::Reset::all();
        DataDirectory::set(dir.string());
        Save::init(kName, true);
        body([&] {
            char c = 1;
            (void)!::write(toParent[1], &c, 1);
            (void)!::read(toChild[0], &c, 1); // blocks until killed
        });
        ::_exit(3); // reached() was never called
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    char c = 0;
    const bool reached = ::read(toParent[0], &c, 1) == 1;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(toParent[0]);
    ::close(toChild[1]);
    return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class CrashTest : public ::testing::Test {
protected:
    void TearDown() override { platform::core::Reset::all(); }
    // What the next run of the game reads.
    Save::Map nextRun() {
        platform::core::Reset::all();
        DataDirectory::set(dir.str());
        Save::init(kName, true);
        return Save::data();
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(CrashTest, AWriteWhoseCallReturnedSurvivesAKill) {
    ASSERT_TRUE(killedAt(dir.path(), [](const auto& reached) {
        Save::data("username", "ann");
        Save::data("UserLevel", 4);
        Save::data("passwordann", "cred-77");
        reached();
    }));
    const auto after = nextRun();
    EXPECT_EQ(after.at("username"), Value("ann"));
    EXPECT_EQ(after.at("UserLevel"), Value(4));
    EXPECT_EQ(after.at("passwordann"), Value("cred-77"));
}

TEST_F(CrashTest, ABatchIsThereWholeOnceItEndedAndNotAtAllBefore) {
    ASSERT_TRUE(killedAt(dir.path(), [](const auto& reached) {
        {
            Save::Batch batch;
            Save::data("questionStreak7", 3);
            Save::data("Genius7", 3);
            Save::data("correctAnswersIn_17", 3);
        }
        Save::Batch unfinished;
        Save::data("questionStreak7", 4);
        Save::data("Genius7", 4);
        reached(); // killed before this batch ends
    }));
    const auto after = nextRun();
    EXPECT_EQ(after.at("questionStreak7"), Value(3));
    EXPECT_EQ(after.at("Genius7"), Value(3));
    EXPECT_EQ(after.at("correctAnswersIn_17"), Value(3));
}

TEST_F(CrashTest, ManyCommitsInARowAllSurvive) {
    // Enough commits that the write-ahead log is copied back into the file along the way.
    ASSERT_TRUE(killedAt(dir.path(), [](const auto& reached) {
        for (int i = 0; i < 1500; ++i) Save::data("k" + std::to_string(i % 50), i);
        reached();
    }));
    const auto after = nextRun();
    for (int k = 0; k < 50; ++k) EXPECT_EQ(after.at("k" + std::to_string(k)), Value(1450 + k)) << k;
}

TEST_F(CrashTest, TheStoreKeepsAWriteAheadLog) {
    DataDirectory::set(dir.str());
    Save::init(kName, true);
    Save::data("k", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / Store::kFileName).c_str(), &db), SQLITE_OK);
    std::string mode;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
}
