// The executable's command line as a person meets it: each value with the exit code it gives
// and the message that names what is wrong.
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <cctype>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// The result of one run of the game. The code stays -1 when the run could not be started or did
// not exit normally, which matches none of the codes the tests expect.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Reads a whole file into a string; a file that cannot be opened gives an empty one.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the game with `args` (and `env` before it), keeping its two output streams apart.
Outcome game(const std::string& args, const testsupport::TempDir& dir, const std::string& env = "") {
    // Standard error goes to a file because popen hands back only standard output. Each run in the
    // same folder overwrites it.
    const std::string errFile = dir.str() + "/stderr.txt";
    // The line is run by a shell, so quotes in args work: ' 3' reaches the game as one value with
    // its leading blank. What stands in env is given to the env command, which takes NAME=value as
    // well as -u NAME to remove a variable.
    const std::string cmd = "env " + env + " " + ZV_GAME_EXE + " " + args + " 2>" + errFile;
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads until the stream ends, so the game is never left waiting on a full pipe. The count n
    // is passed on because the buffer has no closing zero.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    // pclose waits for the command to end and gives its status. The error file must be read after
    // this, when nothing more is written to it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(errFile);
    return r;
}

// Replaces every occurrence, searching from the start again after each one. The loop ends only if
// `to` does not contain `from` and `from` is not empty; a folder's path in place of "{dir}" meets
// this.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (size_t pos; (pos = s.find(from)) != std::string::npos;) s.replace(pos, from.size(), to);
    return s;
}

// One command line and what it must lead to. The message may be just a part of what is printed,
// and its placeholders are filled in like those of args. env comes last so that a case which needs
// no special environment can leave it out.
struct OptionCase {
    const char* args;   // "{dir}" stands for a fresh folder, "{file}" for a plain file in it
    int code;
    const char* message; // expected in standard error ("" when it must be empty)
    const char* env = "";
};

} // namespace

TEST(OptionsTest, EachValueGivesItsExitCodeAndNamesWhatIsWrong) {
    // Three exit codes appear: 2 for a command line that is refused, 1 for a window that cannot be
    // opened, 0 for a run that went well. Limits are tried from both sides where it matters: 8193
    // is refused and 8192 accepted as a side, and 86400.5 is just past the longest run. Many cases
    // ask for 0 or a fraction of a second to keep the accepted runs short. When a new case is
    // accepted, give it its own {dir}/d, as its neighbours have, so that it does not use the data
    // folder of the person running the tests.
    const std::vector<OptionCase> cases = {
        {"--screen 12000x12000", 2, "--screen 12000x12000: each side must be 1 to 8192 pixels"},
        {"--screen 99999x99999", 2, "--screen 99999x99999: each side must be 1 to 8192 pixels"},
        {"--screen 8193x100", 2, "--screen 8193x100: each side must be 1 to 8192 pixels"},
        {"--screen 0x100", 2, "--screen 0x100: each side must be 1 to 8192 pixels"},
        {"--screen abc", 2, "--screen abc: give the size as WIDTHxHEIGHT"},
        {"--screen 1080x1920junk", 2, "--screen 1080x1920junk: give the size as WIDTHxHEIGHT"},
        {"--screen +1080x+1920", 2, "--screen +1080x+1920: give the size as WIDTHxHEIGHT"},
        {"--screen 1080", 2, "--screen 1080: give the size as WIDTHxHEIGHT"},
        {"--headless --seconds 3.6e7", 2, "--seconds 3.6e7: give a number of virtual seconds from 0 to 86400"},
        {"--headless --seconds inf", 2, "--seconds inf: give a number"},
        {"--headless --seconds nan", 2, "--seconds nan: give a number"},
        {"--headless --seconds -1", 2, "--seconds -1: give a number"},
        {"--headless --seconds abc", 2, "--seconds abc: give a number"},
        {"--headless --seconds 1e999", 2, "--seconds 1e999: give a number"},
        {"--screen", 2, "--screen needs a value"},
        {"--headless --seconds", 2, "--seconds needs a value"},
        {"--service", 2, "--service needs a value"},
        {"--nonsense", 2, "unknown option --nonsense"},
        {"--help", 0, ""},
        {"-h", 0, ""},
        {"--screenshot {dir}/a.png", 2, "--screenshot works only with --headless"},
        {"--seconds 1", 2, "--seconds works only with --headless"},
        {"--headless --shot-times", 2, "--shot-times works only with --input"},
        {"--headless --seconds 0 --data-dir {file}", 2, "cannot use the data folder {file}: it is not a folder"},
        {"--headless --seconds 0 --data-dir {file}/below", 2, "cannot use the data folder {file}/below: it cannot be created"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://example.net", 2,
         "--service http://example.net: not a usable service address (https, or http on a loopback address)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.2:9", 0, ""},
        // A service address names its scheme, has no path, and a port of 1 to 65535.
        {"--headless --seconds 0 --data-dir {dir}/d --service 127.0.0.1:8080", 2,
         "--service 127.0.0.1:8080: not a usable service address (give its scheme: https://HOST[:PORT], or "
         "http://127.0.0.1:PORT for the local stand-in)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service example.com", 2,
         "--service example.com: not a usable service address (give its scheme"},
        {"--headless --seconds 0 --data-dir {dir}/d --service ftp://example.com", 2,
         "--service ftp://example.com: not a usable service address (https, or http on a loopback address)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://example.com/Services/Vorlap.svc/", 2,
         "not a usable service address (a path is not taken: give the scheme, host and port only"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.1:8080/x", 2, "(a path is not taken"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://example.com?a=1", 2,
         "(a query or fragment is not taken)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://user@example.com", 2,
         "(a user name or password is not taken)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.1:99999", 2,
         "--service http://127.0.0.1:99999: not a usable service address (the port must be a number from 1 to 65535)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.1:0", 2, "(the port must be a number from 1 to 65535)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.1:80a", 2, "(the port must be a number from 1 to 65535)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://127.0.0.1:", 2,
         "(the port must be a number from 1 to 65535, after the \":\")"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://", 2, "(the host is missing)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://exa_mple.com", 2, "(\"exa_mple.com\" is not a host name)"},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://[::2]:80", 2, "(of bracketed addresses only the loopback one"},
        {"--headless --seconds 0 --data-dir {dir}/d --service https://example.com:443/", 0, ""},
        {"--headless --seconds 0 --data-dir {dir}/d --service HTTP://localhost:9", 0, ""},
        {"--headless --seconds 0 --data-dir {dir}/d --service http://[::1]:9", 0, ""},
        // A script is a file.
        {"--headless --seconds 0 --data-dir {dir}/d --input {dir}", 2, "--input {dir}: it is a folder; give the script's file"},
        {"--headless --seconds 0 --data-dir {dir}/d --input {dir}/none.txt", 2, "none.txt"},
        // Seconds are a plain decimal number.
        {"--headless --seconds 1e3", 2, "--seconds 1e3: give a number of virtual seconds from 0 to 86400 (a plain decimal number"},
        {"--headless --seconds 0x10", 2, "--seconds 0x10: give a number"},
        {"--headless --seconds INF", 2, "--seconds INF: give a number"},
        {"--headless --seconds NaN", 2, "--seconds NaN: give a number"},
        {"--headless --seconds ' 3'", 2, "--seconds  3: give a number"},
        {"--headless --seconds '3 '", 2, "--seconds 3 : give a number"},
        {"--headless --seconds 3s", 2, "--seconds 3s: give a number"},
        {"--headless --seconds +3", 2, "--seconds +3: give a number"},
        {"--headless --seconds 1.2.3", 2, "--seconds 1.2.3: give a number"},
        {"--headless --seconds .", 2, "--seconds .: give a number"},
        {"--headless --seconds ''", 2, "--seconds : give a number"},
        {"--headless --seconds 86400.5", 2, "--seconds 86400.5: give a number"},
        {"--headless --seconds 0.25 --data-dir {dir}/d --service http://127.0.0.1:9", 0, ""},
        {"--headless --seconds .5 --data-dir {dir}/d --service http://127.0.0.1:9", 0, ""},
        {"--headless --seconds 1. --data-dir {dir}/d --service http://127.0.0.1:9", 0, ""},
        // In a window --screen is the window's size, which the leaderboard edition does not have.
        {"--leaderboard --screen 600x800", 2, "--screen sizes the window, and the leaderboard edition fills the display"},
        {"--headless --seconds 0 --leaderboard --screen 600x800 --data-dir {dir}/d --service http://127.0.0.1:9", 0, ""},
        {"--headless --seconds 0.5 --screen 8192x16 --data-dir {dir}/d", 0, ""},
        {"--data-dir {dir}/d", 1, "cannot open a window", "SDL_VIDEODRIVER=no-such-display"},
        {"--data-dir {dir}/d", 1, "--headless runs without one", "SDL_VIDEODRIVER=no-such-display"},
        // With no display SDL falls back to drawing off screen; a windowed run refuses that.
        {"--data-dir {dir}/d", 1, "cannot open a window (SDL has only its offscreen video driver)",
         "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // A new folder for each case, so that nothing one run stores can change the outcome of the
        // next.
        testsupport::TempDir dir;
        const std::string file = dir.str() + "/plain-file";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the game starts. "{file}/below" then names a folder that cannot be made, because
        // its parent is a plain file.
        std::ofstream(file) << "not a folder";
        // Used for the arguments and for the expected message alike, since the game quotes the
        // path it was given. For example "{file}/below" becomes the folder's path followed by
        // /plain-file/below.
        auto fill = [&](std::string s) { return replaced(replaced(s, "{dir}", dir.str()), "{file}", file); };
        Outcome r = game(fill(c.args), dir, c.env);
        EXPECT_EQ(r.code, c.code);
        const std::string message = fill(c.message);
        // The empty message needs its own branch: searching for an empty string succeeds in any
        // text, so the check below would pass whatever was printed.
        if (message.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            // The message may stand anywhere in the error output, so a case can give just the part
            // that matters to it.
            EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        }
    }
}

TEST(OptionsTest, HelpGoesToStandardOutput) {
    testsupport::TempDir dir;
    // The table above checks that help leaves standard error empty; here the text itself is looked
    // for in standard output.
    Outcome r = game("--help", dir);
    EXPECT_EQ(r.code, 0);
    // Position 0 makes this a test of how the output begins.
    EXPECT_EQ(r.out.rfind("usage: zorpvantle", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--seconds S"), std::string::npos);
    EXPECT_NE(r.out.find("default 3"), std::string::npos);
}

TEST(OptionsTest, ShotTimesPrintEachPictureOfTheScriptWithItsCost) {
    testsupport::TempDir dir;
    const std::string d = dir.str();
    // Two pictures at different times, so that a line for each can be told apart by its file name.
    std::ofstream(d + "/road.txt") << "0.2 shot " << d << "/a.png\n0.4 shot " << d << "/b.png\n";
    Outcome r = game("--headless --data-dir " + d + "/d --service http://127.0.0.1:9 --input " + d + "/road.txt --shot-times",
                     dir);
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* name : {"a", "b"}) {
        // For the first picture this is "shot ", the path of a.png in the folder, then ": ".
        const std::string head = "shot " + d + "/" + name + ".png: ";
        const size_t at = r.out.find(head);
        // An ASSERT, because the position is used to cut the line below and would be meaningless
        // if nothing was found.
        ASSERT_NE(at, std::string::npos) << r.out;
        // A number of milliseconds, then the unit.
        const std::string rest = r.out.substr(at + head.size());
        // The cost differs from run to run, so only its first character and its unit are checked.
        // The cast is needed because isdigit is undefined for a negative char; an empty rest gives
        // a zero character, which is no digit.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(rest[0]))) << rest;
        EXPECT_NE(rest.find(" ms of CPU\n"), std::string::npos) << rest;
    }
    // Without the option the pictures are taken and nothing is printed of them.
    Outcome quiet = game("--headless --data-dir " + d + "/d --service http://127.0.0.1:9 --input " + d + "/road.txt", dir);
    // The same script and data folder are used again, so the missing option is the one difference
    // between the two runs.
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.out.find("ms of CPU"), std::string::npos) << quiet.out;
}

TEST(OptionsTest, ABadStoredAddressNamesItsKeyAndTheWayPast) {
    testsupport::TempDir dir;
    // Points the storage of the test's own process at the folder that the game gets by --data-dir,
    // so that the game finds the value written here.
    platform::storage::DataDirectory::set(dir.str());
    {
        // The inner block ends the life of the test's store handle before the game is started on
        // the same folder.
        auto store = platform::storage::Store::open("HalvexVorlap");
        ASSERT_TRUE(store);
        // ftp is a scheme that --service refuses too, so the stored address is unusable for the
        // same reason.
        ASSERT_TRUE(store->write("ServiceAddress", "ftp://files.example"));
    }
    Outcome r = game("--headless --seconds 0 --data-dir " + dir.str(), dir);
    // A bad stored address ends the run with the same code as a bad option.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("\"ServiceAddress\" holds ftp://files.example"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--service URL overrides it"), std::string::npos) << r.err;
    // The bad address is still in the store. Adding --service is enough to get 0, which shows that
    // the option wins over the stored value as the message promises.
    EXPECT_EQ(game("--headless --seconds 0 --data-dir " + dir.str() + " --service http://127.0.0.1:9", dir).code, 0);
}
