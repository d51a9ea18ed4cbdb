#pragma once
#include <string>
#include <vector>

namespace standin {

// The command line of `zorp-standin`:
//   zorp-standin [--port N] [--fixture FILE] [--state FILE]
// An unknown argument or a missing or bad value is named in `message`, with exit code 2.
struct Arguments {
    int port = 0;
    std::string fixture; // empty: the fixture that comes with the stand-in
    std::string state;   // empty: nothing is kept between runs

    bool exit = false; // end at once with `code`, printing `message` to standard error
    int code = 0;
    std::string message;

    static Arguments parse(const std::vector<std::string>& args);
    static std::string usage();
};

} // namespace standin
