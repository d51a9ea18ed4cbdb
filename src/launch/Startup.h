#pragma once
#include "launch/Options.h"
#include <optional>
#include <string>

namespace launch {

// The checks the executable makes before it opens anything; each gives the message to print
// when the run cannot go on.
class Startup {
public:
    // Points the local store at --data-dir (else the default folder) and makes sure the folder
    // exists and can be written.
    static std::optional<std::string> useDataDirectory(const Options& o);
    // Takes the service address from --service, else from the local store's "ServiceAddress",
    // else keeps the built-in one. An address that cannot be used is refused with the reason
    // (see ServiceAddress.h).
    static std::optional<std::string> useServiceAddress(const Options& o);
    // Refuses an --input that is a folder (a missing or unreadable file is the script's error).
    static std::optional<std::string> checkInputFile(const Options& o);
    // Starts SDL: headless without a display (drawing into memory, no sound device); else with
    // video, which needs a real display. SDL falls back to drawing off screen when it finds no
    // display, which would leave a windowless game running: that is refused too.
    static std::optional<std::string> startSDL(bool headless);
    // In a window, --screen WxH is the window's size: the window gets it (where it is) and the
    // design surface is fitted into it. Nothing without --screen.
    static void sizeWindow(const Options& o);
    // Said when no window can be opened.
    static std::string noWindowMessage(const std::string& reason);
};

} // namespace launch
