// Grouped writes: one commit for the writes of one event, and none for a write that changes
// nothing.
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using dravik::utilities::Save;
using platform::core::Value;
using platform::storage::DataDirectory;
using platform::storage::Store;
namespace fs = std::filesystem;

namespace {

const char* kName = "HalvexVorlap";

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataDirectory::set(dir.str());
        Save::init(kName, true);
        other = Store::open(kName); // a second reader of the same file
        ASSERT_TRUE(other);
    }
    void TearDown() override {
        other.reset();
        platform::core::Reset::all();
    }
    // The size of the write-ahead log: it grows with every commit.
    uintmax_t logSize() const {
        std::error_code ec;
        const auto n = fs::file_size(dir.path() / (std::string(Store::kFileName) + "-wal"), ec);
        return ec ? 0 : n;
    }
    testsupport::TempDir dir;
    std::unique_ptr<Store> other;
};

} // namespace

TEST_F(BatchTest, WritesInABatchReachTheDiskTogetherWhenItEnds) {
    {
        Save::Batch batch;
        Save::data("questionStreak7", 1);
        Save::data("Genius7", 1);
        {
            Save::Batch inner; // a batch inside a batch ends nothing
            Save::data("correctAnswersIn_17", 1);
        }
        Save::flush(); // waits for the batch too
        EXPECT_EQ(Save::data("Genius7"), Value(1)); // reads see the writes at once
        EXPECT_TRUE(other->read("questionStreak7").isAbsent());
        EXPECT_TRUE(other->read("correctAnswersIn_17").isAbsent());
    }
    EXPECT_EQ(other->read("questionStreak7"), Value(1));
    EXPECT_EQ(other->read("Genius7"), Value(1));
    EXPECT_EQ(other->read("correctAnswersIn_17"), Value(1));
}

TEST_F(BatchTest, ABatchIsOneCommitAndAnUnchangedValueNone) {
    Save::data("warm", 0); // the log exists
    const auto start = logSize();
    Save::data("a", 1);
    const auto oneCommit = logSize() - start;
    ASSERT_GT(oneCommit, 0u);
    {
        Save::Batch batch;
        for (int i = 0; i < 4; ++i) Save::data("b" + std::to_string(i), i);
    }
    EXPECT_EQ(logSize() - start, 2 * oneCommit); // four keys, one page, one commit

    const auto before = logSize();
    struct Case {
        const char* key;
        Value value;
    };
    for (const auto& c : {Case{"a", Value(1)}, Case{"b3", Value(3)}}) Save::data(c.key, c.value);
    EXPECT_EQ(logSize(), before) << "writing what is already there commits nothing";

    // The same number as another type is a change.
    Save::data("a", Value(1.0));
    EXPECT_GT(logSize(), before);
    EXPECT_TRUE(other->read("a").isReal());
}

TEST_F(BatchTest, AnUnchangedValueStillCountsAfterAClear) {
    Save::data("a", 1);
    {
        Save::Batch batch;
        Save::clear();
        Save::data("a", 1); // the same value as before the clear: it must reach the disk again
    }
    EXPECT_EQ(other->read("a"), Value(1));
}

TEST_F(BatchTest, WithoutAutomaticFlushABatchWritesOnlyWhatWasFlushed) {
    platform::core::Reset::all();
    DataDirectory::set(dir.str());
    Save::init(kName, false);
    {
        Save::Batch batch;
        Save::data("x", 1);
    }
    EXPECT_TRUE(other->read("x").isAbsent());
    {
        Save::Batch batch;
        Save::data("y", 2);
        Save::flush();
        EXPECT_TRUE(other->read("y").isAbsent());
    }
    EXPECT_EQ(other->read("x"), Value(1));
    EXPECT_EQ(other->read("y"), Value(2));
}
