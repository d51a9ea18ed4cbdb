// The game's executable: reads the command line, sets the application up and runs the frame
// loop, in a window or headless on virtual time.
#include "architecture/AppContext.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/demo/DisplayListDemoScene.h"
#include "dravik/tools/Hints.h"
#include "dravik/device/System.h"
#include "entry/Main.h"
#include "launch/CommandLine.h"
#include "launch/InputScript.h"
#include "launch/ScriptPlayer.h"
#include "launch/Startup.h"
#include "launch/StopSignal.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// What chance starts from in a headless run.
constexpr uint64_t kHeadlessSeed = 20261227;

// The display-list mode runs the framework's own sample screen on the native display list; the
// game itself runs on the scene graph.
class DisplayListSample : public dravik::base::Application {
public:
    DisplayListSample() {
        settings().stageWidth = 1080;
        settings().stageHeight = 1920;
        settings().color = 0xFFFFFF;
        prepare();
    }
    void ready() override { start(&dravik::demo::DisplayListDemoScene::staticClass()); }
};

// Prints why the run cannot go on, if it cannot.
bool refused(const std::optional<std::string>& why) {
    if (why) std::fprintf(stderr, "%s\n", why->c_str());
    return why.has_value();
}

// The checks made before anything opens; the exit code when the run cannot go on.
std::optional<int> prepare(const launch::Options& o, launch::InputScript& script) {
    for (auto check : {&launch::Startup::useDataDirectory, &launch::Startup::useServiceAddress}) {
        if (refused(check(o))) return 2;
    }
    if (refused(launch::Startup::checkInputFile(o))) return 2;
    if (!o.input.empty()) {
        script = launch::InputScript::load(o.input);
        for (const auto& e : script.errors()) std::fprintf(stderr, "zorpvantle: %s\n", e.c_str());
        if (!script.ok()) return 2;
    }
    // The assets live in res/ beside the executable. Debug runs take asset paths from the parent
    // of the application folder, so there the application folder is named one level down.
    std::error_code ec;
    auto exeDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    if (!ec) dravik::base::Assets::state().applicationDirectory = (o.debug ? exeDir / "bin" : exeDir).string();
    // A headless run takes SIGINT and SIGTERM itself (SDL would make them a quit event, after
    // which the rest of the run would go by at once, every picture the same last frame).
    if (o.headless) launch::StopSignal::take();
    if (refused(launch::Startup::startSDL(o.headless))) return 1;
    return std::nullopt;
}

void configure(const launch::Options& o) {
    using dravik::base::Application;
    if (o.screenW > 0) platform::render::Window::get().setSimulatedScreen(o.screenW, o.screenH);
    architecture::AppContext::state().isLeaderboard = o.leaderboard;
    Application::settings().headless = o.headless;
    // Headless runs fill the simulated screen.
    if (o.headless) Application::settings().fullScreen = true;
    // The framework's optional modes; hints are shown from the start.
    Application::settings().hints = dravik::tools::Hints::state().hintsEnabled = o.hints;
    Application::settings().displayListMode = o.displayList;
    if (o.displayList) Application::settings().fullScreenNoStretch = false; // the native stage is the design
    Application::settings().with3D = Application::settings().showStats = o.with3D;
    platform::core::Runtime::get().setVirtual(o.headless);
    // On virtual time a reply over loopback (the local stand-in) is waited for before time moves
    // on, so a headless run gives the same requests and pictures however busy the machine is.
    platform::net::HttpClient::get().setSettleLoopback(o.headless);
    // And chance plays the same way every run: the answers' order, the transitions, the ads.
    if (o.headless) platform::core::Random::seed(kHeadlessSeed);
}

// Plays the script (or just lets time run) and writes the last picture; the exit code.
int runHeadless(const launch::Options& o, const launch::InputScript& script) {
    std::string error;
    if (!launch::ScriptPlayer::play(script, o.seconds, &error, o.shotTimes)) {
        std::fprintf(stderr, "zorpvantle: %s\n", error.c_str());
        return 1;
    }
    if (const int sig = launch::StopSignal::received()) {
        std::fprintf(stderr, "zorpvantle: stopped by %s\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
        return launch::StopSignal::exitCode();
    }
    platform::core::Runtime::get().frame(0); // draw the last state
    if (!o.screenshot.empty() && !platform::render::Window::get().screenshot(o.screenshot)) {
        std::fprintf(stderr, "zorpvantle: could not write %s\n", o.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto line = launch::CommandLine::parse(argc, argv);
    if (line.exit) {
        std::fputs(line.message.c_str(), line.toStdout ? stdout : stderr);
        return line.exitCode;
    }
    const launch::Options& o = line.options;
    platform::core::Log::setDebug(o.debug);
    launch::InputScript script;
    if (auto code = prepare(o, script)) return *code;
    configure(o);

    using dravik::base::Application;
    auto& win = platform::render::Window::get();
    int status = 0;
    std::unique_ptr<Application> app;
    if (o.displayList) app = std::make_unique<DisplayListSample>();
    else app = std::make_unique<entry::Main>();
    if (!win.isOpen()) {
        refused(o.headless ? "zorpvantle: could not make a drawing surface of " + std::to_string(win.width()) + "x" +
                                 std::to_string(win.height()) + ": " + SDL_GetError()
                           : launch::Startup::noWindowMessage(SDL_GetError()));
        status = 1;
    } else if (o.headless) {
        status = runHeadless(o, script);
    } else {
        if (o.displayList) {
            // On desktops the window has the design proportions at 0.85 of the largest fitting scale.
            app->setWindowScale(0.85);
            Application::setNativeWindow(Application::settings().windowWidth, Application::settings().windowHeight, 150, 65);
        }
        launch::Startup::sizeWindow(o);
        platform::core::Runtime::get().run(Application::settings().fps);
    }
    // Screens, widgets and pending work go now, while everything they call into still exists.
    platform::core::Reset::all();
    SDL_Quit();
    return status;
}
