// Frame time of 2000 images drawn through the scene graph against the same 2000 textured quads
// sent straight to SDL_RenderGeometry, both on the headless software renderer. Prints the ratio.
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

using namespace platform;

namespace {
constexpr int kImages = 2000;
constexpr int kW = 540, kH = 960;

struct Scene {
    std::shared_ptr<display::Texture> tex = display::Texture::solid(32, 32, 0x049FD9);
    std::shared_ptr<display::Stage> stage = display::Stage::create(1080, 1920, 0xFFFFFF);
    std::vector<SDL_FRect> rects;
    Scene() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> x(0, 1040), y(0, 1880);
        auto layer = display::Sprite::create();
        stage->addChild(layer);
        for (int i = 0; i < kImages; ++i) {
            auto img = display::Image::create(tex);
            img->setPosition(x(rng), y(rng));
            layer->addChild(img);
            rects.push_back({float(img->x() * kW / 1080), float(img->y() * kH / 1920), 32.f * kW / 1080, 32.f * kH / 1920});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void open() {
    auto& w = render::Window::get();
    if (!w.isOpen()) w.open(kW, kH, true);
}

void BM_SceneGraph(benchmark::State& state) {
    open();
    auto& s = scene();
    for (auto _ : state) render::Window::get().render(*s.stage);
}

void BM_BareGeometry(benchmark::State& state) {
    open();
    auto& s = scene();
    SDL_Renderer* r = render::Window::get().renderer();
    SDL_Texture* t = s.tex->data()->sdlTexture(r);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        v.clear();
        idx.clear();
        for (auto& q : s.rects) {
            int b = int(v.size());
            SDL_Color c{255, 255, 255, 255};
            v.push_back({{q.x, q.y}, c, {0, 0}});
            v.push_back({{q.x + q.w, q.y}, c, {1, 0}});
            v.push_back({{q.x, q.y + q.h}, c, {0, 1}});
            v.push_back({{q.x + q.w, q.y + q.h}, c, {1, 1}});
            idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        }
        SDL_RenderGeometry(r, t, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderPresent(r);
    }
}

BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.benchmark_name().find("SceneGraph") != std::string::npos) graph = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("BareGeometry") != std::string::npos) bare = r.GetAdjustedRealTime();
        }
    }
    double graph = 0, bare = 0;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    if (rep.bare > 0) std::printf("scene graph / bare frame time: %.3f (target: at most 1.5)\n", rep.graph / rep.bare);
    benchmark::Shutdown();
    return 0;
}
