// Masks of polygons and rectangles, canvases and render textures, drawn on the headless renderer.
#include "platform/core/Reset.h"
#include "platform/display/Canvas.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/MaskRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Window.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace platform::display;
using platform::render::MaskRenderer;
using platform::render::RenderTexture;
using platform::render::Window;

namespace {

double area(const std::vector<Point>& tris) {
    double a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Point &p = tris[i], &q = tris[i + 1], &r = tris[i + 2];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    }
    return a;
}

struct PolygonCase {
    const char* name;
    std::vector<Point> points;
    double area;
};

class Triangulation : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Triangulation, CoversThePolygonOnce) {
    std::vector<Point> out;
    Canvas::triangulate(GetParam().points, out);
    EXPECT_EQ(out.size() % 3, 0u);
    EXPECT_NEAR(area(out), GetParam().area, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Triangulation,
    ::testing::Values(
        PolygonCase{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        PolygonCase{"squareCounterClockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100},
        // Concave: a fan from the first corner would cover the notch.
        PolygonCase{"lShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300},
        PolygonCase{"notchFirst", {{10, 10}, {20, 10}, {20, 20}, {0, 20}, {0, 0}, {10, 0}}, 300},
        // A ring of points starting and ending at the same place, around a centre that is itself
        // a corner (a full pie).
        PolygonCase{"closedPieWithRepeatedPoint",
                    {{5, 5}, {5, 10}, {0, 5}, {5, 0}, {10, 5}, {5, 10}}, 50},
        PolygonCase{"threeQuarterPie", {{5, 5}, {5, 10}, {0, 5}, {5, 0}, {10, 5}}, 37.5},
        PolygonCase{"collinearRun", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        PolygonCase{"twoPoints", {{0, 0}, {10, 0}}, 0},
        PolygonCase{"flat", {{0, 0}, {5, 0}, {10, 0}}, 0},
        PolygonCase{"notFinite", {{0, 0}, {NAN, 0}, {10, 0}}, 0},
        PolygonCase{"empty", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, CircleIsFineAndBoundsFollowTheTriangles) {
    auto c = Canvas::create();
    EXPECT_EQ(c->getBounds(c.get()).width, 0);
    c->beginFill(0xFF0000, 0.5);
    c->drawCircle(50, 50, 40);
    EXPECT_NEAR(area(c->triangles()), M_PI * 40 * 40, M_PI * 40 * 40 * 0.01);
    Rectangle b = c->getBounds(c.get());
    EXPECT_NEAR(b.x, 10, 0.1);
    EXPECT_NEAR(b.width, 80, 0.1);
    ASSERT_FALSE(c->fills().empty());
    EXPECT_EQ(c->fills()[0].color, 0xFF0000u);
    EXPECT_EQ(c->hitTest({50, 50}), c.get());
    EXPECT_EQ(c->hitTest({12, 12}), nullptr);
    c->clear();
    EXPECT_TRUE(c->triangles().empty());
}

TEST(MaskGeometry, ClipToRectKeepsTheInnerPart) {
    auto p = MaskRenderer::clipToRect({{-10, 0}, {10, 0}, {10, 10}}, {0, 0, 100, 100});
    std::vector<Point> tris;
    for (size_t i = 1; i + 1 < p.size(); ++i) tris.insert(tris.end(), {p[0], p[i], p[i + 1]});
    // Under the line from (-10, 0) to (10, 10), right of x = 0: 10 wide, 5 to 10 high.
    EXPECT_NEAR(area(tris), 75, 1e-9);
    EXPECT_TRUE(MaskRenderer::clipToRect({{-10, 0}, {-5, 0}, {-5, 5}}, {0, 0, 10, 10}).empty());
}

// Headless drawing at one pixel per stage unit.
class MaskDraw : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        ASSERT_TRUE(Window::get().open(200, 200, true));
        stage = Stage::create(200, 200, 0x000000);
    }
    void TearDown() override { platform::core::Reset::all(); }
    uint32_t at(int x, int y) { return Window::get().pixel(x, y) >> 8; }
    // The lower-left half of the square (0, 0, 100, 100): the corners (0,0), (0,100), (100,100).
    static CanvasPtr lowerLeft() {
        auto c = Canvas::create();
        c->drawPolygon({{0, 0}, {100, 100}, {0, 100}});
        return c;
    }
    StagePtr stage;
};

TEST_F(MaskDraw, ImageShowsOnlyUnderThePolygon) {
    auto img = Image::create(Texture::solid(50, 50, 0xFF0000));
    img->setScale(2);
    img->setPosition(20, 20);
    stage->addChild(img);
    auto mask = lowerLeft();
    mask->setPosition(20, 20);
    stage->addChild(mask);
    img->setMask(mask);
    // The mask lies on the display list; it is drawn too (a canvas is visible), so hide it.
    mask->setVisible(false);
    Window::get().render(*stage);
    EXPECT_EQ(at(30, 100), 0xFF0000u); // inside the triangle
    EXPECT_EQ(at(100, 30), 0x000000u); // other half
    EXPECT_EQ(at(10, 10), 0x000000u);  // outside the image
}

TEST_F(MaskDraw, ParentlessMaskLiesInTheObjectsSpace) {
    auto img = Image::create(Texture::solid(100, 100, 0x00FF00));
    img->setPosition(50, 50);
    stage->addChild(img);
    img->setMask(lowerLeft());
    Window::get().render(*stage);
    EXPECT_EQ(at(60, 140), 0x00FF00u);
    EXPECT_EQ(at(140, 60), 0x000000u);
}

TEST_F(MaskDraw, SubTextureKeepsItsRegionAndTint) {
    // Left half red, right half blue; the image shows the blue half only, tinted green-less.
    std::vector<uint8_t> px(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[size_t(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[2] = x < 10 ? 0 : 255;
            p[3] = 255;
        }
    auto sheet = Texture::fromPixels(20, 10, px);
    auto img = Image::create(Texture::fromTexture(sheet, {10, 0, 10, 10}));
    img->setScale(10);
    img->setColor(0x8080FF);
    stage->addChild(img);
    auto mask = Canvas::create();
    mask->drawCircle(50, 50, 50);
    img->setMask(mask);
    mask->setScale(0.1); // a parentless mask is in the image's own (unscaled) space
    Window::get().render(*stage);
    uint32_t c = at(50, 50);
    EXPECT_EQ(c >> 16, 0u);
    EXPECT_NEAR(double(c & 0xFF), 255, 2);
    EXPECT_EQ(at(2, 2), 0x000000u); // corner outside the circle
}

TEST_F(MaskDraw, ContainerIsDrawnThroughTheMaskWithItsTranslucency) {
    auto box = Sprite::create();
    box->addChild(Quad::create(100, 100, 0xFFFFFF));
    auto half = Quad::create(100, 100, 0xFFFFFF);
    half->setAlpha(0.5);
    half->setPosition(100, 0);
    box->addChild(half);
    box->setPosition(0, 50);
    stage->addChild(box);
    auto mask = Canvas::create();
    mask->drawPolygon({{0, 0}, {200, 0}, {200, 50}, {0, 50}});
    box->setMask(mask);
    Window::get().render(*stage);
    EXPECT_EQ(at(50, 60), 0xFFFFFFu);
    EXPECT_EQ(at(50, 120), 0x000000u); // below the mask's strip
    // Half-transparent white over black stays mid-grey through the layer (no darkening).
    uint32_t grey = at(150, 60);
    EXPECT_NEAR(double(grey & 0xFF), 128, 3);
}

TEST_F(MaskDraw, RectangularMaskClipsAndNestedClipsStillApply) {
    auto outer = Sprite::create();
    outer->setClipRect(Rectangle{0, 0, 150, 200});
    stage->addChild(outer);
    auto box = Sprite::create();
    box->addChild(Quad::create(200, 200, 0x0000FF));
    outer->addChild(box);
    auto mask = Quad::create(100, 100);
    mask->setPosition(100, 0);
    box->setMask(mask);
    Window::get().render(*stage);
    EXPECT_EQ(at(120, 50), 0x0000FFu);
    EXPECT_EQ(at(160, 50), 0x000000u); // cut by the outer clip rectangle
    EXPECT_EQ(at(50, 50), 0x000000u);  // outside the mask
    EXPECT_EQ(at(120, 150), 0x000000u);
}

TEST_F(MaskDraw, EmptyMaskShowsNothing) {
    auto img = Image::create(Texture::solid(100, 100, 0xFFFFFF));
    stage->addChild(img);
    img->setMask(Canvas::create());
    Window::get().render(*stage);
    EXPECT_EQ(at(50, 50), 0x000000u);
}

TEST(RenderTextureDraw, HoldsStraightAlphaAndKeepsWhatWasDrawn) {
    platform::core::Reset::all();
    RenderTexture rt(20, 20);
    auto q = Quad::create(10, 20, 0x00FF00);
    q->setAlpha(0.5);
    EXPECT_FALSE(rt.draw(*q)); // no renderer yet
    ASSERT_TRUE(Window::get().open(50, 50, true));
    ASSERT_TRUE(rt.draw(*q));
    uint32_t p = rt.texture()->pixelAt(5, 5);
    EXPECT_EQ(p >> 8, 0x00FF00u);
    EXPECT_NEAR(double(p & 0xFF), 128, 2);
    EXPECT_EQ(rt.texture()->pixelAt(15, 5), 0u);
    // A second draw goes over the first, moved by the matrix.
    auto r = Quad::create(10, 20, 0xFF0000);
    Matrix shift;
    shift.tx = 10;
    ASSERT_TRUE(rt.draw(*r, shift));
    EXPECT_EQ(rt.texture()->pixelAt(15, 5), 0xFF0000FFu);
    EXPECT_NEAR(double(rt.texture()->pixelAt(5, 5) & 0xFF), 128, 2);
    // An image can show it.
    auto stage = Stage::create(50, 50, 0x000000);
    stage->addChild(Image::create(rt.texture()));
    Window::get().render(*stage);
    EXPECT_EQ(Window::get().pixel(15, 5) >> 8, 0xFF0000u);
    rt.clear();
    EXPECT_EQ(rt.texture()->pixelAt(15, 5), 0u);
    platform::core::Reset::all();
}

} // namespace
