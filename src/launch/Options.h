#pragma once
#include <string>

namespace launch {

// What the command line of `zorpvantle` asks for.
struct Options {
    // Largest simulated screen side, in pixels, and longest headless run, in virtual seconds.
    static constexpr int kMaxScreenSide = 8192;
    static constexpr double kMaxSeconds = 86400;
    static constexpr double kDefaultSeconds = 3;

    std::string service;    // --service URL
    std::string dataDir;    // --data-dir DIR
    std::string screenshot; // --screenshot FILE
    std::string input;      // --input FILE
    bool debug = false;
    bool headless = false;
    // The framework's optional modes: --hints, --display-list, --with-3d.
    bool hints = false, displayList = false, with3D = false;
    bool leaderboard = false; // --leaderboard
    bool shotTimes = false;   // --shot-times
    int screenW = 0, screenH = 0; // --screen WxH; 0 when not given
    double seconds = kDefaultSeconds;
    bool secondsGiven = false;
};

} // namespace launch
