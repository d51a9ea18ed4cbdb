#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/ScrollContainer.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::display;
using platform::core::Runtime;
using platform::input::TouchProcessor;
using platform::ui::Layout;
using platform::ui::ScrollContainer;
using platform::ui::ScrollContainerPtr;

namespace {

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        stage = Stage::create(400, 600);
        TouchProcessor::get().setRoot(stage);
        list = ScrollContainer::create(200, 300);
        list->setPosition(50, 100);
        list->setLayout(Layout::vertical(10));
        stage->addChild(list);
        // 10 rows of 100, 10 apart: 1090 high, 790 to scroll.
        for (int i = 0; i < 10; ++i) list->addChild(Quad::create(180, 100, 0x101010 * (i + 1)));
    }
    void TearDown() override { platform::core::Reset::all(); }

    // A drag of `frames` steps of (dx, dy) per frame, starting at (x, y); released at once
    // unless `holdSeconds` is given.
    static void drag(double x, double y, double dx, double dy, int frames, double holdSeconds = 0) {
        auto& tp = TouchProcessor::get();
        tp.begin(0, x, y);
        for (int i = 1; i <= frames; ++i) {
            Runtime::get().frame();
            tp.move(0, x + dx * i, y + dy * i);
        }
        if (holdSeconds > 0) Runtime::get().advance(holdSeconds);
        tp.end(0, x + dx * frames, y + dy * frames);
    }

    StagePtr stage;
    ScrollContainerPtr list;
};

TEST_F(Scrolling, VerticalLayoutAndFixedBar) {
    EXPECT_DOUBLE_EQ(list->contentHeight(), 1090);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 790);
    EXPECT_DOUBLE_EQ(list->getChildAt(3)->y(), 330);
    // The fixed bar takes its width from the view.
    EXPECT_TRUE(list->verticalScrollBar()->visible());
    EXPECT_DOUBLE_EQ(list->viewWidth(), 200 - list->verticalScrollBar()->thickness());
    EXPECT_FALSE(list->horizontalScrollBar()->visible());
    EXPECT_DOUBLE_EQ(list->width(), 200);
    EXPECT_EQ(list->numChildren(), 10);
    list->removeChildren();
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 0);
    EXPECT_FALSE(list->verticalScrollBar()->visible());
}

TEST_F(Scrolling, AlignmentsAndPadding) {
    auto row = ScrollContainer::create(300, 100);
    auto l = Layout::horizontal(10, 5, "right");
    l.verticalAlign = "top";
    row->setLayout(l);
    row->addChild(Quad::create(40, 20));
    row->addChild(Quad::create(60, 30));
    // Narrower than the view: the row sits at the right, inside the padding.
    EXPECT_DOUBLE_EQ(row->getChildAt(1)->x(), 300 - 5 - 60);
    EXPECT_DOUBLE_EQ(row->getChildAt(0)->x(), 300 - 5 - 60 - 10 - 40);
    EXPECT_DOUBLE_EQ(row->getChildAt(0)->y(), 5);
    auto col = ScrollContainer::create(100, 300);
    col->setLayout(Layout::vertical(0, 0, "middle"));
    auto q = Quad::create(50, 100);
    q->setPivotX(25); // items are placed by their bounds, whatever their pivot
    col->addChild(q);
    EXPECT_DOUBLE_EQ(q->y(), 100);
    EXPECT_DOUBLE_EQ(q->getBounds(col->content().get()).x, 0);
    // No layout: items stay where they are put.
    auto free = ScrollContainer::create(100, 100);
    auto f = Quad::create(10, 10);
    f->setPosition(30, 250);
    free->addChild(f);
    EXPECT_DOUBLE_EQ(f->y(), 250);
    EXPECT_DOUBLE_EQ(free->maxVerticalScrollPosition(), 160);
}

TEST_F(Scrolling, DragPartWayThenMomentumOnTheVirtualClock) {
    drag(100, 350, 0, -20, 8);
    double released = list->verticalScrollPosition();
    // The drag starts past the first step, then follows the finger.
    EXPECT_NEAR(released, 140, 1e-9);
    EXPECT_TRUE(list->isScrolling());
    Runtime::get().advance(0.1);
    double moving = list->verticalScrollPosition();
    EXPECT_GT(moving, released + 50);
    Runtime::get().advance(5);
    double settled = list->verticalScrollPosition();
    EXPECT_FALSE(list->isScrolling());
    EXPECT_GT(settled, moving);
    EXPECT_LE(settled, 790);
    // About 1.2 units per ms, slowing by 0.998 per ms: some 600 more.
    EXPECT_NEAR(settled, 140 + 1.2 * 499.5, 40);
    Runtime::get().advance(1);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), settled);
    // The content moved with it, in whole units.
    EXPECT_DOUBLE_EQ(list->content()->y(), -std::round(settled));
}

TEST_F(Scrolling, MomentumStopsAtTheEdge) {
    list->setVerticalScrollPosition(700);
    drag(100, 350, 0, -30, 6);
    Runtime::get().advance(3);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 790);
}

TEST_F(Scrolling, AFingerThatStopsBeforeLeavingThrowsNothing) {
    drag(100, 350, 0, -20, 8, 0.3);
    double released = list->verticalScrollPosition();
    Runtime::get().advance(2);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), released);
}

TEST_F(Scrolling, PastTheTopGivesWayAndSpringsBack) {
    drag(100, 150, 0, 20, 10, 0.2);
    EXPECT_LT(list->verticalScrollPosition(), 0);
    EXPECT_NEAR(list->verticalScrollPosition(), -180 * list->elasticity, 1e-9);
    Runtime::get().advance(0.6);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(Scrolling, SmallMovesAreNoDrag) {
    drag(100, 350, 0, -2, 5);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FALSE(list->draggedTouch(0));
}

TEST_F(Scrolling, MouseModeIgnoresDragsButScrollsByBarAndWheel) {
    list->setInteractionMode(ScrollContainer::InteractionMode::Mouse);
    drag(100, 350, 0, -20, 8);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    // The wheel scrolls the container under the pointer.
    auto& ns = platform::input::NativeStage::get();
    TouchProcessor::get().hover(100, 200);
    TouchProcessor::get().hover(10, 10);
    ns.dispatchEventWith("mouseWheel", false, std::any(-1.0));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0); // the pointer has left it
    TouchProcessor::get().hover(100, 200);
    ns.dispatchEventWith("mouseWheel", false, std::any(-2.0));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 2 * list->mouseWheelScrollStep);
    ns.dispatchEventWith("mouseWheel", false, std::any(100.0));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    TouchProcessor::get().hover(10, 10); // leaves
    ns.dispatchEventWith("mouseWheel", false, std::any(-1.0));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    // Dragging the thumb to the bottom of the track scrolls to the end.
    auto bar = list->verticalScrollBar();
    Point top = bar->thumb()->localToGlobal({2, 2});
    auto& tp = TouchProcessor::get();
    tp.begin(0, top.x, top.y);
    tp.move(0, top.x, top.y + 400);
    tp.end(0, top.x, top.y + 400);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 790);
    // A tap on the track above the thumb goes up one page.
    Point track = bar->localToGlobal({2, 5});
    tp.tap(track.x, track.y);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 790 - list->viewHeight());
}

TEST_F(Scrolling, AnimatedScrollToAPosition) {
    list->scrollToPosition(NAN, 400, 0.8);
    Runtime::get().advance(0.4);
    double half = list->verticalScrollPosition();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 400);
    Runtime::get().advance(0.5);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 400);
    list->scrollToPosition(NAN, 5000); // kept in range
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 790);
}

TEST_F(Scrolling, ClipsToTheViewPort) {
    // The fifth row lies below the view: it is neither hit nor drawn there.
    EXPECT_NE(stage->hitTest({100, 100 + 440 + 10}, true), list->getChildAt(4).get());
    EXPECT_EQ(stage->hitTest({100, 100 + 440 + 10}, true), stage.get());
    list->setVerticalScrollPosition(400);
    EXPECT_EQ(stage->hitTest({100, 100 + 50}, true), list->getChildAt(4).get());
    // Empty parts of the view still take touches, so they can be dragged.
    list->setVerticalScrollPosition(0);
    EXPECT_EQ(stage->hitTest({50 + 185, 150}, true), list.get());
}

TEST_F(Scrolling, NestedContainersDragAlongTheirOwnAxis) {
    auto strip = ScrollContainer::create(180, 100);
    strip->setLayout(Layout::horizontal(0));
    strip->setVerticalScrollPolicy(ScrollContainer::ScrollPolicy::Off);
    for (int i = 0; i < 5; ++i) strip->addChild(Quad::create(100, 100, 0x884400));
    list->addChildAt(strip, 0);
    // Sideways: the strip scrolls, the list does not.
    drag(100, 150, -20, 0, 5, 0.2);
    EXPECT_GT(strip->horizontalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    // Upwards on the strip: the list scrolls, the strip stays.
    double h = strip->horizontalScrollPosition();
    drag(100, 150, 0, -20, 5, 0.2);
    EXPECT_GT(list->verticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(strip->horizontalScrollPosition(), h);
}

TEST_F(Scrolling, ScrollBarsFromAFactoryShowTheirThumbStates) {
    std::shared_ptr<Quad> idle, over, down;
    list->setScrollBarFactory([&](platform::ui::ScrollBar::Direction d) {
        auto bar = platform::ui::ScrollBar::create(d);
        auto i = Quad::create(1, 1, 0x111111), o = Quad::create(1, 1, 0x222222), w = Quad::create(1, 1, 0x333333);
        if (d == platform::ui::ScrollBar::Direction::Vertical) idle = i, over = o, down = w;
        bar->setThumbSkins(i, o, w);
        bar->setTrackSkin(Quad::create(1, 1, 0xDDDDDD));
        return bar;
    });
    list->setInteractionMode(ScrollContainer::InteractionMode::Mouse);
    auto bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->visible());
    EXPECT_TRUE(idle->visible());
    EXPECT_FALSE(over->visible());
    // The thumb's length shows the visible share of the content.
    EXPECT_NEAR(bar->thumbLength(), 300 * 300 / 1090.0, 1e-9);
    Point p = bar->thumb()->localToGlobal({2, 2});
    auto& tp = TouchProcessor::get();
    tp.hover(p.x, p.y);
    EXPECT_TRUE(over->visible());
    tp.begin(0, p.x, p.y);
    EXPECT_TRUE(down->visible());
    tp.end(0, p.x, p.y);
    EXPECT_TRUE(idle->visible());
}

TEST_F(Scrolling, MomentumOutlivesNoContainer) {
    drag(100, 350, 0, -20, 8);
    std::weak_ptr<ScrollContainer> weak = list;
    list->removeFromParent();
    list.reset();
    Runtime::get().advance(1); // the motion finds its container gone
    EXPECT_TRUE(weak.expired());
}

} // namespace
