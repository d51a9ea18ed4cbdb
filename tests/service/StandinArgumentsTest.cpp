// The stand-in's command line: each bad argument is named, with the exit code it gives.
#include "service/StandinProcess.h"
#include "support/TestEnv.h"
#include <fstream>
#include <gtest/gtest.h>

using servicetest::StandinProcess;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `said` is looked for as a part of the output, so a case may give just the piece that matters.
struct ArgumentCase {
    std::vector<std::string> args;
    int code;
    const char* said;
};

} // namespace

TEST(StandinArgumentsTest, EachBadArgumentIsNamed) {
    // A port has to be digits from end to end, so a sign, a leading space or a trailing letter is
    // refused, and 65536 is one past the range. A fixture that cannot be read gives 1 instead of
    // 2.
    const std::vector<ArgumentCase> cases = {
        {{"--bogus"}, 2, "zorp-standin: unknown argument \"--bogus\""},
        {{"8080"}, 2, "zorp-standin: unknown argument \"8080\""},
        {{"--port", "0", "--verbose"}, 2, "unknown argument \"--verbose\""},
        {{"--port", ""}, 2, "--port \"\": give a port number from 0 to 65535"},
        {{"--port", "-1"}, 2, "--port \"-1\": give a port number"},
        {{"--port", "+80"}, 2, "--port \"+80\": give a port number"},
        {{"--port", " 80"}, 2, "--port \" 80\": give a port number"},
        {{"--port", "80x"}, 2, "--port \"80x\": give a port number"},
        {{"--port", "65536"}, 2, "--port \"65536\": give a port number"},
        {{"--port", "0x50"}, 2, "--port \"0x50\": give a port number"},
        {{"--port"}, 2, "zorp-standin: --port needs a value"},
        {{"--fixture"}, 2, "zorp-standin: --fixture needs a value"},
        {{"--fixture", ""}, 2, "zorp-standin: --fixture needs a value"},
        {{"--state"}, 2, "zorp-standin: --state needs a value"},
        {{"--state", ""}, 2, "zorp-standin: --state needs a value"},
        {{"--fixture", "/no/such/fixture.json"}, 1, "cannot read fixture /no/such/fixture.json"},
        {{"--help"}, 0, "usage: zorp-standin [--port N] [--fixture FILE] [--state FILE]"},
    };
    testsupport::TempDir dir;
    const std::string err = (dir.path() / "stderr.txt").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        StandinProcess p(c.args, err);
        EXPECT_EQ(p.port(), 0);
        // The exit code is fetched before the file is read, so the process has written all it
        // will.
        EXPECT_EQ(p.stop(0), c.code);
        EXPECT_NE(slurp(err).find(c.said), std::string::npos) << slurp(err);
    }
}
