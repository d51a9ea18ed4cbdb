#pragma once

namespace launch {

// SIGINT and SIGTERM during a headless run: once taken, either one only marks that the run is
// to stop. The frame loop stops at the end of the frame it is in, the script player takes no
// further step (so no further picture is written), and the run ends with 128 plus the signal's
// number (130 for SIGINT, 143 for SIGTERM).
class StopSignal {
public:
    // Installs the handlers, before SDL starts (SDL then leaves them in place).
    static void take();
    // The signal that asked the run to stop, or 0.
    static int received();
    // The exit code of a run stopped by `received()`.
    static int exitCode();
};

} // namespace launch
