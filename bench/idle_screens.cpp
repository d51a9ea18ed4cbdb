// The framework sample standing still: a 10 s headless run on virtual time (target: under 1 s of
// wall time, start-up included), and the processor time a frame takes in a window (target: under
// 10% of a core at 60 frames a second). Prints both figures.
#include "dravik/base/Application.h"
#include "dravik/demo/DemoScene.h"
#include "dravik/device/System.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using dravik::base::Application;

namespace {

class Sample : public Application {
public:
    Sample() { prepare(); }
    void ready() override { start(&dravik::demo::DemoScene::staticClass()); }
};

// The executable's settings; headless runs fill a simulated phone screen.
std::unique_ptr<Sample> boot(bool headless) {
    platform::core::Reset::all();
    Application::settings().stageWidth = 1080;
    Application::settings().stageHeight = 1920;
    Application::settings().color = 0xFFFFFF;
    Application::settings().fullScreenNoStretch = true;
    Application::settings().headless = headless;
    Application::settings().fullScreen = headless;
    platform::render::Window::get().setSimulatedScreen(1080, 1920);
    auto& rt = platform::core::Runtime::get();
    rt.setVirtual(true);
    auto app = std::make_unique<Sample>();
    if (!headless) {
        // A window of the size a desktop gets (0.85 of the largest fitting scale of 1080 x 1920).
        Application::setNativeWindow(459, 816, 0, 0);
    }
    rt.advance(0.5); // ready() and the first screen
    return app;
}

void BM_HeadlessIdleTenSeconds(benchmark::State& state) {
    for (auto _ : state) {
        auto app = boot(true);
        platform::core::Runtime::get().advance(10);
        // The last frame, as a run that writes a screenshot draws it.
        benchmark::DoNotOptimize(platform::render::Window::get().pixel(540, 960));
        app.reset();
        platform::core::Reset::all();
    }
}

void BM_StillWindowFrame(benchmark::State& state) {
    auto app = boot(false);
    auto& rt = platform::core::Runtime::get();
    rt.advance(1);
    auto& win = platform::render::Window::get();
    const auto before = win.framesDrawn();
    for (auto _ : state) rt.frame();
    // How many of those frames had to be drawn (a still screen: none, or a caret's blinks).
    state.counters["frames_drawn"] = double(win.framesDrawn() - before);
    state.counters["window"] = win.headless() ? 0 : 1;
    app.reset();
    platform::core::Reset::all();
}

BENCHMARK(BM_HeadlessIdleTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StillWindowFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps the mean (or, failing that, the plain result) of each benchmark and prints the figures.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            const std::string name = r.run_name.function_name;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "mean") continue;
            if (!aggregate && seen_[name] == "mean") continue;
            seen_[name] = aggregate ? "mean" : "one";
            if (name == "BM_HeadlessIdleTenSeconds") headlessSeconds = r.GetAdjustedRealTime() / 1000.0;
            if (name == "BM_StillWindowFrame") frameCpuMicros = r.GetAdjustedCPUTime();
        }
    }
    double headlessSeconds = 0, frameCpuMicros = 0;

private:
    std::map<std::string, std::string> seen_;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_VIDEO);
    dravik::device::System::overrideRuntime("LNX 1,0", "Linux");
    benchmark::Initialize(&argc, argv);
    Reporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    if (rep.headlessSeconds > 0)
        std::printf("headless 10 s idle run: %.3f s of wall time (target: under 1 s)\n", rep.headlessSeconds);
    if (rep.frameCpuMicros > 0)
        std::printf("still window: %.1f%% of a core at 60 frames a second (target: under 10%%)\n",
                    rep.frameCpuMicros * 60 / 1e4);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
