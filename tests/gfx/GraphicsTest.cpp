/*
 * Checks vector drawing at two levels: the bounds worked out from the recorded commands, and the
 * pixels those commands give as a texture. A table of cases compares bounds() alone, while the
 * later tests read pixels packed with red in the top byte and alpha in the lowest. toTexture()
 * crops to the bounds, so its pixel 0, 0 is their corner; drawToTexture() takes a size and keeps
 * the drawing's own coordinates. The last test goes through a Shape, which adds a transform and
 * keeps its texture until the drawing changes.
 */
#include "GfxFixture.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include <cmath>
#include <functional>

using namespace platform::display;
using gfxtest::split;

namespace {

// The name becomes the suffix of the generated test, so it must be unique and hold only letters,
// digits and underscores.
struct BoundsCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    Rectangle expected;
};

class GraphicsBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(GraphicsBounds, CoverThePathsAndTheOuterHalfOfTheLine) {
    Graphics g;
    GetParam().draw(g);
    Rectangle b = g.bounds();
    Rectangle e = GetParam().expected;
    // A small tolerance, since M_PI / 2 is itself rounded and an arc ending there need not land
    // exactly on its axis.
    EXPECT_NEAR(b.x, e.x, 1e-6);
    EXPECT_NEAR(b.y, e.y, 1e-6);
    EXPECT_NEAR(b.width, e.width, 1e-6);
    EXPECT_NEAR(b.height, e.height, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsBounds,
    ::testing::Values(
        BoundsCase{"filledRectWithBorder3",
                   [](Graphics& g) {
                       // Half of the 3-wide line lies outside the path: the corner moves to -1.5
                       // and the size grows to 50 + 2 * 1.5 = 53.
                       g.lineStyle(3, 0xFF0000);
                       g.beginFill(0xFFFFFF);
                       g.drawRect(0, 0, 50, 50);
                       g.endFill();
                   },
                   {-1.5, -1.5, 53, 53}},
        BoundsCase{"pathWithoutLineOrFill",
                   [](Graphics& g) {
                       g.moveTo(0, 0);
                       g.lineTo(60, 0);
                       g.lineTo(60, 30);
                       g.lineTo(0, 30);
                       g.lineTo(0, 0);
                   },
                   {0, 0, 60, 30}},
        BoundsCase{"ringOfThickLine",
                   [](Graphics& g) {
                       // The circle spans 0 to 120 and half of the line is 20, so the box runs
                       // from -20 to 140.
                       g.lineStyle(40, 0xFFFFFF);
                       g.drawCircle(60, 60, 60);
                   },
                   {-20, -20, 160, 160}},
        BoundsCase{"roundRect", [](Graphics& g) { g.beginFill(0); g.drawRoundRect(5, 5, 100, 40, 40); },
                   {5, 5, 100, 40}},
        BoundsCase{"ellipseBox", [](Graphics& g) { g.beginFill(0); g.drawEllipse(10, 20, 30, 40); },
                   {10, 20, 30, 40}},
        BoundsCase{"moveToAloneDoesNotCount",
                   [](Graphics& g) {
                       g.moveTo(500, 500);
                       g.beginFill(0);
                       g.drawRect(0, 0, 10, 10);
                   },
                   {0, 0, 10, 10}},
        BoundsCase{"pieSliceQuarter", [](Graphics& g) { g.beginFill(0); g.drawPieSlice(0, 0, 10, 0, M_PI / 2); },
                   {0, 0, 10, 10}},
        BoundsCase{"nothing", [](Graphics&) {}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Graphics, FilledRectangleHasExactColourInsideAndIsTransparentOutside) {
    Graphics g;
    g.beginFill(0x336699, 1);
    g.drawRect(2, 2, 6, 6);
    g.endFill();
    auto t = g.drawToTexture(10, 10);
    ASSERT_TRUE(t);
    // The fill colour moves up one byte to make room for the alpha. The square covers pixels 2 to
    // 7 on both axes.
    EXPECT_EQ(t->pixelAt(5, 5), 0x336699FFu);
    EXPECT_EQ(t->pixelAt(0, 0), 0u);
    EXPECT_EQ(t->pixelAt(9, 9), 0u);
}

TEST(Graphics, SemiTransparentFillIsStoredWithStraightAlpha) {
    Graphics g;
    g.beginFill(0xCC6633, 0.5);
    g.drawRect(0, 0, 4, 4);
    // The fill is still open here; toTexture() has to paint it without an endFill().
    auto t = g.toTexture();
    ASSERT_TRUE(t);
    auto p = split(t->pixelAt(1, 1));
    EXPECT_NEAR(p.a, 128, 1);
    // Premultiplied values would be about half of these.
    EXPECT_NEAR(p.r, 0xCC, 2);
    EXPECT_NEAR(p.g, 0x66, 2);
    EXPECT_NEAR(p.b, 0x33, 2);
}

TEST(Graphics, CircleEdgesAreAntiAliased) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawCircle(20, 20, 15);
    auto t = g.drawToTexture(40, 40);
    int partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            int a = split(t->pixelAt(x, y)).a;
            if (a > 0 && a < 255) ++partial;
        }
    // The circumference is about 2 * pi * 15 = 94 pixels, so a smooth edge passes 20 easily, while
    // a hard one would leave no partial pixel.
    EXPECT_GT(partial, 20);
    EXPECT_EQ(split(t->pixelAt(20, 20)).a, 255);
    EXPECT_EQ(split(t->pixelAt(1, 1)).a, 0);
}

TEST(Graphics, TextureIsCroppedToTheBoundsIncludingTheLine) {
    Graphics g;
    g.lineStyle(3, 0xFF0000);
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 50, 50);
    g.endFill();
    auto t = g.toTexture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 53);
    EXPECT_EQ(t->height(), 53);
    // The middle of the left border (the path's left edge sits 1.5 pixels in).
    auto border = split(t->pixelAt(1, 26));
    EXPECT_EQ(border.r, 255);
    EXPECT_EQ(border.a, 255);
    // Texture pixel 26 starts at 24.5 in the drawing, in the middle of the fill and clear of the
    // line.
    EXPECT_EQ(t->pixelAt(26, 26), 0x00FF00FFu);
}

TEST(Graphics, UnlinedUnfilledPathGivesAFullyTransparentTextureOfItsSize) {
    Graphics g;
    g.moveTo(0, 0);
    g.lineTo(900, 0);
    g.lineTo(900, 150);
    g.lineTo(0, 150);
    g.lineTo(0, 0);
    // The path paints nothing but has an extent, so the result is a blank texture and not null.
    auto t = g.toTexture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 900);
    EXPECT_EQ(t->height(), 150);
    for (uint8_t v : t->data()->pixels()) ASSERT_EQ(v, 0);
}

TEST(Graphics, EvenOddFillLeavesAHole) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 30, 30);
    // The point 15, 15 lies inside both outlines, an even count, and stays empty; 5, 5 lies inside
    // one and is painted.
    g.drawRect(10, 10, 10, 10);
    g.endFill();
    auto t = g.drawToTexture(30, 30);
    EXPECT_EQ(split(t->pixelAt(5, 5)).a, 255);
    EXPECT_EQ(split(t->pixelAt(15, 15)).a, 0);
}

TEST(Graphics, PieSliceCoversOnlyItsAngle) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    // From straight right clockwise to straight down: the bottom-right quarter on screen.
    g.drawPieSlice(20, 20, 18, 0, M_PI / 2);
    auto t = g.drawToTexture(40, 40);
    // All four points are about 11 from the centre, well within the radius of 18, so the angle
    // alone decides which is painted.
    EXPECT_EQ(split(t->pixelAt(28, 28)).a, 255);
    EXPECT_EQ(split(t->pixelAt(12, 12)).a, 0);
    EXPECT_EQ(split(t->pixelAt(12, 28)).a, 0);
    EXPECT_EQ(split(t->pixelAt(28, 12)).a, 0);
}

TEST(Graphics, DrawToTextureAppliesTheMatrix) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 5, 5);
    Matrix m;
    // Points are scaled before they are shifted: x = 5 goes to 2 * 5 + 10 = 20. Shifting first
    // would give 30.
    m.a = m.d = 2;
    m.tx = 10;
    auto t = g.drawToTexture(30, 30, m);
    EXPECT_EQ(split(t->pixelAt(15, 5)).a, 255);  // inside (10..20, 0..10)
    EXPECT_EQ(split(t->pixelAt(5, 5)).a, 0);
    EXPECT_EQ(split(t->pixelAt(15, 15)).a, 0);
}

TEST(Graphics, CurvesAndClearing) {
    Graphics g;
    g.lineStyle(2, 0x000000);
    g.moveTo(0, 0);
    // The middle of this quadratic curve is half as deep as its control point, 0.5 * 100 = 50.
    // Bounds taken from the control point itself would be about 100 high.
    g.curveTo(50, 100, 100, 0);
    Rectangle b = g.bounds();
    EXPECT_GT(b.height, 40);   // the curve bulges towards its control point
    EXPECT_LT(b.height, 60);
    uint64_t v = g.version();
    g.clear();
    EXPECT_NE(g.version(), v);
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(g.toTexture(), nullptr);
}

TEST(Graphics, BadNumbersDrawNothingHarmful) {
    Graphics g;
    g.lineStyle(NAN, 0);
    g.beginFill(0, NAN);
    g.drawRect(NAN, 0, INFINITY, 10);
    g.drawCircle(0, 0, -5);
    g.drawRoundRect(0, 0, 10, 10, 0);
    (void)g.bounds();
    auto t = g.toTexture();
    // Null is as acceptable here as a texture of limited size; the infinite width must not turn
    // into a huge one.
    if (t) {
        EXPECT_LE(t->width(), 8192);
    }
    EXPECT_EQ(g.drawToTexture(-3, 5)->width(), 0);
}

TEST(Shape, BoundsFollowTheDrawingAndTheTransform) {
    auto parent = Sprite::create();
    auto s = Shape::create();
    parent->addChild(s);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(10, 10, 20, 30);
    s->setPosition(100, 50);
    s->setScale(2);
    Rectangle b = s->getBounds(parent.get());
    // Scale, then position: x is 100 + 2 * 10 and y is 50 + 2 * 10, while 20 by 30 doubles to 40
    // by 60.
    EXPECT_DOUBLE_EQ(b.x, 120);
    EXPECT_DOUBLE_EQ(b.y, 70);
    EXPECT_DOUBLE_EQ(b.width, 40);
    EXPECT_DOUBLE_EQ(b.height, 60);
    // The texture is in the shape's own units: the scale of 2 does not enter, and the width is 20
    // plus a margin on both sides.
    auto t = s->texture();
    ASSERT_TRUE(t);
    // The drawing and a transparent pixel around it.
    EXPECT_EQ(t->width(), 22);
    EXPECT_DOUBLE_EQ(s->textureArea().x, 9);
    EXPECT_EQ(t->pixelAt(0, 5), 0u);
    EXPECT_EQ(t->pixelAt(1, 5), 0xFF0000FFu);
    // Asking again for an unchanged drawing reuses the texture; a further drawing command costs
    // one redraw.
    EXPECT_EQ(s->redrawCount(), 1);
    (void)s->texture();
    EXPECT_EQ(s->redrawCount(), 1);
    s->graphics().drawRect(0, 0, 1, 1);
    (void)s->texture();
    EXPECT_EQ(s->redrawCount(), 2);
}

} // namespace
