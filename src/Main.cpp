// The game's executable: reads the command line, sets the application up and runs the frame
// loop, in a window or headless on virtual time.
#include "architecture/AppContext.h"
#include "architecture/Database.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/device/System.h"
#include "entry/Main.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Options {
    std::string service, dataDir, screenshot;
    bool debug = false, headless = false, leaderboard = false;
    int screenW = 0, screenH = 0;
    double seconds = 3;
};

void usage() {
    std::fprintf(stderr,
                 "usage: zorpvantle [--service URL] [--data-dir DIR] [--debug] [--screen WxH] [--leaderboard]\n"
                 "                  [--headless [--seconds S] [--screenshot FILE]]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--service") { if (!next(o.service)) return false; }
        else if (a == "--data-dir") { if (!next(o.dataDir)) return false; }
        else if (a == "--screenshot") { if (!next(o.screenshot)) return false; }
        else if (a == "--debug") o.debug = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--leaderboard") o.leaderboard = true;
        else if (a == "--seconds") {
            if (!next(v)) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || o.seconds < 0) return false;
        } else if (a == "--screen") {
            if (!next(v) || std::sscanf(v.c_str(), "%dx%d", &o.screenW, &o.screenH) != 2 || o.screenW <= 0 ||
                o.screenH <= 0)
                return false;
        } else if (a == "--help" || a == "-h") {
            return false;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    using dravik::base::Application;
    platform::core::Log::setDebug(o.debug);
    if (!o.dataDir.empty()) platform::storage::DataDirectory::set(o.dataDir);
    // The assets live in res/ beside the executable. Debug runs take asset paths from the parent
    // of the application folder, so there the application folder is named one level down.
    std::error_code ec;
    auto exeDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    if (!ec) dravik::base::Assets::applicationDirectory = (o.debug ? exeDir / "bin" : exeDir).string();
    // The service address: the command line, else the one the local store names, else the
    // built-in one.
    if (o.service.empty()) {
        if (auto store = platform::storage::Store::open("HalvexVorlap")) o.service = store->read("ServiceAddress").asText();
    }
    if (!o.service.empty() && !architecture::Database::setServiceAddress(o.service)) {
        std::fprintf(stderr, "not a usable service address: %s (https, or http on a loopback address)\n",
                     o.service.c_str());
        return 2;
    }
    if (o.headless) {
        // No display: draw into memory.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (o.headless ? 0 : SDL_INIT_VIDEO)) != 0) {
        std::fprintf(stderr, "could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    auto& win = platform::render::Window::get();
    if (o.screenW > 0) win.setSimulatedScreen(o.screenW, o.screenH);

    architecture::AppContext::isLeaderboard = o.leaderboard;
    Application::headless = o.headless;
    auto& rt = platform::core::Runtime::get();
    rt.setVirtual(o.headless);
    if (o.headless) {
        // Headless runs fill the simulated screen.
        Application::fullScreen = true;
    }
    entry::Main app;
    if (!o.headless) {
        rt.run(Application::fps);
    } else {
        rt.advance(o.seconds);
        rt.frame(0); // draw the last state
        if (!o.screenshot.empty() && !win.screenshot(o.screenshot)) {
            std::fprintf(stderr, "could not write %s\n", o.screenshot.c_str());
            SDL_Quit();
            return 1;
        }
    }
    // Screens, widgets and pending work go now, while everything they call into still exists.
    platform::core::Reset::all();
    SDL_Quit();
    return 0;
}
