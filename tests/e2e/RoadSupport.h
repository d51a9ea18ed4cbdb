#pragma once
// What the roads played from scripts share: running the real executable and reading the stand-in's
// request log, and reading the texts a script's `texts` step wrote.
#include "standin/Server.h"
#include "support/ScreenTextsFile.h"
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace roadsupport {

using testsupport::findText;
using testsupport::findTextWith;
using testsupport::readTexts;
using testsupport::ReadText;

// Runs the game with `args`; its exit status, or -1 when it did not exit normally.
inline int run(const std::string& args) {
    const int status = std::system((std::string(ZV_GAME_EXE) + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The value of `key` in a logged request, or the empty text.
inline std::string param(const standin::RequestRecord& r, const std::string& key) {
    for (const auto& [k, v] : r.params)
        if (k == key) return v;
    return "";
}

} // namespace roadsupport
