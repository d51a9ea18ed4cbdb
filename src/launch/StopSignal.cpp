#include "launch/StopSignal.h"
#include "platform/core/Runtime.h"
#include <csignal>

namespace launch {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int sig) {
    if (!stopSignal) stopSignal = sig;
}

} // namespace

void StopSignal::take() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The frame loop runs frame after frame on virtual time; it ends at the frame the signal
    // came in.
    platform::core::Runtime::get().addFrameWork(platform::core::Phase::Input, [](double) {
        if (stopSignal) platform::core::Runtime::get().quit();
    });
}

int StopSignal::received() { return stopSignal; }

int StopSignal::exitCode() { return 128 + stopSignal; }

} // namespace launch
