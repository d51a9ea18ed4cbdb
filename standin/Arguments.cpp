/*
 * Reads the command line in one pass from left to right, stopping at the first bad argument or
 * request for help. It prints nothing and does not end the program: the outcome is left in the
 * returned struct for the caller to act on.
 */
#include "standin/Arguments.h"

namespace standin {

namespace {

Arguments refuse(Arguments a, const std::string& why) {
    a.exit = true;
    a.code = 2;
    a.message = "zorp-standin: " + why + "\n" + Arguments::usage();
    return a;
}

// 0 to 65535, digits only (no sign, no blanks).
bool readPort(const std::string& v, int& port) {
    // Five digits at most keep p below 100000, so the sum cannot overflow before the range check.
    // Leading zeros pass: "00080" is 80.
    if (v.empty() || v.size() > 5) return false;
    int p = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        p = p * 10 + (c - '0');
    }
    if (p > 65535) return false;
    port = p;
    return true;
}

} // namespace

std::string Arguments::usage() {
    return "usage: zorp-standin [--port N] [--fixture FILE] [--state FILE]\n"
           "  --port N        port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --fixture FILE  players, questions and the rest of the starting state\n"
           "  --state FILE    players kept between runs: read when it starts, written when it stops\n";
}

Arguments Arguments::parse(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            a.exit = true;
            a.message = usage();
            return a;
        }
        if (arg != "--port" && arg != "--fixture" && arg != "--state") {
            return refuse(a, "unknown argument \"" + arg + "\"");
        }
        if (i + 1 >= args.size()) return refuse(a, arg + " needs a value");
        // The next argument is the value whatever it looks like: "--state --help" names a file
        // "--help". A repeated option replaces the earlier value.
        const std::string& v = args[++i];
        if (arg == "--port") {
            if (!readPort(v, a.port)) return refuse(a, "--port \"" + v + "\": give a port number from 0 to 65535");
        } else if (v.empty()) {
            return refuse(a, arg + " needs a value");
        } else {
            (arg == "--fixture" ? a.fixture : a.state) = v;
        }
    }
    return a;
}

} // namespace standin
