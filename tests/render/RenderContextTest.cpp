// Batching of the render context on a software renderer of its own.
#include "platform/display/Sprite.h"
#include "platform/render/RenderContext.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cmath>

using namespace platform::display;
using platform::render::RenderContext;

namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t red(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
        return p[0];
    }
};

TEST(RenderContext, TrianglesThatCannotBeProjectedLeaveTheBatchWhole) {
    Target t;
    ASSERT_NE(t.renderer, nullptr);
    SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
    SDL_RenderClear(t.renderer);
    {
        RenderContext ctx(t.renderer, Matrix{}, 1, 1, 50, 50, 100);
        // Turned a quarter about the y axis: x becomes depth, so one of the far corners lies
        // behind the camera, after the first triangle's corners were already projected.
        auto turned = Sprite::create();
        turned->setRotationY(M_PI / 2);
        ctx.push(*turned);
        std::vector<RenderContext::Vertex> tris(6);
        tris[1].y = 10;
        tris[2].x = 500;
        tris[4].y = 10;
        tris[5].x = -500;
        ctx.drawTriangles(tris, nullptr, 1, BlendMode::Normal);
        ctx.pop();
        // A flat red square in the same batch must still be drawn.
        const uint32_t colors[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
        const double alphas[4] = {1, 1, 1, 1};
        ctx.drawQuad(100, 100, nullptr, colors, alphas, 1, BlendMode::Normal);
        ctx.flush();
        EXPECT_EQ(ctx.drawCalls(), 1);
    }
    EXPECT_EQ(t.red(50, 50), 255u);
}

} // namespace
