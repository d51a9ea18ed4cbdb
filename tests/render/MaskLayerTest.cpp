// A container under a polygon mask is drawn into a layer, which is kept until what the container
// draws changes.
#include "platform/core/Reset.h"
#include "platform/display/Canvas.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/MaskRenderer.h"
#include "platform/render/Window.h"
#include <functional>
#include <gtest/gtest.h>

using namespace platform::display;
using platform::render::MaskRenderer;
using platform::render::Window;

namespace {

// The box sits at (20, 20) with red over x 20 to 70 and blue over 70 to 120. The mask is a right
// triangle in the box's own units, so it keeps the points whose local x + y is below 100.
struct MaskLayer : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        ASSERT_TRUE(Window::get().open(200, 200, true));
        box->addChild(red);
        box->addChild(blue);
        blue->setPosition(50, 0);
        box->setPosition(20, 20);
        stage->addChild(box);
        mask->drawPolygon({{0, 0}, {100, 0}, {0, 100}});
        box->setMask(mask);
    }
    void TearDown() override { platform::core::Reset::all(); }
    // The shift drops the lowest byte, leaving a value that compares directly with a 0xRRGGBB
    // colour.
    uint32_t at(int x, int y) { return Window::get().pixel(x, y) >> 8; }
    StagePtr stage = Stage::create(200, 200, 0x000000);
    SpritePtr box = Sprite::create();
    std::shared_ptr<Quad> red = Quad::create(50, 100, 0xFF0000), blue = Quad::create(50, 100, 0x0000FF);
    CanvasPtr mask = Canvas::create();
};

TEST_F(MaskLayer, KeptWhileTheContainerDrawsTheSameAndRedrawnWhenItChanges) {
    Window::get().render(*stage);
    // Pixel (30, 30) is local (10, 10) on red, (80, 30) is local (60, 10) on blue, and (100, 100)
    // is local (80, 80), whose sum of 160 puts it outside the mask.
    EXPECT_EQ(MaskRenderer::layerDraws(), 1u);
    EXPECT_EQ(at(30, 30), 0xFF0000u);
    EXPECT_EQ(at(80, 30), 0x0000FFu);
    EXPECT_EQ(at(100, 100), 0x000000u) << "outside the triangle";
    for (int i = 0; i < 3; ++i) Window::get().render(*stage);
    EXPECT_EQ(MaskRenderer::layerDraws(), 1u) << "nothing changed: the layer is reused";
    EXPECT_EQ(at(30, 30), 0xFF0000u);

    struct Change {
        const char* what;
        std::function<void()> apply;
        uint32_t x, y, colour;
    };
    // The changes add up, so their order matters: the third expects the green set by the first,
    // and the last one's pixel relies on the box already being at x 30.
    const Change changes[] = {
        {"a child's colour", [&] { red->setColor(0x00FF00); }, 30, 30, 0x00FF00},
        {"a child's place", [&] { blue->setX(40); }, 65, 30, 0x0000FF},
        {"the container's place", [&] { box->setX(30); }, 35, 30, 0x00FF00},
        {"a new child", [&] { box->addChild(Quad::create(10, 10, 0xFFFFFF)); }, 35, 25, 0xFFFFFF},
    };
    // Starts at the one draw made by the first render; each change must then add exactly one, and
    // a second render without changes none.
    size_t draws = 1;
    for (const Change& c : changes) {
        c.apply();
        Window::get().render(*stage);
        EXPECT_EQ(MaskRenderer::layerDraws(), ++draws) << c.what;
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.what;
        Window::get().render(*stage);
        EXPECT_EQ(MaskRenderer::layerDraws(), draws) << c.what << ", then still";
    }
    // A changed mask over the same area reuses the container's picture and cuts it anew.
    mask->clear();
    // The new triangle keeps the points whose local x exceeds y. With the box now at (30, 20),
    // (115, 25) is local (85, 5) and stays blue, while (35, 100) is local (5, 80), which the old
    // mask showed and this one cuts away.
    mask->drawPolygon({{100, 0}, {100, 100}, {0, 0}});
    Window::get().render(*stage);
    EXPECT_EQ(at(115, 25), 0x0000FFu);
    EXPECT_EQ(at(35, 100), 0x000000u);
}

} // namespace
