/*
 * Builds small display trees and checks their geometry, events and drawn pixels. Objects are
 * placed in a parent's coordinates, and bounds, hit tests and point conversions combine the
 * transforms up the tree. Touches enter at the root given to the touch processor and travel from
 * the hit object upwards. The drawing tests open the shared window first, render a stage into it
 * and read single pixels back. Tests that use shared state reset it before they start.
 */
#include "platform/core/Reset.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::display;

TEST(Display, BoundsHitTestsAndConversions) {
    auto stage = Stage::create(100, 100);
    auto box = Sprite::create();
    stage->addChild(box);
    box->setPosition(10, 20);
    box->setScale(2);
    auto q = Quad::create(5, 5, 0xFF0000);
    box->addChild(q);
    q->setPosition(1, 1);
    // The quad's corner is at 10 + 2 * 1 = 12 and 20 + 2 * 1 = 22, and its side is 5 * 2 = 10.
    Rectangle b = q->getBounds(stage.get());
    EXPECT_EQ(b, (Rectangle{12, 22, 10, 10}));
    EXPECT_DOUBLE_EQ(box->width(), 10);
    // Left and top edges inside, right and bottom outside.
    EXPECT_EQ(stage->hitTest({12, 22}, true), q.get());
    // The quad spans 12 to 22 across, so 21.9 still hits it, while 22 falls through to the stage.
    EXPECT_EQ(stage->hitTest({21.9, 31.9}, true), q.get());
    EXPECT_EQ(stage->hitTest({22, 25}, true), stage.get());
    // With true as second argument the hit test passes over untouchable objects; with false it
    // still finds them.
    q->setTouchable(false);
    EXPECT_EQ(stage->hitTest({15, 25}, true), stage.get());
    EXPECT_EQ(stage->hitTest({15, 25}, false), q.get());
    q->setTouchable(true);
    // Hiding the parent takes its child out of the hit test too, though the child's own flag is
    // unchanged.
    box->setVisible(false);
    EXPECT_EQ(stage->hitTest({15, 25}, true), stage.get());
    box->setVisible(true);
    Point g = q->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, 12);
    // Undoes the transforms from the outside in: (22 - 10) / 2 - 1 = 5 and (32 - 20) / 2 - 1 = 5.
    Point l = q->globalToLocal({22, 32});
    EXPECT_DOUBLE_EQ(l.x, 5);
    EXPECT_DOUBLE_EQ(l.y, 5);
    // Pivot and rotation.
    q->setPivotX(2.5);
    q->setPivotY(2.5);
    q->setRotation(M_PI / 2);
    Rectangle r = q->getBounds(box.get());
    // The pivot, the middle of the quad, lies at its position 1, so the left edge is 1 - 2.5 =
    // -1.5. A quarter turn leaves a square's bounds the same up to rounding.
    EXPECT_NEAR(r.x, -1.5, 1e-9);
    EXPECT_NEAR(r.width, 5, 1e-9);
    EXPECT_EQ(stage->hitTest({200, 200}, true), nullptr);
}

TEST(Display, StageEventsAndChildOrder) {
    platform::core::Reset::all();
    auto stage = Stage::create(100, 100);
    auto parent = Sprite::create();
    auto child = Quad::create(1, 1);
    std::vector<std::string> log;
    child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("added"); });
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("removed"); });
    parent->addChild(child);
    // The parent is not on a stage yet, so joining it is no reason for the event.
    EXPECT_TRUE(log.empty());
    stage->addChild(parent);
    auto other = Quad::create(1, 1);
    parent->addChildAt(other, 0);
    EXPECT_EQ(parent->getChildIndex(child.get()), 1);
    // Reordering must not count as leaving and coming back: the log below holds one "added" and
    // one "removed" in all.
    parent->setChildIndex(child.get(), 0);
    EXPECT_EQ(parent->getChildAt(0), child);
    // The parent is what is removed, yet the child is told and loses its stage as well.
    stage->removeChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"added", "removed"}));
    EXPECT_EQ(child->stage(), nullptr);
}

TEST(Display, TouchesBubbleAndCanBeStopped) {
    platform::core::Reset::all();
    auto stage = Stage::create(100, 100);
    auto outer = Sprite::create();
    auto inner = Quad::create(50, 50);
    outer->addChild(inner);
    stage->addChild(outer);
    auto& tp = platform::input::TouchProcessor::get();
    tp.setRoot(stage);
    int outerHits = 0, innerHits = 0;
    outer->addEventListener(Event::TOUCH, [&](Event&) { ++outerHits; });
    inner->addEventListener(Event::TOUCH, [&](Event& e) { ++innerHits; e.stopPropagation(); });
    tp.tap(10, 10);
    // One tap brings the inner quad two touch events. Both are stopped there, so the outer sprite
    // sees neither.
    EXPECT_EQ(innerHits, 2);
    EXPECT_EQ(outerHits, 0);
}

TEST(Display, DrawsHeadlessAndInPerspective) {
    platform::core::Reset::all();
    auto& win = platform::render::Window::get();
    ASSERT_TRUE(win.open(100, 100, true));
    // The stage is twice the size of the window, so a stage coordinate is halved on screen: the
    // image at 100 to 200 covers pixels 50 to 100.
    auto stage = Stage::create(200, 200, 0x000000);
    auto red = Quad::create(100, 100, 0xFF0000);
    stage->addChild(red);
    auto img = Image::create(Texture::solid(10, 10, 0x00FF00));
    img->setPosition(100, 100);
    img->setScale(10);
    stage->addChild(img);
    win.render(*stage);
    // The shift drops the lowest byte of the pixel, leaving red, green and blue to compare.
    EXPECT_EQ(win.pixel(10, 10) >> 8, 0xFF0000u);
    EXPECT_EQ(win.pixel(75, 75) >> 8, 0x00FF00u);
    EXPECT_EQ(win.pixel(75, 10) >> 8, 0x000000u);
    // Rotated half-way about y: the quad is narrower on screen than flat.
    auto s3 = Sprite::create();
    stage->removeChildren();
    s3->addChild(Quad::create(200, 200, 0x0000FF));
    s3->setPivotX(100);
    s3->setPivotY(100);
    s3->setPosition(100, 100);
    s3->setRotationY(M_PI / 3);
    stage->addChild(s3);
    win.render(*stage);
    // The pivot is the middle of the quad and stays at the middle of the window under the turn.
    // Flat, the quad would fill the window and pixel 5 would be blue too.
    EXPECT_EQ(win.pixel(50, 50) >> 8, 0x0000FFu);
    EXPECT_EQ(win.pixel(5, 50) >> 8, 0x000000u);
}

TEST(Display, HeadlessDrawingShowsEveryTexelOfATexture) {
    platform::core::Reset::all();
    auto& win = platform::render::Window::get();
    ASSERT_TRUE(win.open(400, 100, true));
    // Four texels: red, green, blue, white; drawn 100 times as wide.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto stage = Stage::create(400, 100, 0x000000);
    auto img = Image::create(Texture::fromPixels(4, 1, px));
    img->setScaleX(100);
    img->setScaleY(100);
    stage->addChild(img);
    win.render(*stage);
    const uint32_t expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Samples the middle of each texel's stretch: x = 50, 150, 250 and 350.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(win.pixel(50 + 100 * i, 50) >> 8, expected[i]) << i;
    // The last corner pixel must still belong to the white texel, so the image reaches the
    // window's edge.
    EXPECT_EQ(win.pixel(399, 99) >> 8, 0xFFFFFFu);
}

TEST(Display, AMaskInTheTreeIsNotDrawnWhereItSits) {
    platform::core::Reset::all();
    auto& win = platform::render::Window::get();
    ASSERT_TRUE(win.open(100, 100, true));
    auto stage = Stage::create(100, 100, 0x000000);
    auto content = Quad::create(100, 100, 0xFF0000);
    auto mask = Quad::create(50, 100, 0x00FF00);
    stage->addChild(content);
    // Added after the content, the mask would cover the left half in green if it were drawn as an
    // ordinary child.
    stage->addChild(mask);
    content->setMask(mask);
    win.render(*stage);
    EXPECT_EQ(win.pixel(25, 50) >> 8, 0xFF0000u); // inside the mask: the content, not the mask
    EXPECT_EQ(win.pixel(75, 50) >> 8, 0x000000u); // outside: nothing
    content->setMask(nullptr);
    win.render(*stage);
    EXPECT_EQ(win.pixel(25, 50) >> 8, 0x00FF00u); // no longer a mask: drawn again
}
