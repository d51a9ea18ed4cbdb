// A store file that is not a usable database is moved aside and a new one takes its place; a key
// file that went missing or was replaced leaves the saved sign-in marked as unreadable.
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SecretSealer.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <fstream>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>

using dravik::utilities::Save;
using platform::core::Log;
using platform::core::Value;
using platform::storage::DataDirectory;
using platform::storage::SecretSealer;
using platform::storage::Store;
namespace fs = std::filesystem;

namespace {

// Save::init() and the Store::open() in damagedStore() both get this name, so the entries written
// before the damage belong to the same store that Save opens afterwards.
const char* kName = "HalvexVorlap";

// Reads in binary mode up to the end of the stream. A file that cannot be opened gives an empty
// string, not an error.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the next step opens it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A real SQLite database whose "entries" table is not the store's.
void foreignDatabase(const fs::path& p) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    // SQLite opens this file without complaint; only the columns are wrong. A check that stops at
    // "is it a database" would accept it. The doubled quote is SQL's escape for one quote.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT);"
                               "INSERT INTO entries (note) VALUES ('someone else''s');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A store the game wrote, with its table's page overwritten by noise afterwards.
void damagedStore(const fs::path& p) {
    {
        // The inner block lets go of the store before its raw bytes are read and overwritten
        // below.
        auto store = Store::open(kName);
        ASSERT_TRUE(store);
        Store::Entries many;
        // The values alone take 200 * 40 = 8000 bytes, enough to push the table past a single
        // 4096-byte page. The size check below wants more than 12288 bytes, so that there are
        // pages to damage.
        for (int i = 0; i < 200; ++i) many.emplace_back("key" + std::to_string(i), Value(std::string(40, 'v')));
        ASSERT_TRUE(store->writeAll(many));
    }
    std::string bytes = bytesOf(p);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The noise starts at byte 4104, so the first page, with SQLite's header and schema, stays
    // whole and the damage shows only when later pages are read. The formula gives the same bytes
    // on each run: byte 4104 becomes 4104 * 131 % 251 = 233.
    for (size_t i = 4096 + 8; i < bytes.size(); ++i) bytes[i] = char(i * 131 % 251);
    writeBytes(p, bytes);
}

class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { platform::core::Reset::all(); }

    // The reset comes first because it also drops the data folder and the log capture. Both must
    // be set again before Save::init(), which opens the store and may already log a warning.
    void restart() {
        platform::core::Reset::all();
        DataDirectory::set(dir.str());
        Log::capture(true);
        Save::init(kName, true);
    }
    fs::path file() const { return dir.path() / Store::kFileName; }
    // The files moved aside, by name.
    std::vector<fs::path> broken() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(std::string(Store::kFileName) + ".broken-", 0) == 0)
                out.push_back(e.path());
        // A directory is listed in no fixed order, so the names are sorted to give the same result
        // each time.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts captured lines of any kind that contain the needle, once per line however often it
    // occurs there.
    size_t warningsAbout(const std::string& needle) const {
        size_t n = 0;
        for (const auto& l : Log::captured())
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(DamagedStoreTest, AFileThatIsNoUsableDatabaseIsMovedAsideAndANewOneIsMade) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // In the third case the length 16 takes in the literal's closing zero: 15 characters and that
    // zero are the full SQLite signature. The file therefore starts like a database and turns to
    // noise at byte 16.
    const std::vector<Case> cases{
        {"noise", [](const fs::path& p) { writeBytes(p, std::string(4096, '\x5a')); }},
        {"a short text", [](const fs::path& p) { writeBytes(p, "not a database\n"); }},
        {"an SQLite header over noise",
         [](const fs::path& p) { writeBytes(p, std::string("SQLite format 3", 16) + std::string(8192, '\x7f')); }},
        {"a damaged page", damagedStore},
        {"another program's database", foreignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() or the round before has a store open in this folder, so it is released before
        // the files go. The folder is set again before the file is made, because damagedStore()
        // opens a store through it.
        platform::core::Reset::all();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        DataDirectory::set(dir.str());
        c.make(file());
        // Taken after the damage and before Save::init(), so it is exactly what the moved file
        // must hold.
        const std::string before = bytesOf(file());
        Log::capture(true);
        Log::clearCaptured();
        Save::init(kName, true);

        ASSERT_TRUE(Save::isOpen());
        const auto moved = broken();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(bytesOf(moved[0]), before); // the old bytes are kept as they were
        // The message names where the old file went.
        EXPECT_EQ(warningsAbout("moved to " + moved[0].string()), 1u);
        EXPECT_TRUE(Save::data().empty());

        // The new store saves, and the next run neither repeats the message nor moves anything.
        Save::data("username", "ann");
        restart();
        EXPECT_EQ(Save::data("username"), Value("ann"));
        // Zero also depends on restart() beginning with no captured lines, since the first run did
        // log this message.
        EXPECT_EQ(warningsAbout("not a usable database"), 0u);
        EXPECT_EQ(broken().size(), 1u);
    }
}

TEST_F(DamagedStoreTest, TheOldFilesJournalAndLogNeverReachTheNewStore) {
    platform::core::Reset::all();
    // SetUp() has already made a good store here. It is overwritten together with the two
    // companion names SQLite looks for beside a database; if they stayed, SQLite could take them
    // for the new store's own.
    writeBytes(file(), std::string(4096, '\x33'));
    writeBytes(file().string() + "-journal", "a journal of the old file");
    writeBytes(file().string() + "-wal", "a log of the old file");
    restart();
    ASSERT_TRUE(Save::isOpen());
    ASSERT_FALSE(broken().empty());
    // What is left beside the new store is its own (or nothing): the old bytes went with the old
    // file, or were dropped.
    for (const char* companion : {"-journal", "-wal"}) {
        // SQLite may make a companion of the same name for the new store, so its existence is
        // allowed and only the old text is searched for. Both planted texts contain "of the old
        // file".
        const fs::path p = file().string() + companion;
        if (fs::exists(p)) EXPECT_EQ(bytesOf(p).find("of the old file"), std::string::npos) << companion;
    }
    Save::data("k", 1);
    restart();
    EXPECT_EQ(Save::data("k"), Value(1));
}

TEST_F(DamagedStoreTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        platform::core::Reset::all();
        // The first round plants 512 times 'a', the second 512 times 'b' over the store that the
        // first round made. Had the second file taken the first one's name, one would be lost and
        // broken() would find a single file.
        writeBytes(file(), std::string(512, char('a' + i)));
        restart();
        ASSERT_TRUE(Save::isOpen());
    }
    const auto moved = broken();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(bytesOf(moved[0]), bytesOf(moved[1]));
}

TEST_F(DamagedStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    platform::core::Reset::all();
    // SQLite treats a file of zero bytes as a new, empty database, so there is nothing to keep.
    writeBytes(file(), "");
    restart();
    EXPECT_TRUE(Save::isOpen());
    EXPECT_TRUE(broken().empty());
    EXPECT_EQ(warningsAbout("not a usable database"), 0u);
}

TEST_F(DamagedStoreTest, AMissingOrReplacedKeyMarksTheSavedSignInUnreadable) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    // The replacement has the length of a real key, 32 bytes, so it can be told from the right one
    // only when the saved value fails to open.
    const std::vector<Case> cases{
        {"missing", [](const fs::path& key) { fs::remove(key); }},
        {"replaced", [](const fs::path& key) { writeBytes(key, std::string(32, 'k')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::Reset::all();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        restart();
        Save::data("username", "ann");
        Save::data("passwordann", "cred-1");
        EXPECT_FALSE(Save::unreadable("passwordann"));
        // The reset comes before the key is spoiled, so the next run must read the key file and
        // cannot go on with a key held in memory.
        platform::core::Reset::all();
        c.spoil(dir.path() / SecretSealer::kKeyFileName);
        Log::clearCaptured();
        restart();

        EXPECT_TRUE(Save::unreadable("passwordann"));
        EXPECT_TRUE(Save::data("passwordann").isAbsent());
        EXPECT_FALSE(Save::unreadable("username"));
        EXPECT_FALSE(Save::unreadable("passwordbob")); // never saved: nothing to read
        EXPECT_EQ(Save::data("username"), Value("ann"));
        // One saved value is affected, so one warning is expected; the name that was never saved
        // adds none.
        EXPECT_EQ(warningsAbout("could not be read"), 1u);

        // A new credential for the name replaces the one that cannot be read, on disk too.
        Save::data("passwordann", "cred-2");
        EXPECT_FALSE(Save::unreadable("passwordann"));
        // Reading after another restart shows that the new credential was sealed with a key that
        // is itself on disk.
        restart();
        EXPECT_FALSE(Save::unreadable("passwordann"));
        EXPECT_EQ(Save::data("passwordann"), Value("cred-2"));
        EXPECT_EQ(warningsAbout("could not be read"), 0u);
    }
}
