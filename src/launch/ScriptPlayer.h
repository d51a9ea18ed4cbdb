#pragma once
#include "launch/InputScript.h"
#include "platform/display/Geometry.h"
#include <string>

namespace launch {

// Plays an input script on the virtual clock of a headless run: time runs to each step, the
// step's input goes in as a person's would, and pictures and the screen's texts are written
// where the script asks.
class ScriptPlayer {
public:
    // Runs until every step is done and at least `seconds` have passed, or until a stop signal
    // came in (`StopSignal`), after which it takes no further step. False, with the reason in
    // `error`, when a picture or a texts file cannot be written.
    // With `shotTimes`, every picture's CPU time (drawing what is pending and writing the file)
    // is printed on standard output as "shot FILE: MS ms of CPU".
    static bool play(const InputScript& script, double seconds, std::string* error, bool shotTimes = false);

    // A point of the 1080 x 1920 design surface in the coordinates touches use (the whole
    // screen), through the screen's no-stretch geometry.
    static platform::display::Point toScreen(double x, double y);
};

} // namespace launch
