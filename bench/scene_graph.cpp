// What the scene graph costs on top of drawing: each case draws a tree through the framework and
// the same triangles sent straight to SDL_RenderGeometry (the bare loop), both on the headless
// software renderer, and prints the ratio of the two frame times. With --benchmark_repetitions
// the ratio is that of the medians.
//   images/full:  2000 images on a 540 x 960 target, where the software fill is most of the frame
//   images/small: the same on a 54 x 96 target, so the ratio shows the framework's own cost
//   screen/small: a tree like a real screen (nested containers, several textures, text fields,
//                 shapes, a container masked by a polygon, running tweens) on the small target
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include "platform/display/Canvas.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

using namespace platform;
using dravik::tools::Make;

namespace {
constexpr int kImages = 2000;

std::shared_ptr<display::Stage> imageTree() {
    static auto tex = display::Texture::solid(32, 32, 0x049FD9);
    auto stage = display::Stage::create(1080, 1920, 0xFFFFFF);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 1040), y(0, 1880);
    auto layer = display::Sprite::create();
    stage->addChild(layer);
    for (int i = 0; i < kImages; ++i) {
        auto img = display::Image::create(tex);
        img->setPosition(x(rng), y(rng));
        layer->addChild(img);
    }
    return stage;
}

// Rows of a list: a coloured bar, an icon, a name and a score, in containers two deep; a header,
// buttons of drawn shapes, a ring masked by a polygon, and tweens that keep moving things.
std::shared_ptr<display::Stage> screenTree() {
    auto stage = display::Stage::create(1080, 1920, 0xFFFFFF);
    auto screen = Make::sprite();
    stage->addChild(screen);
    Make::quad(screen, 0, 0, 1080, 260, 0x049FD9);
    Make::text(screen, 0, 60, 1080, 180, "Leaderboard", "Roboto", 72, 0xFFFFFF, true, "center", "center");
    const uint32_t colors[] = {0x049FD9, 0x6CC04A, 0xFBAB18, 0xE2231A, 0x8E44AD, 0x00BCEB};
    auto list = Make::sprite();
    list->setPosition(40, 300);
    screen->addChild(list);
    for (int i = 0; i < 12; ++i) {
        auto row = Make::sprite();
        row->setY(i * 110);
        list->addChild(row);
        Make::shapeImage(row, 0, 0, 1000, 100, true, colors[i % 6], 0xFFFFFF, 0, 30);
        Make::shapeImage(row, 20, 10, 80, 80, true, 0xFFFFFF, colors[(i + 1) % 6], 6, 80);
        Make::text(row, 130, 0, 600, 100, "Player " + std::to_string(i + 1), "Roboto", 40, 0xFFFFFF, true, "left",
                   "center");
        Make::text(row, 760, 0, 200, 100, std::to_string(1000 - i * 37), "Roboto", 40, 0xFFFFFF, false, "right",
                   "center");
    }
    for (int i = 0; i < 3; ++i)
        Make::spriteButton(screen, 60 + i * 340, 1650, 300, 120, 0x6CC04A, 0x5DAE3D, 0x7DCC5C, "Roboto", "Play",
                           0xFFFFFF, 44);
    // A ring shown through a circle: the polygon mask of a container.
    auto masked = Make::sprite();
    masked->setPosition(900, 1450);
    screen->addChild(masked);
    Make::shapeImage(masked, 0, 0, 140, 140, false, 0, 0x049FD9, 16, 140);
    Make::quad(masked, 60, 0, 20, 140, 0xE2231A);
    auto circle = display::Canvas::create();
    circle->drawCircle(70, 70, 60);
    masked->setMask(circle);
    // Running tweens: the list drifts and a row fades, back and forth.
    auto& j = animation::Juggler::main();
    j.tween(list, 2)->animate("x", 60).setRepeat(-1).setYoyo(true);
    j.tween(list->getChildAt(3), 1)->animate("alpha", 0.3).setRepeat(-1).setYoyo(true);
    return stage;
}

struct Case {
    const char* name;
    int w, h;
    std::shared_ptr<display::Stage> (*tree)();
};
const Case kCases[] = {
    {"images/full", 540, 960, imageTree},
    {"images/small", 54, 96, imageTree},
    {"screen/small", 54, 96, screenTree},
};

render::Window& target(const Case& c) {
    auto& w = render::Window::get();
    if (!w.isOpen() || w.width() != c.w || w.height() != c.h) w.open(c.w, c.h, true);
    return w;
}

void BM_Framework(benchmark::State& state, const Case* c) {
    auto& win = target(*c);
    auto stage = c->tree();
    for (auto _ : state) {
        animation::Juggler::main().advanceTime(core::Runtime::kFrameSeconds);
        win.render(*stage);
    }
    animation::Juggler::main().purge();
}

// The triangles the framework sends for one frame, sent as they are, every frame.
void BM_Bare(benchmark::State& state, const Case* c) {
    auto& win = target(*c);
    auto stage = c->tree();
    SDL_Renderer* r = win.renderer();
    render::DrawList frame;
    frame.setBackground(stage->color());
    {
        render::RenderContext ctx(r, *stage, double(c->w) / 1080, double(c->h) / 1920);
        ctx.recordInto(&frame);
        stage->render(ctx, 1.0);
        ctx.flush();
    }
    for (auto _ : state) {
        frame.replay(r);
        SDL_RenderPresent(r);
    }
    animation::Juggler::main().purge();
}

// Keeps, per benchmark, the median under repetitions (else the single result).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") { times[name] = r.GetAdjustedRealTime(); fromMedian[name] = true; }
            } else if (!fromMedian[name]) {
                times[name] = r.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::map<std::string, bool> fromMedian;
};

} // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Framework/") + c.name).c_str(), BM_Framework, &c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_Bare/") + c.name).c_str(), BM_Bare, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (const Case& c : kCases) {
        auto f = rep.times.find(std::string("BM_Framework/") + c.name + "/");
        auto b = rep.times.find(std::string("BM_Bare/") + c.name + "/");
        if (f == rep.times.end() || b == rep.times.end() || b->second <= 0) continue;
        std::printf("%-13s framework / bare frame time: %.3f%s\n", c.name, f->second / b->second,
                    std::string(c.name).find("small") != std::string::npos ? " (target: at most 1.3)" : "");
    }
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
