// A texture of one colour drawn through the software renderer gives the pixels it gives as a
// texture (the same triangles, textured): drawn as a plain fill where that blends the same
// (opaque, invisible or replacing; tinted, at fractions of a pixel, cut into pieces when big),
// and as a texture where a fill would blend with other rounding (partly transparent).
#include "platform/display/Texture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderContext.h"
#include "PatternTarget.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>

using namespace platform::display;
using platform::render::DrawList;
using platform::render::RenderContext;

namespace {

constexpr int kW = 700, kH = 400;

using Target = testsupport::PatternTarget;

struct Case {
    const char* name;
    uint32_t texel; // RGBA of every texel of the region
    uint32_t tint;  // 0xRRGGBB
    double alpha;
    double x, y, w, h; // where the quad lands, in pixels
    int texW, texH;    // the region's size in texels
    BlendMode blend;
    bool fill; // drawn as a plain fill
};

// An atlas whose region at (3, 2) is of one colour, the texels around it differing.
std::shared_ptr<Texture> region(uint32_t texel, int w, int h) {
    const int aw = w + 6, ah = h + 5;
    std::vector<uint8_t> px(size_t(aw) * ah * 4);
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x) {
            const bool in = x >= 3 && y >= 2 && x < 3 + w && y < 2 + h;
            uint8_t* p = &px[(size_t(y) * aw + x) * 4];
            const uint32_t v = in ? texel : 0x10203040u + uint32_t(x * 11 + y);
            p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
        }
    return Texture::fromTexture(Texture::fromPixels(aw, ah, std::move(px)), {3, 2, double(w), double(h)});
}

// The quad as the renderer draws it textured: a grid of nx x ny pieces of the texture's region.
void drawTextured(SDL_Renderer* r, const Texture& tex, const Case& c, int nx, int ny) {
    auto& data = tex.data();
    SDL_Texture* st = data->sdlTexture(r);
    const Rectangle& rg = tex.region();
    const double u0 = rg.x / data->width(), v0 = rg.y / data->height();
    const double u1 = (rg.x + rg.width) / data->width(), v1 = (rg.y + rg.height) / data->height();
    const SDL_Color col{Uint8(c.tint >> 16), Uint8(c.tint >> 8), Uint8(c.tint), Uint8(c.alpha * 255 + 0.5)};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double fx = double(i) / nx, fy = double(j) / ny;
            v.push_back({{float(c.x + c.w * fx), float(c.y + c.h * fy)}, col,
                         {float(u0 + (u1 - u0) * fx), float(v0 + (v1 - v0) * fy)}});
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
            idx.insert(idx.end(), {a, b, d, b, e, d});
        }
    SDL_SetTextureBlendMode(st, c.blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, st, v.data(), int(v.size()), idx.data(), int(idx.size()));
    SDL_RenderFlush(r);
}

class FlatPanel : public ::testing::TestWithParam<Case> {};

TEST_P(FlatPanel, GivesThePixelsOfTheTexture) {
    const Case& c = GetParam();
    auto tex = region(c.texel, c.texW, c.texH);
    // Cut as textures are cut: by texels, into pieces of at most 256.
    const int nx = (c.texW + 255) / 256, ny = (c.texH + 255) / 256;
    Target textured(kW, kH);
    drawTextured(textured.renderer, *tex, c, nx, ny);

    Target flat(kW, kH);
    DrawList list;
    {
        Matrix m;
        m.tx = c.x;
        m.ty = c.y;
        RenderContext ctx(flat.renderer, m, 1, 1, kW / 2.0, kH / 2.0, 1000);
        ctx.recordInto(&list);
        const uint32_t colors[4] = {c.tint, c.tint, c.tint, c.tint};
        const double alphas[4] = {1, 1, 1, 1};
        ctx.drawQuad(c.w, c.h, tex.get(), colors, alphas, c.alpha, c.blend);
        ctx.flush();
    }
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture == nullptr, c.fill) << "drawn as a fill";
    list.replay(flat.renderer, false);
    SDL_RenderFlush(flat.renderer);

    const size_t differing = textured.differingFrom(flat);
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    RenderContext, FlatPanel,
    ::testing::Values(
        Case{"Opaque", 0x3366CCFF, 0xFFFFFF, 1, 10, 20, 120, 40, 120, 40, BlendMode::Normal, true},
        Case{"Tinted", 0xF0E0D0FF, 0x80C040, 1, 10.5, 20.25, 120, 40, 120, 40, BlendMode::Normal, true},
        Case{"Invisible", 0x00000000, 0xFFFFFF, 1, 5, 5, 50, 50, 50, 50, BlendMode::Normal, true},
        Case{"Replacing", 0x80604020, 0xC0C0C0, 0.8, 11.2, 13.7, 70, 30, 70, 30, BlendMode::None, true},
        Case{"BigInPieces", 0xAA5500FF, 0xFFFFFF, 1, 20.4, 30.6, 600, 320, 600, 320, BlendMode::Normal, true},
        Case{"BigScaled", 0x44AA22FF, 0xF0F0F0, 1, 2.5, 1.5, 660.3, 390.2, 300, 280, BlendMode::Normal, true},
        Case{"HalfTransparent", 0x3366CC80, 0xFFFFFF, 0.6, 3.75, 7.5, 200, 90, 100, 30, BlendMode::Normal, false},
        Case{"TintedAndFaded", 0xFFFFFFFF, 0x102030, 0.35, 0.3, 0.6, 64.4, 33.3, 8, 8, BlendMode::Normal, false},
        Case{"TransparentInPieces", 0xAA5500FF, 0xFFFFFF, 0.9, 20.4, 30.6, 600, 320, 600, 320, BlendMode::Normal,
             false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
