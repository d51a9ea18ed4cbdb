// The game's executable: reads the command line, sets the application up and runs the frame
// loop, in a window or headless on virtual time.
#include "architecture/AppContext.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/device/System.h"
#include "entry/Main.h"
#include "launch/CommandLine.h"
#include "launch/InputScript.h"
#include "launch/ScriptPlayer.h"
#include "launch/Startup.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const auto line = launch::CommandLine::parse(argc, argv);
    if (line.exit) {
        std::fputs(line.message.c_str(), line.toStdout ? stdout : stderr);
        return line.exitCode;
    }
    const launch::Options& o = line.options;
    using dravik::base::Application;
    platform::core::Log::setDebug(o.debug);
    for (auto check : {&launch::Startup::useDataDirectory, &launch::Startup::useServiceAddress}) {
        if (auto refusal = check(o)) {
            std::fprintf(stderr, "%s\n", refusal->c_str());
            return 2;
        }
    }
    launch::InputScript script;
    if (!o.input.empty()) {
        script = launch::InputScript::load(o.input);
        for (const auto& e : script.errors()) std::fprintf(stderr, "zorpvantle: %s\n", e.c_str());
        if (!script.ok()) return 2;
    }
    // The assets live in res/ beside the executable. Debug runs take asset paths from the parent
    // of the application folder, so there the application folder is named one level down.
    std::error_code ec;
    auto exeDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    if (!ec) dravik::base::Assets::applicationDirectory = (o.debug ? exeDir / "bin" : exeDir).string();
    if (auto refusal = launch::Startup::startSDL(o.headless)) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 1;
    }
    auto& win = platform::render::Window::get();
    if (o.screenW > 0) win.setSimulatedScreen(o.screenW, o.screenH);

    architecture::AppContext::isLeaderboard = o.leaderboard;
    Application::headless = o.headless;
    auto& rt = platform::core::Runtime::get();
    rt.setVirtual(o.headless);
    // On virtual time a reply over loopback (the local stand-in) is waited for before time moves
    // on, so a headless run gives the same requests and pictures however busy the machine is.
    platform::net::HttpClient::get().setSettleLoopback(o.headless);
    if (o.headless) {
        // Headless runs fill the simulated screen.
        Application::fullScreen = true;
    }
    int status = 0;
    entry::Main app;
    if (!win.isOpen()) {
        std::fprintf(stderr, "%s\n",
                     (o.headless ? "zorpvantle: could not make a drawing surface of " + std::to_string(win.width()) +
                                       "x" + std::to_string(win.height()) + ": " + SDL_GetError()
                                 : launch::Startup::noWindowMessage(SDL_GetError())).c_str());
        status = 1;
    } else if (!o.headless) {
        rt.run(Application::fps);
    } else {
        std::string error;
        if (!launch::ScriptPlayer::play(script, o.seconds, &error)) {
            std::fprintf(stderr, "zorpvantle: %s\n", error.c_str());
            status = 1;
        }
        rt.frame(0); // draw the last state
        if (status == 0 && !o.screenshot.empty() && !win.screenshot(o.screenshot)) {
            std::fprintf(stderr, "zorpvantle: could not write %s\n", o.screenshot.c_str());
            status = 1;
        }
    }
    // Screens, widgets and pending work go now, while everything they call into still exists.
    platform::core::Reset::all();
    SDL_Quit();
    return status;
}
