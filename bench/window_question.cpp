// What a question with its clock running costs in a window: the game itself, in this process, in
// a real window (it needs a display; `scripts/bench` starts Xvfb when there is none), plays a new
// player's first match against the stand-in up to the first question on the virtual clock, so
// the road is the same every run. Then, while the clock runs, each frame is timed (CPU of every
// thread, the renderer's included, and wall time): quiet, and with 25 busy processes beside it.
//   window_question_core_share        CPU seconds a second at 60 frames a second, quiet
//   window_question_median_frame_ms_load_25  the median frame while 25 busy processes run beside it
//   window_question_max_frame_ms_load_25     the longest of those frames (the scheduler's share of a
//                                            busy machine counts here too)
//   window_bare_present_max_frame_ms_load_25  side by side with the last: the longest of as many
//                                            frames that only fill a small rectangle and present,
//                                            on the same renderer under the same load (the floor
//                                            that the window and the scheduler set)
// Usage: bench_window_question
#include "BenchProcess.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "entry/Main.h"
#include "launch/InputScript.h"
#include "launch/Options.h"
#include "launch/ScriptPlayer.h"
#include "launch/Startup.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <chrono>
#include <functional>
#include <ctime>
#include <memory>

namespace fs = std::filesystem;
using platform::core::Runtime;

namespace {

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Frames {
    double cpu = 0, longest = 0;
    int count = 0;
    std::vector<double> walls;
    double medianWall() const { return bench::median(walls); }
};

// Runs `frame` n times, timing each run.
Frames timed(int n, const std::function<void(int)>& frame) {
    Frames f;
    for (int i = 0; i < n; ++i) {
        const double c0 = cpuNow();
        const auto w0 = std::chrono::steady_clock::now();
        frame(i);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        f.cpu += cpuNow() - c0;
        f.longest = std::max(f.longest, wall);
        f.walls.push_back(wall);
        ++f.count;
    }
    return f;
}

// Runs n frames of the game.
Frames run(int n) {
    return timed(n, [](int) { Runtime::get().frame(); });
}

// Frames that draw next to nothing on the window's renderer: a small rectangle, then present.
Frames bare(SDL_Renderer* r, int n) {
    return timed(n, [r](int i) {
        SDL_SetRenderDrawColor(r, Uint8(i), 0x80, 0xFF, 0xFF);
        const SDL_Rect box{0, 0, 64, 16};
        SDL_RenderFillRect(r, &box);
        SDL_RenderPresent(r);
    });
}

// Processes that keep a core busy each until they are ended (or for 30 s at most).
struct Load {
    std::vector<pid_t> pids;
    explicit Load(int n) {
        for (int i = 0; i < n; ++i) {
            const pid_t p = fork();
            if (p == 0) {
                alarm(30);
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (p > 0) pids.push_back(p);
        }
    }
    ~Load() {
        for (pid_t p : pids) kill(p, SIGKILL);
        for (pid_t p : pids) waitpid(p, nullptr, 0);
    }
};

} // namespace

int main() {
    const fs::path dir = bench::runFolder();
    if (dir.empty()) return 1;
    bench::Standin standin(dir);
    if (standin.url.empty()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    launch::Options o;
    o.service = standin.url;
    o.dataDir = (dir / "data").string();
    for (auto check : {&launch::Startup::useDataDirectory, &launch::Startup::useServiceAddress})
        if (auto why = check(o)) {
            std::fprintf(stderr, "%s\n", why->c_str());
            return 1;
        }
    dravik::base::Assets::state().applicationDirectory = ZV_BUILD_DIR;
    if (auto why = launch::Startup::startSDL(false)) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    // The game as the executable sets it up for a window, but on the virtual clock, waiting for
    // the stand-in's replies and with chance seeded, so the road is the same every run.
    dravik::base::Application::settings().headless = false;
    Runtime::get().setVirtual(true);
    platform::net::HttpClient::get().setSettleLoopback(true);
    platform::core::Random::seed(20261227);
    int status = 0;
    {
        auto app = std::make_unique<entry::Main>();
        auto& win = platform::render::Window::get();
        if (!win.isOpen() || win.headless()) {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            status = 1;
        } else {
            const std::string road = "1.5 tap 540 547\n1.7 type bench01\n2 tap 540 900\n4 tap 540 1000\n"
                                     "13 tap 540 1800\n16 tap 540 1800\n18 tap 916 847\n19 tap 916 912\n"
                                     "20 tap 947 1489\n21 tap 916 1625\n22 tap 881 1109\n23 tap 947 1109\n"
                                     "24 tap 947 1394\n26 tap 360 1305\n29 tap 270 824\n34 tap 540 1810\n";
            std::string error;
            const auto script = launch::InputScript::parse(road, "road");
            if (!launch::ScriptPlayer::play(script, 41, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                status = 1;
            } else {
                const uint64_t drawn = win.framesDrawn();
                const Frames quiet = run(180);
                Frames busy, floor;
                {
                    Load load(25);
                    run(30); // the load settles in
                    busy = run(180);
                    floor = bare(win.renderer(), 180);
                }
                std::fprintf(stderr,
                             "  window %dx%d, %d of %d frames drawn; quiet: %.2f ms CPU, median %.2f ms, longest %.2f ms;"
                             " at load 25: %.2f ms CPU, median %.2f ms; bare present at load 25: median %.2f ms\n",
                             win.width(), win.height(), int(win.framesDrawn() - drawn), quiet.count + busy.count + 30,
                             quiet.cpu / quiet.count * 1000, quiet.medianWall() * 1000, quiet.longest * 1000,
                             busy.cpu / busy.count * 1000, busy.medianWall() * 1000, floor.medianWall() * 1000);
                std::printf("window_question_core_share: %.3f (goal 1.0)\n", quiet.cpu / (quiet.count / 60.0));
                std::printf("window_question_median_frame_ms_load_25: %.2f (goal 16.7)\n", busy.medianWall() * 1000);
                std::printf("window_question_max_frame_ms_load_25: %.2f (goal 16.7)\n", busy.longest * 1000);
                std::printf("window_bare_present_max_frame_ms_load_25: %.2f (goal 16.7)\n", floor.longest * 1000);
            }
        }
    }
    platform::core::Reset::all();
    SDL_Quit();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
