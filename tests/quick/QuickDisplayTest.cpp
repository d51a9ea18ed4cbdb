/*
 * Checks the helpers of Quick for display objects, key presses and plain values by using them on
 * real objects and reading the result back. Each display test gets its own 400 by 300 stage, which
 * is also the root for touches; the letter-box figures and the pointer positions rely on that
 * size. Stage, input and juggler state is shared, so it is reset around each of these tests.
 * Tweens move only when the clock is advanced. The value tests at the end need none of this and
 * use no fixture.
 */
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/CheckBox.h"
#include <gtest/gtest.h>

using dravik::tools::Quick;
using namespace platform::display;
using platform::core::Runtime;
using platform::input::NativeStage;
using platform::input::TouchProcessor;

namespace {

class QuickDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        stage = Stage::create(400, 300);
        TouchProcessor::get().setRoot(stage);
    }
    void TearDown() override { platform::core::Reset::all(); }
    StagePtr stage;
};

TEST_F(QuickDisplay, PivotKeepsAnUnscaledObjectInPlace) {
    auto q = Quad::create(100, 40);
    q->setPosition(10, 10);
    stage->addChild(q);
    // The pivot goes to half the size, 50 and 20. The last argument moves the position by the same
    // amounts, from 10 to 60 and from 10 to 30, so the object covers the same area as before.
    Quick::pivot(q, 0.5, 0.5, true);
    EXPECT_DOUBLE_EQ(q->pivotX(), 50);
    EXPECT_DOUBLE_EQ(q->pivotY(), 20);
    EXPECT_DOUBLE_EQ(q->x(), 60);
    EXPECT_DOUBLE_EQ(q->y(), 30);
    EXPECT_EQ(q->getBounds(stage.get()), (Rectangle{10, 10, 100, 40}));
    // Scaled by 2: the pivot lands at twice the fraction of the own size.
    auto s = Quad::create(100, 40);
    s->setScale(2);
    stage->addChild(s);
    Quick::pivotAll({s}, 0.5, 0.5);
    // The size is measured in the parent, 200 wide here, and half of that is 100. Without the flag
    // the position stays at 0.
    EXPECT_DOUBLE_EQ(s->pivotX(), 100);
    EXPECT_DOUBLE_EQ(s->x(), 0);
}

TEST_F(QuickDisplay, IndexReadsMovesAndListsNeedAnIndex) {
    auto a = Quad::create(1, 1), b = Quad::create(1, 1), c = Quad::create(1, 1), d = Quad::create(1, 1);
    for (auto& q : {a, b, c, d}) stage->addChild(q);
    EXPECT_EQ(Quick::index(c), 2);
    // With a second argument index moves the object instead of only reading its place.
    EXPECT_EQ(Quick::index(d, 0.9), 0); // cut to an integer
    EXPECT_EQ(stage->getChildIndex(d.get()), 0);
    // Taken off the stage so that the list below has places 0 to 2 to itself.
    d->removeFromParent();
    // Each object in turn is put at place 0 and pushes the earlier ones up, so a list given in the
    // order a, b, c ends up as c, b, a.
    EXPECT_EQ(Quick::index(std::vector<DisplayObjectPtr>{a, b, c}, 0), 0);
    EXPECT_EQ(stage->getChildAt(0), c);
    EXPECT_EQ(stage->getChildAt(1), b);
    EXPECT_EQ(stage->getChildAt(2), a);
    try {
        Quick::index(std::vector<DisplayObjectPtr>{a, b});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You must specify an index if passing an Array to Quick.index");
    }
    EXPECT_EQ(Quick::index(Quad::create(1, 1)), -1); // no parent
}

TEST_F(QuickDisplay, ShowHideAndScale) {
    auto a = Quad::create(50, 20), b = Quad::create(10, 10);
    stage->addChild(a); // sizes are taken in the parent
    Quick::hide({a, b});
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());
    Quick::show({a});
    EXPECT_TRUE(a->visible());
    // The wanted size over the current one: 100 / 50 = 2 and 10 / 20 = 0.5.
    Quick::scale(a, 100, 10);
    EXPECT_DOUBLE_EQ(a->scaleX(), 2);
    EXPECT_DOUBLE_EQ(a->scaleY(), 0.5);
    // The current size is the scaled one.
    Quick::scale(a, 100, 10);
    // The width is already 100, so 100 / 100 gives 1. The new scale replaces the old one, and the
    // same call made twice therefore undoes itself.
    EXPECT_DOUBLE_EQ(a->scaleX(), 1);
    auto empty = Sprite::create();
    Quick::scale(empty, 10, 10);
    // An empty sprite has no size to divide by, so its scale is left as it was.
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(QuickDisplay, CheckToggleMakesARadioGroup) {
    std::vector<std::shared_ptr<platform::ui::CheckBox>> boxes;
    for (int i = 0; i < 3; ++i) boxes.push_back(platform::ui::CheckBox::create());
    boxes[0]->setSelected(true);
    boxes[2]->setSelected(true);
    Quick::checkToggle(boxes);
    boxes[1]->setSelected(true);
    EXPECT_FALSE(boxes[0]->isSelected());
    EXPECT_TRUE(boxes[1]->isSelected());
    EXPECT_FALSE(boxes[2]->isSelected());
    // Unlike a strict radio group, this one lets the selected box be cleared, which leaves none
    // selected.
    boxes[1]->setSelected(false);
    for (auto& b : boxes) EXPECT_FALSE(b->isSelected());
}

TEST_F(QuickDisplay, RemoveEventStopsTheRunningHandler) {
    auto q = Quad::create(1, 1);
    int runs = 0;
    // The listener is taken off while it is being called, by way of the event alone; the second
    // dispatch finds nobody.
    q->addEventListener("ping", [&](Event& e) {
        ++runs;
        Quick::removeEvent(e);
    });
    q->dispatchEventWith("ping");
    q->dispatchEventWith("ping");
    EXPECT_EQ(runs, 1);
}

TEST_F(QuickDisplay, LetterBoxFitsTheEngineStage) {
    auto wide = Quad::create(200, 50);
    // The smaller of the two ratios to the stage wins. Wide: 400 / 200 = 2 against 300 / 50 = 6,
    // so 2. Tall: 400 / 100 = 4 against 300 / 600 = 0.5, so 0.5.
    Quick::letterBox(wide);
    EXPECT_DOUBLE_EQ(wide->scaleX(), 2);
    auto tall = Quad::create(100, 600);
    Quick::letterBox(tall);
    EXPECT_DOUBLE_EQ(tall->scaleY(), 0.5);
    Rectangle r = Quick::letterBox(Rectangle{5, 5, 100, 600});
    // For a rectangle the size is scaled by the same rule, while its corner stays at 5, 5.
    EXPECT_EQ(r, (Rectangle{5, 5, 50, 300}));
}

TEST_F(QuickDisplay, ClipPutsTheImageInAClippedContainerOnTop) {
    // Something is on the stage already, so that being the last child means something.
    stage->addChild(Quad::create(10, 10));
    auto img = Quad::create(100, 100);
    img->setPosition(20, 20);
    auto holder = Quick::clip(img, 30, 30, 40, 40);
    EXPECT_EQ(stage->getChildAt(-1), holder);
    EXPECT_EQ(img->parent(), holder.get());
    ASSERT_TRUE(holder->clipRect());
    EXPECT_EQ(*holder->clipRect(), (Rectangle{30, 30, 40, 40}));
    // The bounds are those of the clip, 40 by 40, and not of the 100 by 100 image under it.
    EXPECT_EQ(holder->getBounds(stage.get()), (Rectangle{30, 30, 40, 40}));
}

TEST_F(QuickDisplay, KillTweensStopsTheChildrensTweens) {
    auto box = Sprite::create();
    auto a = Quad::create(1, 1), b = Quad::create(1, 1);
    box->addChild(a);
    box->addChild(b);
    auto& j = platform::animation::Juggler::main();
    j.tween(a, 1)->animate("x", 100);
    j.tween(b, 1)->animate("y", 100);
    // The control: its tween runs to the end, which shows that the other two stood still because
    // they were stopped.
    auto outside = Quad::create(1, 1);
    j.tween(outside, 1)->animate("x", 100);
    Quick::killTweens(box);
    Runtime::get().advance(1.5);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(b->y(), 0);
    EXPECT_DOUBLE_EQ(outside->x(), 100);
}

TEST_F(QuickDisplay, ClipButtonsShowTheirFrames) {
    std::vector<std::shared_ptr<Texture>> frames;
    for (uint32_t c : {0xFF0000u, 0x00FF00u, 0x0000FFu}) frames.push_back(Texture::solid(50, 50, c));
    auto clip = MovieClip::create(frames);
    // Starts away from frame 1, so that the jump back to it by clipButtons can be seen.
    clip->gotoAndStop(2);
    stage->addChild(clip);
    Quick::clipButtons({clip});
    EXPECT_EQ(clip->currentFrame(), 1);
    auto& tp = TouchProcessor::get();
    tp.hover(10, 10);
    EXPECT_EQ(clip->currentFrame(), 2);
    tp.hover(200, 200); // the pointer leaves
    EXPECT_EQ(clip->currentFrame(), 1);
    tp.begin(0, 10, 10);
    EXPECT_EQ(clip->currentFrame(), 3);
    // A release goes back to frame 1 and not to the hover frame 2, though the pointer is still on
    // the clip.
    tp.end(0, 10, 10);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Leaving the stage ends the button behaviour for good; being added again doesn't bring it
    // back.
    clip->removeFromParent();
    stage->addChild(clip);
    tp.begin(0, 10, 10);
    EXPECT_EQ(clip->currentFrame(), 1); // no longer reacting
    tp.end(0, 10, 10);
}

// Repeat counts differently here than for timer calls: 0 gives one run and 1 gives two. The press
// after the last run finds the count used up and only removes the entry. Key -1 stands for any
// key, so that callback uses up its two runs on the first two presses of 65 and goes with the
// third.
TEST_F(QuickDisplay, KeyCallbacksCountTheirPresses) {
    int once = 0, always = 0, any = 0;
    Quick::addKeyCallback(65, [&] { ++once; });
    Quick::addKeyCallback(66, [&] { ++always; }, -1);
    Quick::addKeyCallback(-1, [&] { ++any; }, 1);
    auto& ns = NativeStage::get();
    ns.keyDown(65); // runs
    ns.keyDown(65); // removes without a call
    ns.keyDown(65);
    for (int i = 0; i < 5; ++i) ns.keyDown(66);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 5);
    EXPECT_EQ(any, 2); // repeat 1: two presses, then removed by the third
    // Only the endless callback for key 66 is left.
    EXPECT_EQ(Quick::keyCallbackCount(), 1u);
    // The default action of a matching key is prevented.
    platform::input::KeyboardEvent e(Event::KEY_DOWN, 66);
    // This press runs the callback too, which makes always 6; the press after the removal must
    // leave it there.
    ns.dispatchEvent(e);
    EXPECT_TRUE(e.isDefaultPrevented());
    Quick::removeAllKeyCallbacks();
    ns.keyDown(66);
    EXPECT_EQ(always, 6);
}

void countKey();
int keyCount = 0;
void countKey() { ++keyCount; }

TEST_F(QuickDisplay, SameKeyCallbackReplacesTheEarlierOne) {
    keyCount = 0;
    Quick::addKeyCallback(67, countKey, -1);
    // Replaces the first entry instead of adding to it, so one press counts once. Two equal timer
    // calls, in contrast, both run.
    Quick::addKeyCallback(67, countKey, -1);
    EXPECT_EQ(Quick::keyCallbackCount(), 1u);
    NativeStage::get().keyDown(67);
    EXPECT_EQ(keyCount, 1);
    Quick::removeKeyCallback(67, countKey, -1);
    NativeStage::get().keyDown(67);
    EXPECT_EQ(keyCount, 1);
}

TEST(QuickValues, RoundToTakesHalvesUp) {
    struct Case {
        // Halves go towards positive infinity, so -2.5 becomes -2 and not -3. With two decimals
        // 0.125 is 12.5 hundredths, which gives 0.13. Negative decimals count as 0: 7.5 with -1
        // gives 8, not 10.
        double num, decimals, expected;
    } cases[] = {{2.5, 0, 3}, {-2.5, 0, -2}, {-1.5, 0, -1}, {2.4, 0, 2}, {1.2345, 2, 1.23}, {0.125, 2, 0.13},
                 {7.5, -1, 8}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Quick::roundTo(c.num, c.decimals), c.expected) << c.num;
}

TEST(QuickValues, CombineColors) {
    struct Case {
        const char *a, *b;
        bool additive;
        int32_t expected;
    } cases[] = {
        {"123456", "FFFFFF", true, 0xFFFFFF}, {"123456", "ffffff", false, 0},
        {"102030", "010203", true, 0x112233}, {"102030", "010203", false, 0x0F1E2D},
        {"FFFFF", "FFFFFF", true, 0},         {"zz0000", "000000", true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Quick::combineColors(c.a, c.b, c.additive), c.expected) << c.a << " " << c.b;
}

TEST(QuickValues, ReplaceAll) {
    EXPECT_EQ(Quick::replaceAll("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(Quick::replaceAll("{n} of {n}", "{n}", "3"), "3 of 3");
    // The search goes from left to right and doesn't reuse what it has matched: the first two
    // letters become b and the third stays.
    EXPECT_EQ(Quick::replaceAll("aaa", "aa", "b"), "ba");
    // An empty search text would match everywhere, so the input comes back unchanged.
    EXPECT_EQ(Quick::replaceAll("abc", "", "x"), "abc");
}

} // namespace
