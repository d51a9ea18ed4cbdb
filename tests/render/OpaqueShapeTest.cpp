// Untextured shapes drawn through the software renderer give the pixels their triangles give with
// blending: an opaque shape (one colour or shaded, big enough to be cut into pieces, clipped or
// not) is drawn straight in, without blending, and a shape with any corner less than opaque is
// still blended.
#include "platform/render/DrawList.h"
#include "platform/render/RenderContext.h"
#include "PatternTarget.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::display;
using platform::render::DrawList;
using platform::render::RenderContext;

namespace {

constexpr int kW = 1080, kH = 1400;
constexpr double kPi = 3.14159265358979323846;

using Target = testsupport::PatternTarget;

struct Case {
    const char* name;
    std::vector<RenderContext::Vertex> (*shape)();
    bool clipped;
    SDL_BlendMode drawnWith;
};

RenderContext::Vertex corner(double x, double y, uint32_t color, double alpha = 1) {
    RenderContext::Vertex v;
    v.x = x;
    v.y = y;
    v.color = color;
    v.alpha = alpha;
    return v;
}

// A disc as a fan of thin triangles from its centre, wider than the target.
std::vector<RenderContext::Vertex> disc(uint32_t color, double alpha) {
    std::vector<RenderContext::Vertex> out;
    const double cx = 540.3, cy = 1500.6, r = 1200;
    const int n = 180;
    for (int i = 0; i < n; ++i) {
        const double a0 = kPi * i / n, a1 = kPi * (i + 1) / n;
        out.push_back(corner(cx, cy, color, alpha));
        out.push_back(corner(cx + r * std::cos(a0), cy - r * std::sin(a0), color, alpha));
        out.push_back(corner(cx + r * std::cos(a1), cy - r * std::sin(a1), color, alpha));
    }
    return out;
}

std::vector<RenderContext::Vertex> opaqueDisc() { return disc(0x049FD9, 1); }
std::vector<RenderContext::Vertex> fadedDisc() { return disc(0x049FD9, 0.75); }

// A shaded quad, a colour at each corner, over most of the target.
std::vector<RenderContext::Vertex> shaded(double alphaAtOneCorner) {
    const auto a = corner(20.5, 30.25, 0xFF0000), b = corner(1050.75, 40.5, 0x00FF00),
               c = corner(10.25, 1380.5, 0x0000FF), d = corner(1070.5, 1390.75, 0xFFFFFF, alphaAtOneCorner);
    return {a, b, c, b, d, c};
}

std::vector<RenderContext::Vertex> opaqueShaded() { return shaded(1); }
std::vector<RenderContext::Vertex> shadedFadingAtOneCorner() { return shaded(0.5); }

class OpaqueShape : public ::testing::TestWithParam<Case> {};

TEST_P(OpaqueShape, GivesThePixelsOfItsTrianglesBlended) {
    const Case& c = GetParam();
    const SDL_Rect clip{130, 170, 610, 900};
    // What the renderer is asked to draw, recorded: the triangles, cut into pieces where big.
    Target drawn(kW, kH);
    DrawList list;
    {
        RenderContext ctx(drawn.renderer, Matrix{}, 1, 1, kW / 2.0, kH / 2.0, 1000);
        ctx.recordInto(&list);
        if (c.clipped) ctx.pushClip({double(clip.x), double(clip.y), double(clip.w), double(clip.h)});
        ctx.drawTriangles(c.shape(), nullptr, 1, BlendMode::Normal);
        if (c.clipped) ctx.popClip();
        ctx.flush();
    }
    ASSERT_EQ(list.batches().size(), 1u);
    const DrawList::Batch& batch = list.batches()[0];
    EXPECT_EQ(batch.blend, c.drawnWith);
    list.replay(drawn.renderer, false);
    SDL_RenderFlush(drawn.renderer);

    // The same triangles, blended, as the renderer draws them when asked to blend.
    Target blended(kW, kH);
    SDL_RenderSetClipRect(blended.renderer, c.clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(blended.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(blended.renderer, nullptr, batch.vertices.data(), int(batch.vertices.size()),
                       batch.indices.data(), int(batch.indices.size()));
    SDL_RenderFlush(blended.renderer);

    EXPECT_EQ(drawn.differingFrom(blended), 0u);
}

INSTANTIATE_TEST_SUITE_P(RenderContext, OpaqueShape,
                         ::testing::Values(Case{"OpaqueDisc", opaqueDisc, false, SDL_BLENDMODE_NONE},
                                           Case{"OpaqueDiscClipped", opaqueDisc, true, SDL_BLENDMODE_NONE},
                                           Case{"OpaqueShaded", opaqueShaded, false, SDL_BLENDMODE_NONE},
                                           Case{"OpaqueShadedClipped", opaqueShaded, true, SDL_BLENDMODE_NONE},
                                           Case{"FadedDisc", fadedDisc, false, SDL_BLENDMODE_BLEND},
                                           Case{"ShadedFadingAtOneCorner", shadedFadingAtOneCorner, false,
                                                SDL_BLENDMODE_BLEND}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
