// Big pictures drawn through the software renderer land where their texels say: a full page
// texture shown 1:1 and a half-size one shown at double size, on a 1080x1920 target.
#include "platform/display/Texture.h"
#include "platform/render/RenderContext.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace platform::display;
using platform::render::RenderContext;

namespace {

// These are the target's size in pixels and also its size in stage units wherever the stage scale
// is 1, so a full-page picture covers the target exactly.
constexpr int kScreenW = 1080, kScreenH = 1920;

// The surface is declared before the renderer because members are initialised in that order and
// the renderer draws into the surface; the destructor takes them down the other way round.
struct Page {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Page() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Rows are stepped by the surface's pitch, which is in bytes and may be larger than four times
    // the width. On a little-endian machine this format stores red, green, blue and alpha in that
    // byte order, so p[0] is red.
    const uint8_t* at(int x, int y) const {
        return static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
    }
};

// Red climbs from left to right and green from top to bottom, so every pixel tells where in the
// texture it was taken from.
std::shared_ptr<Texture> gradient(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // Dividing by w - 1 makes the last column exactly 255 at either texture size, so both
            // sizes show nearly the same picture: column 270 of 540 and column 540 of 1080 both
            // give 127. The width and height must be at least 2.
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = 0;
            p[3] = 255;
        }
    return Texture::fromPixels(w, h, std::move(px));
}

struct Case {
    const char* name;
    int textureW, textureH;
    double stageScale; // stage units to screen pixels
    bool asTriangles;  // two triangles of their own rather than a quad
};

// Positions are in stage units and run to the texture's own size, while u and v run from 0 to 1.
// Both branches describe the same rectangle, so the same expected pixels hold for either.
void drawPicture(RenderContext& ctx, const Texture& tex, bool asTriangles) {
    const double w = tex.width(), h = tex.height();
    if (!asTriangles) {
        const uint32_t colors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        const double alphas[4] = {1, 1, 1, 1};
        ctx.drawQuad(w, h, &tex, colors, alphas, 1, BlendMode::Normal);
        return;
    }
    auto corner = [&](double fx, double fy) {
        RenderContext::Vertex v;
        v.x = w * fx;
        v.y = h * fy;
        v.u = fx;
        v.v = fy;
        v.color = 0xFFFFFF;
        return v;
    };
    ctx.drawTriangles({corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 0), corner(1, 1), corner(0, 1)}, &tex, 1,
                      BlendMode::Normal);
}

class LargeTexture : public ::testing::TestWithParam<Case> {};

TEST_P(LargeTexture, EveryPixelShowsTheTexelUnderIt) {
    const Case& c = GetParam();
    Page page;
    ASSERT_NE(page.renderer, nullptr);
    // The blue background marks what was not drawn: the gradient has no blue, so an uncovered
    // pixel fails on its third byte.
    SDL_SetRenderDrawColor(page.renderer, 0, 0, 255, 255);
    SDL_RenderClear(page.renderer);
    auto tex = gradient(c.textureW, c.textureH);
    {
        // No flush is called, so the test counts on the drawing having reached the surface once
        // the context goes out of scope, before the pixels are read.
        RenderContext ctx(page.renderer, Matrix{}, c.stageScale, c.stageScale, kScreenW / 2.0, kScreenH / 2.0, 1000);
        drawPicture(ctx, *tex, c.asTriangles);
    }
    int wrong = 0;
    // A sparse grid of 38 by 52 samples keeps the test quick, and starting two pixels in leaves
    // the outermost edge out of the comparison.
    for (int y = 2; y < kScreenH - 2; y += 37)
        for (int x = 2; x < kScreenW - 2; x += 29) {
            const uint8_t* p = page.at(x, y);
            int wantR = x * 255 / (kScreenW - 1), wantG = y * 255 / (kScreenH - 1);
            // Four levels of tolerance absorb rounding and filtering. Red changes by one level
            // about every 4.2 pixels and green every 7.5, so a shift of some 20 columns or 35 rows
            // still fails.
            bool ok = std::abs(p[0] - wantR) <= 4 && std::abs(p[1] - wantG) <= 4 && p[2] == 0;
            // Every wrong sample is counted, but just the first five are described, so a badly
            // drawn picture does not flood the log.
            if (!ok && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << " instead of " << wantR << "," << wantG << ",0";
        }
    EXPECT_EQ(wrong, 0);
    // This runs while the page's renderer still exists; the page is destroyed when the test
    // returns.
    TextureData::releaseAllGpu();
}

INSTANTIATE_TEST_SUITE_P(RenderContext, LargeTexture,
                         ::testing::Values(Case{"FullPage", kScreenW, kScreenH, 1.0, false},
                                           Case{"HalfPageAtDoubleSize", kScreenW / 2, kScreenH / 2, 2.0, false},
                                           Case{"FullPageTriangles", kScreenW, kScreenH, 1.0, true},
                                           Case{"HalfPageTrianglesAtDoubleSize", kScreenW / 2, kScreenH / 2, 2.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderContext, AFullPageShapeFillsThePage) {
    Page page;
    ASSERT_NE(page.renderer, nullptr);
    SDL_SetRenderDrawColor(page.renderer, 0, 0, 255, 255);
    SDL_RenderClear(page.renderer);
    {
        RenderContext ctx(page.renderer, Matrix{}, 1, 1, kScreenW / 2.0, kScreenH / 2.0, 1000);
        auto corner = [](double x, double y) {
            RenderContext::Vertex v;
            v.x = x;
            v.y = y;
            v.color = 0xFF0000;
            return v;
        };
        // The two triangles meet on the diagonal from the top right to the bottom left corner.
        ctx.drawTriangles({corner(0, 0), corner(kScreenW, 0), corner(0, kScreenH), corner(kScreenW, 0),
                           corner(kScreenW, kScreenH), corner(0, kScreenH)},
                          nullptr, 1, BlendMode::Normal);
    }
    // The four extreme pixels show that the shape reaches each edge, and (540, 960) lies on the
    // diagonal shared by the triangles, where a gap would let the blue background through.
    for (auto [x, y] : {std::pair{0, 0}, {kScreenW - 1, 0}, {540, 960}, {0, kScreenH - 1}, {kScreenW - 1, kScreenH - 1}}) {
        const uint8_t* p = page.at(x, y);
        EXPECT_EQ(p[0], 255) << x << "," << y;
        EXPECT_EQ(p[2], 0) << x << "," << y;
    }
}

} // namespace
