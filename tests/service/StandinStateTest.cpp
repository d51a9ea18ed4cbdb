// The stand-in's --state file: players kept between runs, written when it stops and read when
// it starts; a file it did not write is refused and left as it was.
#include "service/StandinProcess.h"
#include "standin/Service.h"
#include "support/TestEnv.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

using servicetest::StandinProcess;

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so a comparison with bytes written earlier is exact. A path that cannot be
// opened yields "", the same as an empty file, which is why a caller that needs content asserts it
// is not empty.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A request that gets no reply yields "", and attribute() then finds nothing in it; a reply with
// an error status still yields its body.
std::string get(int port, const std::string& path) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get(path.c_str());
    return r ? r->body : "";
}

// The value of attribute `name` in a reply's first row, or "".
std::string attribute(const std::string& xml, const std::string& name) {
    // The blank in front keeps a longer name with the same ending from matching: looking for ID
    // passes over UserID="3".
    const auto at = xml.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    // The 3 covers the blank, the equals sign and the opening quote. In <row ID="7"/> the match is
    // at 4, so the value starts at 4 + 2 + 3 = 9 and runs to the next quote. Entities in the value
    // stay encoded.
    const auto from = at + name.size() + 3;
    return xml.substr(from, xml.find('"', from) - from);
}

} // namespace

TEST(StandinStateTest, APlayerRegisteredInOneRunSignsInTheNext) {
    testsupport::TempDir dir;
    const std::string state = (dir.path() / "players.json").string();
    const std::string err = (dir.path() / "stderr.txt").string();
    // Declared outside the block because the second run signs in with what the first one handed
    // out.
    std::string credential;
    {
        StandinProcess first({"--port", "0", "--state", state}, err);
        ASSERT_GT(first.port(), 0) << slurp(err);
        const std::string reply = get(first.port(), "/Services/Vorlap.svc/Register/?username=keeper01");
        credential = attribute(reply, "Password");
        ASSERT_FALSE(credential.empty()) << reply;
        // The exit status is awaited before the file is looked at, since the players are written
        // on the way down.
        EXPECT_EQ(first.stop(SIGTERM), 0) << slurp(err);
    }
    ASSERT_TRUE(fs::exists(state));
    struct stat st {};
    ASSERT_EQ(stat(state.c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner alone,
    // as the file holds credentials.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the file itself is left: the temporary file was renamed over it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"players.json", "stderr.txt"}));

    StandinProcess second({"--port", "0", "--state", state}, err);
    ASSERT_GT(second.port(), 0) << slurp(err);
    const std::string login = get(second.port(), "/Services/Vorlap.svc/Login/?username=keeper01&password=" + credential);
    EXPECT_EQ(attribute(login, "Username"), "keeper01") << login;
    EXPECT_EQ(attribute(login, "Error"), "");
    // The wrong password must give an error, or the sign-in above would prove nothing about the
    // restored credential.
    EXPECT_NE(attribute(get(second.port(), "/Services/Vorlap.svc/Login/?username=keeper01&password=wrong"), "Error"), "");
    EXPECT_EQ(attribute(get(second.port(), "/Services/Vorlap.svc/Register/?username=keeper01"), "Error"),
              "That username is already taken.");
    // A player registered now gets an id of their own.
    const std::string next = get(second.port(), "/Services/Vorlap.svc/Register/?username=keeper02");
    // An id counter that began afresh after loading could hand keeper02 the id keeper01 already
    // has.
    EXPECT_NE(attribute(next, "ID"), attribute(login, "ID"));
    EXPECT_EQ(second.stop(SIGINT), 0) << slurp(err);
    // The secrets are in the file, never in what the stand-in printed.
    EXPECT_EQ(slurp(err).find(credential), std::string::npos);
    // The second run was ended with SIGINT, not SIGTERM; finding keeper02 here shows that this
    // signal saves as well, and that a loaded file can be written again.
    StandinProcess third({"--port", "0", "--state", state}, err);
    ASSERT_GT(third.port(), 0) << slurp(err);
    EXPECT_EQ(attribute(get(third.port(), "/Services/Vorlap.svc/SearchForUser/?username=keeper02"), "Username"), "keeper02");
    EXPECT_EQ(third.stop(), 0);
}

TEST(StandinStateTest, AFileItDidNotWriteIsRefusedAndLeftAsItWas) {
    // Planted in several of the broken files, so that a message quoting their content would be
    // caught.
    const std::string secret = "s3at0zrpnzjrvdso";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const std::string fixture = slurp(standin::Service::defaultFixturePath());
    ASSERT_FALSE(fixture.empty());
    // The object is left open on purpose: a case either closes it or, to be cut short, does not.
    const std::string head = R"({"format": "zorp-standin players", "version": 1, )";
    // Each text is meant to fail at one particular check. The short player has id, username and
    // credential, so firstName is the first field found missing. 1e300 has no fraction but fits no
    // integer type. The deep text has balanced brackets, so its nesting is what must stop it, not
    // its syntax.
    const std::vector<Case> cases = {
        {"garbage", "not json " + secret, "it is not JSON"},
        {"empty", "", "it is not JSON"},
        {"cut short", head + R"("players": [{"id": 7, "username": "cut", "credential": ")" + secret, "it is not JSON"},
        {"a list", "[1, 2]", "it is not a state file of the stand-in"},
        {"the fixture", fixture, "it is not a state file of the stand-in"},
        {"another version", R"({"format": "zorp-standin players", "version": 9})", "it is a state file of another version"},
        {"a player short of fields", head + R"("players": [{"id": 7, "username": "short", "credential": ")" + secret +
                                             R"("}], "friends": [], "notifications": []})", "\"firstName\" is missing"},
        {"a wrong type", head + R"("players": [{"id": ")" + secret + R"("}], "friends": [], "notifications": []})",
         "\"id\" is not a whole number"},
        {"a huge number", head + R"("players": [{"id": 1e300}], "friends": [], "notifications": []})",
         "\"id\" is not a whole number"},
        {"deep", std::string(5000, '[') + std::string(5000, ']'), "it nests deeper than a state file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string state = (dir.path() / "players.json").string();
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the process starts.
        std::ofstream(state, std::ios::binary) << c.text;
        const std::string err = (dir.path() / "stderr.txt").string();
        StandinProcess p({"--port", "0", "--state", state}, err);
        EXPECT_EQ(p.port(), 0);
        // Status 1 tells a refusal from the 0 of a run that was stopped by a signal.
        EXPECT_EQ(p.stop(0), 1);
        const std::string said = slurp(err);
        EXPECT_NE(said.find("zorp-standin: --state " + state + ": " + c.why), std::string::npos) << said;
        EXPECT_NE(said.find("move it aside or delete it"), std::string::npos) << said;
        EXPECT_EQ(said.find(secret), std::string::npos) << said;
        // Compared byte for byte: a refused start must not rewrite, shorten or remove the file.
        EXPECT_EQ(slurp(state), c.text);
    }
}

TEST(StandinStateTest, AFolderOrAnUnwritablePlaceIsRefusedBeforeItListens) {
    testsupport::TempDir dir;
    const std::string err = (dir.path() / "stderr.txt").string();
    struct Case {
        std::string state;
        std::string said;
    };
    // The first case passes an existing folder where a file belongs. The second lacks several
    // levels of folders, and the message must name the direct parent of the file.
    const std::vector<Case> cases = {
        {dir.str(), "--state " + dir.str() + ": it is not a file"},
        {dir.str() + "/no/such/folder/players.json", "its folder " + dir.str() + "/no/such/folder does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        StandinProcess p({"--port", "0", "--state", c.state}, err);
        EXPECT_EQ(p.port(), 0);
        EXPECT_EQ(p.stop(0), 1);
        EXPECT_NE(slurp(err).find(c.said), std::string::npos) << slurp(err);
    }
}
