/*
 * Keeps two switches and one list of lines in a single shared object that the methods reach
 * through `state()`. While capturing, debug lines and warnings both join the list; the debug
 * switch decides only whether debug lines also reach standard error.
 */
#include "platform/core/Log.h"
#include <cstdio>

namespace platform::core {
namespace {
struct LogState {
    bool debug = false;
    bool capturing = false;
    std::vector<std::string> lines;
};
LogState& state() {
    static LogState* s = new LogState(); // never destroyed: destructors may still log
    return *s;
}
} // namespace

void Log::setDebug(bool on) { state().debug = on; }
bool Log::debug() { return state().debug; }
bool Log::wanted() { return state().debug || state().capturing; }

void Log::debugLine(const std::string& line) {
    auto& s = state();
    if (s.capturing) s.lines.push_back(line);
    if (s.debug) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::warn(const std::string& line) {
    auto& s = state();
    if (s.capturing) s.lines.push_back(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Turning capture off keeps the lines already held; `clearCaptured()` or `reset()` empties the
// list.
void Log::capture(bool on) { state().capturing = on; }
// The reference is to the live list, so lines logged later show up in it.
const std::vector<std::string>& Log::captured() { return state().lines; }
void Log::clearCaptured() { state().lines.clear(); }
bool Log::capturedContains(const std::string& needle) {
    for (const auto& l : state().lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}


void Log::reset() { state() = LogState{}; }
} // namespace platform::core
