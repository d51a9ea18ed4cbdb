#pragma once
// What the roads played from scripts share: running the real executable, reading the stand-in's
// request log, and reading the texts a script's `texts` step wrote.
#include "standin/Server.h"
#include "support/ScreenTextsFile.h"
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace roadsupport {

using testsupport::findText;
using testsupport::findTextWith;
using testsupport::readTexts;
using testsupport::ReadText;

// How a run of the game ended: its exit code (-1 when it did not exit normally) and what it
// printed on its standard output and error.
struct GameRun {
    int code = -1;
    std::string output;
    // For a failed assertion: the code and the game's output (its last 8000 bytes).
    std::string said() const {
        constexpr size_t kTail = 8000;
        const bool cut = output.size() > kTail;
        return "exit code " + std::to_string(code) + "; the game printed" + (cut ? " (its end)" : "") + ":\n" +
               (cut ? output.substr(output.size() - kTail) : output);
    }
};

// Runs the game with `args`, its standard output and error kept in a file in `folder` (a
// folder made for the run) and read back: check with `ASSERT_EQ(r.code, 0) << r.said()`.
// With `inFolder`, the game runs from `folder`, so a script's bare file names land in it.
inline GameRun run(const std::string& args, const std::string& folder, bool inFolder = false) {
    static std::atomic<int> runs{0};
    const std::string out = folder + "/game-" + std::to_string(++runs) + ".out";
    const std::string cd = inFolder ? "cd '" + folder + "' && " : "";
    const int status =
        std::system((cd + std::string(ZV_GAME_EXE) + " " + args + " > '" + out + "' 2>&1").c_str());
    GameRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// The value of `key` in a logged request, or the empty text.
inline std::string param(const standin::RequestRecord& r, const std::string& key) {
    for (const auto& [k, v] : r.params)
        if (k == key) return v;
    return "";
}

} // namespace roadsupport
