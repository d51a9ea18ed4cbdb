/*
 * Plays a script against the running application: `play` advances the virtual clock to a step's
 * time, then `perform` turns the step into touches, keys, text or an output file. Script points go
 * through `toScreen` first, because the touch processor is given screen coordinates. A stop signal
 * ends the run as a success, a file that cannot be written ends it as a failure.
 */
#include "launch/ScriptPlayer.h"
#include "launch/ScreenTexts.h"
#include "launch/StopSignal.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/core/Runtime.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cmath>

namespace launch {

namespace {

using platform::core::Runtime;
using platform::input::TouchProcessor;

// Runs frames until the virtual clock reaches `t` seconds after `start`.
void runTo(double start, double t) {
    auto& rt = Runtime::get();
    // Measured from the start of the play, since the clock need not be at 0 then. When the time
    // has already been reached, as for a second step at the same time, no frame runs.
    const double left = start + t - rt.now();
    if (left > 0) rt.advance(left);
}

// A finger down at one point, moved a little each frame, and lifted at the other.
void drag(const InputStep& s) {
    auto& touch = TouchProcessor::get();
    const auto from = ScriptPlayer::toScreen(s.x, s.y), to = ScriptPlayer::toScreen(s.toX, s.toY);
    // At least one frame, so a drag shorter than half a frame still moves and the division below
    // is never by zero.
    const int frames = std::max(1, static_cast<int>(std::lround(s.seconds / Runtime::kFrameSeconds)));
    touch.begin(0, from.x, from.y);
    for (int i = 1; i <= frames && !StopSignal::received(); ++i) {
        // The last frame has a fraction of exactly 1 and lands on the target; with 4 frames the
        // fractions are 0.25, 0.5, 0.75 and 1.
        const double f = static_cast<double>(i) / frames;
        touch.move(0, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
        Runtime::get().frame();
    }
    // Also reached when a stop signal breaks the loop, so the finger is not left down.
    touch.end(0, to.x, to.y);
}

bool perform(const InputStep& s, std::string* error, bool shotTimes) {
    auto& native = platform::input::NativeStage::get();
    switch (s.kind) {
    case InputStep::Kind::Tap: {
        const auto p = ScriptPlayer::toScreen(s.x, s.y);
        TouchProcessor::get().tap(p.x, p.y);
        break;
    }
    case InputStep::Kind::Drag:
        drag(s);
        break;
    case InputStep::Kind::Type:
        native.text(s.text);
        break;
    case InputStep::Kind::Key:
        // Both events come in the same step, with no call to run a frame between them.
        native.keyDown(s.keyCode);
        native.keyUp(s.keyCode);
        break;
    case InputStep::Kind::Shot: {
        // `std::clock` counts the processor time of the process, so time spent waiting for the
        // disk is not part of the figure.
        const std::clock_t before = std::clock();
        if (!platform::render::Window::get().screenshot(s.text)) {
            if (error) *error = "could not write " + s.text + " (input script line " + std::to_string(s.line) + ")";
            return false;
        }
        if (shotTimes) {
            const double ms = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
            std::printf("shot %s: %.2f ms of CPU\n", s.text.c_str(), ms);
            std::fflush(stdout);
        }
        break;
    }
    case InputStep::Kind::Texts:
        if (!ScreenTexts::write(s.text, error)) {
            // `write` has already put the reason in `error`; only the script line is added.
            if (error) *error += " (input script line " + std::to_string(s.line) + ")";
            return false;
        }
        break;
    }
    return true;
}

} // namespace

platform::display::Point ScriptPlayer::toScreen(double x, double y) {
    using dravik::fullscreen::FullScreenExtension;
    // Without a design stage the script's points are taken as screen points unchanged.
    if (auto stage = FullScreenExtension::stage()) return stage->localToGlobal({x, y});
    return {x, y};
}

bool ScriptPlayer::play(const InputScript& script, double seconds, std::string* error, bool shotTimes) {
    const double start = Runtime::get().now();
    for (const auto& step : script.steps()) {
        runTo(start, step.at);
        // A stopped run takes no further step: no picture after the signal.
        if (StopSignal::received()) return true;
        if (!perform(step, error, shotTimes)) return false;
    }
    // Runs on to whichever is later: with 3 seconds asked for and a script that ends at 4.3, the
    // run lasts 4.3.
    runTo(start, std::max(seconds, script.end()));
    return true;
}

} // namespace launch
