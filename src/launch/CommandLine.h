#pragma once
#include "launch/Options.h"
#include <string>
#include <vector>

namespace launch {

// Reads the command line of `zorpvantle`. A bad value is refused with a message that names it.
class CommandLine {
public:
    struct Outcome {
        Options options;
        // When set, the program ends at once with this code, after printing `message`
        // (to standard output when `toStdout`, else to standard error).
        bool exit = false;
        int exitCode = 0;
        bool toStdout = false;
        std::string message;
    };

    static Outcome parse(const std::vector<std::string>& args);
    static Outcome parse(int argc, char** argv);
    static std::string usage();
};

} // namespace launch
