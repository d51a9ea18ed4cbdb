/*
 * Prepares the process step by step: data folder, service address, input file, SDL and window
 * size. The checks return a finished message when the run must stop and an empty optional when it
 * may go on. The data folder has to be settled before the service address, because the saved
 * address is read from the local store.
 */
#include "launch/Startup.h"
#include "architecture/Database.h"
#include "dravik/base/Application.h"
#include "launch/ServiceAddress.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace launch {

namespace {
const char* kAddressRule = "https, or http on a loopback address";
} // namespace

std::optional<std::string> Startup::useDataDirectory(const Options& o) {
    using platform::storage::DataDirectory;
    // Set before path() is asked, so the checks below look at the folder that was chosen.
    if (!o.dataDir.empty()) DataDirectory::set(o.dataDir);
    const auto dir = DataDirectory::path();
    std::error_code ec;
    std::string why;
    // The error_code forms return false on failure instead of throwing, so a path that cannot be
    // examined still ends in a message.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        why = "it is not a folder";
    } else if (!DataDirectory::ensure()) {
        why = "it cannot be created";
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        // Creating files in a folder takes both write and search permission, hence the two flags.
        why = "it cannot be written";
    } else {
        return std::nullopt;
    }
    return "zorpvantle: cannot use the data folder " + dir.string() + ": " + why +
           " (--data-dir DIR names another)";
}

std::optional<std::string> Startup::useServiceAddress(const Options& o) {
    using architecture::Database;
    // The reason a person can act on; the general rule should the service client refuse more.
    auto reason = [](const std::string& address, bool fromCommandLine) {
        // The check may find nothing wrong while Database still refuses the address; kAddressRule
        // then fills the message.
        return serviceAddressProblem(address, fromCommandLine).value_or(kAddressRule);
    };
    if (!o.service.empty()) {
        // The address reaches Database only after passing the check. Both outcomes return here, so
        // a given --service keeps the saved address from being read.
        if (!serviceAddressProblem(o.service, true) && Database::setServiceAddress(o.service)) return std::nullopt;
        return "zorpvantle: --service " + o.service + ": not a usable service address (" + reason(o.service, true) + ")";
    }
    auto store = platform::storage::Store::open("HalvexVorlap");
    // A store that does not open is treated like an empty entry: no address is set and the run
    // goes on.
    std::string saved = store ? store->read("ServiceAddress").asText() : "";
    if (saved.empty() || (!serviceAddressProblem(saved, false) && Database::setServiceAddress(saved))) return std::nullopt;
    return "zorpvantle: the local store's \"ServiceAddress\" holds " + saved + ", not a usable service address (" +
           reason(saved, false) + "); --service URL overrides it";
}

std::optional<std::string> Startup::checkInputFile(const Options& o) {
    std::error_code ec;
    if (o.input.empty() || !std::filesystem::is_directory(o.input, ec)) return std::nullopt;
    return "zorpvantle: --input " + o.input + ": it is a folder; give the script's file";
}

std::optional<std::string> Startup::startSDL(bool headless) {
    if (headless) {
        // The last argument, 0, keeps a value already in the environment, so a driver chosen there
        // wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The run's own SIGINT and SIGTERM handlers stay (see StopSignal).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) return std::nullopt;
        return "zorpvantle: could not start SDL: " + std::string(SDL_GetError());
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) return noWindowMessage(SDL_GetError());
    // The name is copied into a string, which keeps it usable in the message after SDL_Quit; the
    // null test is needed because a string cannot be built from null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    // SDL did start, so it is shut down again before the run is refused.
    SDL_Quit();
    return noWindowMessage("SDL has only its " + driver + " video driver");
}

void Startup::sizeWindow(const Options& o) {
    if (o.screenW <= 0 || o.screenH <= 0) return;
    using dravik::base::Application;
    // The present position and front setting are passed back in, so the call asks for a new size
    // only.
    const auto& win = platform::render::Window::get();
    Application::setNativeWindow(o.screenW, o.screenH, win.x(), win.y(), Application::settings().alwaysInFront);
}

std::string Startup::noWindowMessage(const std::string& reason) {
    return "zorpvantle: cannot open a window" + (reason.empty() ? std::string() : " (" + reason + ")") +
           ". Is there a display? --headless runs without one.";
}

} // namespace launch
