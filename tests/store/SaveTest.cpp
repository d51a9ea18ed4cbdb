/*
 * Checks that what Save::data() stores comes back with its value and type, in the same run and in
 * the next, and that credentials do not stand in clear on disk. A test calls Save::init() itself,
 * writes, and then uses restart() to drop the static state and open the same folder again, so
 * later reads come from disk. Others look at the file from outside, through a second Store, the
 * raw bytes or the file modes. Save, DataDirectory and Log share state across the process, so the
 * folder is set before Save::init(), and Reset::all() runs before a test swaps files.
 */
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SecretSealer.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using dravik::utilities::Save;
using platform::core::Log;
using platform::core::Value;
using platform::storage::DataDirectory;
using platform::storage::Store;
namespace fs = std::filesystem;

namespace {

const char* kName = "HalvexVorlap";

class SaveTest : public ::testing::Test {
protected:
    // Save is not opened here: a test first chooses the flush mode or puts something in the
    // store's way.
    void SetUp() override {
        DataDirectory::set(dir.str());
        Log::capture(true);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // What a new run of the application sees: every static state back to its start, the store
    // opened again from disk.
    void restart(bool autoFlush = true) {
        platform::core::Reset::all();
        DataDirectory::set(dir.str());
        Log::capture(true);
        Save::init(kName, autoFlush);
    }

    // Every byte of every file in the data directory.
    std::string allBytes() const {
        // The walk takes in the key file and whatever SQLite keeps beside the store, so clear text
        // left in a journal or log is found too.
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    // Keeps only the permission bits. If the call fails, the zeroed struct gives 0, which matches
    // none of the modes expected here.
    static unsigned modeOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(SaveTest, TypedValuesSurviveARestart) {
    Save::init(kName, true);
    // 5000000000 does not fit in 32 bits, so it shows that integers keep their full width. The
    // false, zero and empty entries would be lost by a store that took them for "nothing saved".
    const std::vector<std::pair<std::string, Value>> written{
        {"username", "ann"},      {"fromFacebook", false}, {"SettingEnabledSound", true},
        {"UserLevel", 7},         {"User12XP", int64_t(5000000000)}, {"ratio", 0.25},
        {"zero", 0},              {"emptyText", ""},       {"unicode", "Grüße, 世界"},
    };
    for (const auto& [k, v] : written) EXPECT_EQ(Save::data(k, v), v);

    restart();
    for (const auto& [k, v] : written) {
        const Value got = Save::data(k);
        EXPECT_EQ(got, v) << k;
        // The index tells which alternative the variant holds. It catches a value that returns as
        // another type even where the comparison above would let it pass.
        EXPECT_EQ(got.storage().index(), v.storage().index()) << k << " changed type";
    }
    EXPECT_EQ(Save::data().size(), written.size());
}

TEST_F(SaveTest, AbsentDiffersFromFalseZeroAndEmptyText) {
    Save::init(kName, true);
    Save::data("f", false);
    Save::data("z", 0);
    Save::data("e", "");
    // An absent value is a state of its own: it equals none of the "empty" values below, yet
    // asInt() still gives 0 for it.
    const Value never = Save::data("neverWritten");
    EXPECT_TRUE(never.isAbsent());
    for (const Value& other : {Value(false), Value(0), Value(""), Value(0.0)}) EXPECT_NE(never, other);
    EXPECT_TRUE(never != Value(true));
    EXPECT_EQ(never.asInt(), 0); // a caller that needs a number reads it as 0

    EXPECT_EQ(Save::data("f"), Value(false));
    EXPECT_TRUE(Save::data("f").isFlag());
    EXPECT_TRUE(Save::data("z").isInt());
    EXPECT_TRUE(Save::data("e").isText());
    EXPECT_TRUE(Save::getData("neverWritten").isAbsent());
}

TEST_F(SaveTest, NullReadsInsteadOfWriting) {
    Save::init(kName, true);
    Save::data("invites", "1,2");
    // A null value, given as Value() or nullptr, turns the call into a read: the stored text comes
    // back unchanged, and an unknown key gets no entry in the map.
    EXPECT_EQ(Save::data("invites", Value()), Value("1,2"));
    EXPECT_EQ(Save::data("invites", nullptr), Value("1,2"));
    EXPECT_TRUE(Save::data("other", Value()).isAbsent());
    EXPECT_EQ(Save::data().count("other"), 0u);
    // Clearing a key means writing the empty text.
    Save::data("invites", "");
    restart();
    // The empty text is a stored value, so after the restart the key is still there and not
    // absent.
    EXPECT_EQ(Save::data("invites"), Value(""));
}

TEST_F(SaveTest, TheEmptyKeyReadsTheWholeMap) {
    Save::init(kName, true);
    Save::data("a", 1);
    Save::data("b", "two");
    // With the empty key, both the one-argument form and the null form return a value that is
    // itself absent but carries all entries in map(). A reading of an ordinary key carries an
    // empty map.
    for (const auto& reading : {Save::data(""), Save::data("", Value())}) {
        EXPECT_TRUE(reading.isAbsent());
        EXPECT_EQ(reading.map(), Save::data());
        EXPECT_EQ(reading.map().size(), 2u);
    }
    EXPECT_TRUE(Save::data("a").map().empty());
}

TEST_F(SaveTest, AutomaticFlushCommitsBeforeTheCallReturns) {
    Save::init(kName, true);
    Save::data("gameLaunched", true);
    // Another reader of the same file sees it at once.
    auto other = Store::open(kName);
    ASSERT_TRUE(other);
    // No flush() is called here, so the second store can see the value only if data() had
    // committed it before returning.
    EXPECT_EQ(other->read("gameLaunched"), Value(true));
}

TEST_F(SaveTest, WithoutAutomaticFlushWritesWaitForFlush) {
    Save::init(kName, false);
    Save::data("tutorialWatched3", true);
    EXPECT_EQ(Save::data("tutorialWatched3"), Value(true)); // in memory at once
    // The second store is opened before the flush and used for both reads. The same handle first
    // finds nothing and then the value, so it is the flush that makes the difference and not a new
    // opening.
    auto other = Store::open(kName);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->read("tutorialWatched3").isAbsent());
    Save::flush();
    EXPECT_EQ(other->read("tutorialWatched3"), Value(true));
}

TEST_F(SaveTest, DebugLineShowsValuesButNeverTheCredential) {
    Log::clearCaptured();
    Save::init(kName, true);
    Save::data("username", "ann");
    Save::data("UserLevel", 3);
    Save::data("passwordann", "cred-8f3a-secret");
    std::vector<std::string> saved;
    for (const auto& l : Log::captured())
        if (l.rfind("Saved: ", 0) == 0) saved.push_back(l);
    // The whole list is compared, so a missing, extra or reordered line fails as well. For the
    // credential the line stops after the key.
    EXPECT_EQ(saved, (std::vector<std::string>{"Saved: username (ann)", "Saved: UserLevel (3)", "Saved: passwordann"}));
}

TEST_F(SaveTest, CredentialIsNeverInClearOnDisk) {
    const std::string credential = "cred-8f3a-secret-value";
    Save::init(kName, true);
    Save::data("username", "ann");
    Save::data("passwordann", credential);
    Save::data("passwordbob", "second-cred-77");
    Save::flush();
    const std::string bytes = allBytes();
    EXPECT_EQ(bytes.find(credential), std::string::npos);
    EXPECT_EQ(bytes.find("second-cred-77"), std::string::npos);
    // Finding the key proves that the search really covers the stored entry; without it, an empty
    // or wrong folder would pass the two checks above.
    EXPECT_NE(bytes.find("passwordann"), std::string::npos); // the key itself is no secret
    EXPECT_NE(bytes.find("ann"), std::string::npos);

    restart();
    EXPECT_EQ(Save::data("passwordann"), Value(credential));
    EXPECT_EQ(Save::data("passwordbob"), Value("second-cred-77"));
    // Overwriting leaves no clear text either.
    Save::data("passwordann", "replacement-cred-42");
    // Read while the store is still open, so files SQLite has not yet tidied up are searched as
    // well.
    EXPECT_EQ(allBytes().find("replacement-cred-42"), std::string::npos);
}

TEST_F(SaveTest, FilesAreOwnerOnly) {
    Save::init(kName, true);
    // Saving a credential makes sure that there is a key file to look at.
    Save::data("passwordann", "x");
    EXPECT_EQ(modeOf(dir.path() / Store::kFileName), 0600u);
    EXPECT_EQ(modeOf(dir.path() / platform::storage::SecretSealer::kKeyFileName), 0600u);
}

TEST_F(SaveTest, DataFolderIsMadeOwnerOnly) {
    // Neither "players" nor "second" exists yet, so opening the store has to make both levels.
    const fs::path nested = dir.path() / "players" / "second";
    DataDirectory::set(nested.string());
    Save::init(kName, true);
    ASSERT_TRUE(Save::isOpen());
    Save::data("k", 1);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(nested / Store::kFileName), 0600u);
}

TEST_F(SaveTest, SeparateDataFoldersStayApart) {
    testsupport::TempDir other;
    Save::init(kName, true);
    Save::data("username", "ann");
    // The first store is released before the folder changes. restart() later points back to the
    // fixture's own folder, where "ann" must be untouched by the "bob" written in the other.
    platform::core::Reset::all();
    DataDirectory::set(other.str());
    Save::init(kName, true);
    EXPECT_TRUE(Save::data("username").isAbsent());
    Save::data("username", "bob");
    restart();
    EXPECT_EQ(Save::data("username"), Value("ann"));
}

TEST_F(SaveTest, ALostKeyLosesOnlyTheProtectedValues) {
    Save::init(kName, true);
    Save::data("username", "ann");
    Save::data("passwordann", "cred-1");
    platform::core::Reset::all();

    // The key file is replaced by a different key: the sealed value no longer opens.
    {
        // The block closes the stream, so all 32 bytes are in the file before restart() reads it.
        // The length is right, so the file passes as a key but does not open the value sealed
        // before.
        std::ofstream key(dir.path() / platform::storage::SecretSealer::kKeyFileName, std::ios::binary | std::ios::trunc);
        key << std::string(32, 'k');
    }
    restart();
    EXPECT_TRUE(Save::data("passwordann").isAbsent());
    EXPECT_EQ(Save::data("username"), Value("ann"));
}

TEST_F(SaveTest, AnUnusableKeyFileIsReplaced) {
    Save::init(kName, true);
    Save::data("passwordann", "cred-1");
    platform::core::Reset::all();
    {
        std::ofstream key(dir.path() / platform::storage::SecretSealer::kKeyFileName, std::ios::binary | std::ios::trunc);
        // Five bytes cannot be a key. Unlike the 32-byte stranger in the test before, this file
        // must give way to a new key.
        key << "short";
    }
    restart();
    EXPECT_TRUE(Save::data("passwordann").isAbsent());
    Save::data("passwordann", "cred-2");
    // The file has its full length again, and the last restart shows that the key in it opens what
    // was just sealed.
    EXPECT_EQ(fs::file_size(dir.path() / platform::storage::SecretSealer::kKeyFileName), 32u);
    restart();
    EXPECT_EQ(Save::data("passwordann"), Value("cred-2"));
}

TEST_F(SaveTest, AStoreThatCannotBeMadeKeepsTheGameRunningInMemory) {
    // Something that is no file at all holds the store's name: nothing is moved or made.
    fs::create_directory(dir.path() / Store::kFileName);
    Save::init(kName, true);
    // With no store open, data() still writes to and reads from memory, and flush() must simply
    // return. The directory must remain, since it is not a damaged store to be moved aside.
    EXPECT_FALSE(Save::isOpen());
    Save::data("username", "ann");
    EXPECT_EQ(Save::data("username"), Value("ann"));
    Save::flush();
    EXPECT_TRUE(fs::is_directory(dir.path() / Store::kFileName));
}

TEST_F(SaveTest, ClearRemovesEverythingAlsoFromDisk) {
    Save::init(kName, true);
    Save::data("a", 1);
    Save::data("passwordann", "c");
    Save::clear();
    EXPECT_TRUE(Save::data().empty());
    // No flush() follows clear(), so the empty map after the restart shows that clear() itself
    // reached the disk.
    restart();
    EXPECT_TRUE(Save::data().empty());
    EXPECT_TRUE(Save::data("a").isAbsent());
}

TEST_F(SaveTest, ObjectsComeBackAsNewCopies) {
    Save::init(kName, true);
    const nlohmann::json obj = {{"name", "ann"}, {"scores", {1, 2, 3}}, {"nested", {{"ok", true}}}};
    Save::object("profile", obj);
    restart();
    auto back = Save::object("profile");
    ASSERT_TRUE(back.has_value());
    // The comparison goes through the nested array and object, so it shows that the whole tree was
    // written and parsed again.
    EXPECT_EQ(*back, obj);
    EXPECT_FALSE(Save::object("nothing").has_value());
    // Text saved with data() can be asked for as an object. If it does not parse, the result is
    // empty, the same as for a key that was never saved, and nothing is thrown.
    Save::data("notJson", "{broken");
    EXPECT_FALSE(Save::object("notJson").has_value());
}

TEST_F(SaveTest, StoresWithDifferentNamesShareTheFolderButNotTheirKeys) {
    Save::init("first", true);
    Save::data("k", "one");
    platform::core::Reset::all();
    DataDirectory::set(dir.str());
    Save::init("second", true);
    // Both names use one file in one folder, so the store's name must be part of how an entry is
    // found.
    EXPECT_TRUE(Save::data("k").isAbsent());
}

// Stands outside the fixture because SetUp() would set a folder, and a set folder wins over the
// environment. The order shown is: chosen folder, absolute XDG_DATA_HOME, then .local/share under
// HOME. A relative XDG_DATA_HOME counts as unset, and a reset forgets the chosen folder.
TEST(DataDirectory, FollowsXdgDataHomeThenHome) {
    platform::core::Reset::all();
    testsupport::TempDir base;
    const fs::path xdg = base.path() / "xdg-data", home = base.path() / "home", chosen = base.path() / "chosen";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(DataDirectory::path(), xdg / "zorpvantle");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataDirectory::path(), home / ".local/share/zorpvantle");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDirectory::path(), home / ".local/share/zorpvantle");
    DataDirectory::set(chosen.string());
    EXPECT_EQ(DataDirectory::path(), chosen);
    platform::core::Reset::all();
    EXPECT_EQ(DataDirectory::path(), home / ".local/share/zorpvantle");
}

TEST_F(SaveTest, WithoutAKeyTheCredentialStaysInMemoryAndTheRestIsSaved) {
    // Something that is not a key file sits where the key belongs and cannot be replaced.
    fs::create_directory(dir.path() / platform::storage::SecretSealer::kKeyFileName);
    Save::init(kName, true);
    ASSERT_TRUE(Save::isOpen());
    Save::data("passwordann", "cred-no-key-55");
    Save::data("username", "ann");
    EXPECT_EQ(Save::data("passwordann"), Value("cred-no-key-55")); // the run goes on with it
    // With no key to seal it, the credential must not fall back to clear text. It lasts for this
    // run only, while the user name is saved as usual.
    EXPECT_EQ(allBytes().find("cred-no-key-55"), std::string::npos);
    restart();
    EXPECT_EQ(Save::data("username"), Value("ann"));
    EXPECT_TRUE(Save::data("passwordann").isAbsent());
}
