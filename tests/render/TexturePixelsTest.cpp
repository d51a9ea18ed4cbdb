// With the software renderer a texture's pixels live in the renderer's copy once it is made: they
// read the same as before through every way of reading them, survive the renderer going away,
// and changes made after bringing them back are what is drawn next.
#include "platform/display/Texture.h"
#include "platform/render/RenderContext.h"
#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform::display;
using platform::render::RenderContext;

namespace {

constexpr int kW = 7, kH = 5; // odd sizes: rows of the renderer's copy are wider than the texture's

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Draws `tex` 1:1 over a cleared target, without blending.
    void draw(const Texture& tex) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        RenderContext ctx(renderer, Matrix{}, 1, 1, kW / 2.0, kH / 2.0, 100);
        const uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        const double alphas[4] = {1, 1, 1, 1};
        ctx.drawQuad(kW, kH, &tex, colors, alphas, 1, BlendMode::None);
        ctx.flush();
        SDL_RenderFlush(renderer);
    }
    uint32_t at(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
};

// Every pixel its own opaque colour.
std::vector<uint8_t> distinct(uint8_t blue) {
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(size_t(y) * kW + x) * 4];
            p[0] = uint8_t(30 * x + 1);
            p[1] = uint8_t(40 * y + 2);
            p[2] = blue;
            p[3] = 255;
        }
    return px;
}

uint32_t rgba(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * kW + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST(TexturePixels, ReadTheSameOnceTheyLiveInTheRenderersCopy) {
    Target t;
    ASSERT_NE(t.renderer, nullptr);
    const auto expected = distinct(7);
    auto tex = Texture::fromPixels(kW, kH, expected);
    ASSERT_NE(tex->data()->sdlTexture(t.renderer), nullptr);
    EXPECT_TRUE(tex->data()->onlyOnRenderer());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(tex->pixelAt(x, y), rgba(expected, x, y)) << x << "," << y;
            EXPECT_EQ(tex->data()->pixel(x, y), rgba(expected, x, y)) << x << "," << y;
        }
    EXPECT_TRUE(tex->data()->onlyOnRenderer()) << "one pixel is read without bringing them all back";
    EXPECT_EQ(tex->data()->pixels(), expected);
    EXPECT_FALSE(tex->data()->onlyOnRenderer());
}

TEST(TexturePixels, SurviveTheRendererGoingAway) {
    const auto expected = distinct(9);
    auto tex = Texture::fromPixels(kW, kH, expected);
    {
        Target t;
        ASSERT_NE(tex->data()->sdlTexture(t.renderer), nullptr);
        ASSERT_TRUE(tex->data()->onlyOnRenderer());
        TextureData::releaseAllGpu();
    }
    EXPECT_EQ(tex->data()->pixels(), expected);
    // And a new renderer draws them.
    Target again;
    again.draw(*tex);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) EXPECT_EQ(again.at(x, y), rgba(expected, x, y)) << x << "," << y;
}

TEST(TexturePixels, ChangesAfterBringingThemBackAreDrawn) {
    Target t;
    auto tex = Texture::fromPixels(kW, kH, distinct(11));
    t.draw(*tex);
    ASSERT_TRUE(tex->data()->onlyOnRenderer());
    const auto changed = distinct(200);
    tex->data()->pixels() = changed;
    tex->data()->touch();
    t.draw(*tex);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) EXPECT_EQ(t.at(x, y), rgba(changed, x, y)) << x << "," << y;
    // Something works on these pixels: they stay in memory as well, and still read the same.
    EXPECT_FALSE(tex->data()->onlyOnRenderer());
    EXPECT_EQ(tex->data()->pixels(), changed);
}

} // namespace
