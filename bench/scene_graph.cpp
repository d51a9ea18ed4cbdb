// What the scene graph costs on top of drawing: each case draws a tree through the framework
// (the whole frame every time) and the same triangles sent straight to SDL_RenderGeometry (the
// bare loop), both on the headless software renderer at the game's size, 1080 x 1920, and prints
// the ratio of the median frame times. The repetitions of all cases and both ways are run in a
// random order, so a machine that gets busier or quieter part way favours none of them.
//   scene_graph_images: 2000 images
//   scene_graph_screen: a tree like a real screen (nested containers, several textures, text
//                       fields, shapes, a container masked by a polygon, running tweens)
// Usage: bench_scene_graph [REPS]   (default 9)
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
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>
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
    std::shared_ptr<display::Stage> (*tree)();
};
const Case kCases[] = {
    {"scene_graph_images", imageTree},
    {"scene_graph_screen", screenTree},
};
constexpr int kW = 1080, kH = 1920, kFrames = 12;

using Clock = std::chrono::steady_clock;

// One repetition through the framework: the tree recorded and drawn whole, frame after frame.
double frameworkFrame(display::Stage& stage) {
    auto& win = render::Window::get();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        animation::Juggler::main().advanceTime(core::Runtime::kFrameSeconds);
        win.invalidate();
        win.render(stage);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / kFrames;
}

// One repetition of the bare loop: the triangles the framework draws for the tree, replayed.
double bareFrame(const render::DrawList& frame) {
    SDL_Renderer* r = render::Window::get().renderer();
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        frame.replay(r);
        SDL_RenderPresent(r);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / kFrames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    auto& win = render::Window::get();
    win.open(kW, kH, true);
    struct Subject {
        std::shared_ptr<display::Stage> stage;
        render::DrawList frame;
    };
    std::vector<Subject> subjects;
    for (const Case& c : kCases) {
        Subject s{c.tree(), {}};
        s.frame.setBackground(s.stage->color());
        render::RenderContext ctx(win.renderer(), *s.stage, double(kW) / 1080, double(kH) / 1920);
        ctx.recordInto(&s.frame);
        s.stage->render(ctx, 1.0);
        ctx.flush();
        s.frame.dropHiddenFills(); // as the window leaves them out
        subjects.push_back(std::move(s));
    }
    // Every texture uploaded before anything is timed.
    for (auto& s : subjects) {
        frameworkFrame(*s.stage);
        bareFrame(s.frame);
    }
    std::vector<std::pair<size_t, bool>> order; // case, through the framework
    for (int r = 0; r < reps; ++r)
        for (size_t c = 0; c < subjects.size(); ++c) {
            order.push_back({c, true});
            order.push_back({c, false});
        }
    std::mt19937 rng(std::random_device{}());
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::vector<double>> framework(subjects.size()), bare(subjects.size());
    for (const auto& [c, through] : order) {
        if (through) framework[c].push_back(frameworkFrame(*subjects[c].stage));
        else bare[c].push_back(bareFrame(subjects[c].frame));
    }
    for (size_t c = 0; c < subjects.size(); ++c) {
        const double f = median(framework[c]), b = median(bare[c]);
        std::printf("%s: %.3f (goal 1.3)\n", kCases[c].name, b > 0 ? f / b : 0.0);
        std::fprintf(stderr, "  %s: framework %.2f ms, bare %.2f ms a frame\n", kCases[c].name, f * 1000, b * 1000);
    }
    animation::Juggler::main().purge();
    subjects.clear();
    win.close();
    SDL_Quit();
    return 0;
}
