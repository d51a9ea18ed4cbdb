/*
 * Sends simulated touches through TouchProcessor and checks which callbacks registered with Quick
 * run and which registrations are left afterwards. The fixture makes a 400 x 400 stage the root
 * for touches, and each test puts its targets on it, registers callbacks that count, then taps or
 * drags. Registrations, touch state and the clock are reached through statics, so they are shared
 * between tests and the fixture resets around each one. Clicks come first, then the gesture taps
 * and swipes, which have counts of their own.
 */
#include "dravik/tools/Quick.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollContainer.h"
#include <gtest/gtest.h>

using dravik::tools::Quick;
using namespace platform::display;
using platform::core::Runtime;
using platform::input::TouchProcessor;

namespace {

class QuickTap : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        stage = Stage::create(400, 400);
        TouchProcessor::get().setRoot(stage);
    }
    // Some tests end with a registration in place whose lambda refers to locals of the finished
    // test body, so no touch may be sent from here on.
    void TearDown() override { platform::core::Reset::all(); }

    // Without a parent the quad goes straight onto the stage. Parents used here stay at the
    // origin, so x and y are stage coordinates in either case.
    std::shared_ptr<Quad> box(double x, double y, double w, double h, DisplayObjectContainer* parent = nullptr) {
        auto q = Quad::create(w, h, 0x336699);
        q->setPosition(x, y);
        (parent ? parent : stage.get())->addChild(q);
        return q;
    }
    // A whole touch, begun and ended at one point. In the tests a bare tap() is this one, while
    // Quick::tap() registers a callback.
    static void tap(double x, double y) { TouchProcessor::get().tap(x, y); }

    StagePtr stage;
};

TEST_F(QuickTap, OneShotFiresOnceAndOnlyForTouchesEndingInside) {
    auto b = box(10, 10, 100, 40);
    int hits = 0;
    // Without a third argument the registration is one-shot; tests that need it to outlive a tap
    // pass false.
    Quick::click(b, [&] { ++hits; });
    // Begins on the target, ends outside: nothing, the registration stays.
    TouchProcessor::get().begin(0, 20, 20);
    TouchProcessor::get().move(0, 200, 200);
    TouchProcessor::get().end(0, 200, 200);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(Quick::hasClick(b.get()));
    tap(20, 20);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(Quick::hasClick(b.get()));
    tap(20, 20);
    EXPECT_EQ(hits, 1);
}

// The box spans x from 10 up to but not including 110, and y from 10 up to but not including 50,
// so neighbouring boxes never share an edge point: 109.99 counts, 110 does not.
TEST_F(QuickTap, RightAndBottomEdgesAreOutside) {
    struct Case {
        double x, y;
        bool counts;
    } cases[] = {
        {10, 10, true},      // top-left corner
        {109.99, 49.99, true},
        {110, 20, false},    // right edge
        {20, 50, false},     // bottom edge
        {110, 50, false},
    };
    for (const auto& c : cases) {
        auto b = box(10, 10, 100, 40);
        int hits = 0;
        Quick::click(b, [&] { ++hits; });
        // The touch begins inside and ends on the point under test.
        TouchProcessor::get().begin(0, 50, 30);
        TouchProcessor::get().end(0, c.x, c.y);
        EXPECT_EQ(hits, c.counts ? 1 : 0) << c.x << "," << c.y;
        // Where the touch did not count, the one-shot is still registered, with a reference to
        // this round's hits. It has to go before the next round puts a new box in the same place.
        Quick::removeClick(b);
        b->removeFromParent();
    }
}

TEST_F(QuickTap, CallbackMayRegisterItsTargetAgain) {
    auto b = box(0, 0, 50, 50);
    int hits = 0;
    // A named std::function, because the lambda has to pass itself on. It is captured by reference
    // and so must outlive the last tap.
    std::function<void()> again = [&] {
        ++hits;
        // Works only if the used one-shot is dropped before its callback runs. Dropped afterwards,
        // it would make this call a second registration, which is ignored, and hits would stop at
        // 1.
        Quick::click(b, again);
    };
    Quick::click(b, again);
    tap(5, 5);
    tap(5, 5);
    tap(5, 5);
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(Quick::hasClick(b.get()));
}

TEST_F(QuickTap, RemoveClickInsideItsOwnCallbackChangesNothing) {
    auto b = box(0, 0, 50, 50);
    int hits = 0;
    Quick::click(b, [&] {
        ++hits;
        // The one-shot is already gone at this point, so the call finds nothing to remove and must
        // cope with that.
        Quick::removeClick(b);
    });
    tap(5, 5);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Quick::clickCount(), 0u);
}

TEST_F(QuickTap, FirstRegistrationOnlyUntilRemoved) {
    auto b = box(0, 0, 50, 50);
    int first = 0, second = 0, third = 0;
    Quick::click(b, [&] { ++first; }, false);
    b->setTouchable(false);
    // Ignored as a callback because the first one is still registered, but its effect on touchable
    // remains.
    Quick::click(b, [&] { ++second; });
    EXPECT_TRUE(b->touchable()); // a further registration still makes it touchable
    tap(5, 5);
    tap(5, 5);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    Quick::removeClick(b);
    tap(5, 5);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0); // the ignored registration never comes back
    Quick::click(b, [&] { ++third; });
    tap(5, 5);
    EXPECT_EQ(third, 1);
}

TEST_F(QuickTap, InnermostRegisteredTargetAloneReacts) {
    auto panel = Sprite::create();
    stage->addChild(panel);
    // Gives the panel an area to touch: a tap at (10, 10) lands on this quad, which has no
    // registration, and goes on up to the panel.
    box(0, 0, 300, 300, panel.get());
    auto button = box(100, 100, 50, 50, panel.get());
    int panelHits = 0, buttonHits = 0, parentListener = 0, laterListener = 0;
    Quick::click(panel, [&] { ++panelHits; }, false);
    Quick::click(button, [&] { ++buttonHits; }, false);
    stage->addEventListener(Event::TOUCH, [&](Event&) { ++parentListener; });
    // Added after Quick::click on purpose: it shows that listeners on the target itself that come
    // later are cut off too, not just those of its parents.
    button->addEventListener(Event::TOUCH, [&](Event&) { ++laterListener; });
    tap(120, 120);
    EXPECT_EQ(buttonHits, 1);
    EXPECT_EQ(panelHits, 0);
    // Touches that reach a registered target stop there, also those that make no tap.
    TouchProcessor::get().hover(120, 120);
    EXPECT_EQ(parentListener, 0);
    EXPECT_EQ(laterListener, 0);
    tap(10, 10);
    EXPECT_EQ(panelHits, 1);
    EXPECT_EQ(buttonHits, 1);
}

TEST_F(QuickTap, LeavingTheStageDropsTheRegistration) {
    auto holder = Sprite::create();
    stage->addChild(holder);
    auto b = box(0, 0, 50, 50, holder.get());
    int hits = 0, laterRemovalListener = 0;
    Quick::click(b, [&] { ++hits; }, false);
    // Also added after the click, so a count of 0 shows that the removal event stops at the
    // registration's own handling.
    b->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++laterRemovalListener; });
    tap(5, 5);
    EXPECT_EQ(hits, 1);
    holder->removeFromParent(); // a container above it leaves the stage
    EXPECT_FALSE(Quick::hasClick(b.get()));
    EXPECT_EQ(laterRemovalListener, 0);
    // Being back on the stage does not revive the registration; the caller has to register again.
    stage->addChild(holder);
    tap(5, 5);
    EXPECT_EQ(hits, 1);
}

TEST_F(QuickTap, HiddenTargetKeepsItsRegistration) {
    auto b = box(0, 0, 50, 50);
    int hits = 0;
    Quick::click(b, [&] { ++hits; });
    b->setVisible(false);
    // The hidden box is not hit, so this tap neither calls back nor uses up the one-shot; the
    // single hit comes from the tap after it is shown again.
    tap(5, 5);
    b->setVisible(true);
    tap(5, 5);
    EXPECT_EQ(hits, 1);
}

TEST_F(QuickTap, RegistrationHoldsTargetAndCallbackAlive) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> weakToken = token;
    std::weak_ptr<Quad> weakTarget;
    {
        auto b = Quad::create(10, 10); // never on the stage: the record stays until removeClick
        weakTarget = b;
        // The lambda holds its own copy of token, so once the test lets go of its copy, only the
        // stored callback keeps the int alive.
        Quick::click(b, [token] {});
    }
    token.reset();
    EXPECT_FALSE(weakTarget.expired());
    EXPECT_FALSE(weakToken.expired());
    // lock() gives a temporary owner that ends with this statement; kept in a variable, it would
    // make the expiry check below fail.
    Quick::removeClick(weakTarget.lock());
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_TRUE(weakToken.expired());
}

TEST_F(QuickTap, OneShotCallbackMayDisposeItsScreen) {
    auto screen = Sprite::create();
    stage->addChild(screen);
    auto b = box(0, 0, 50, 50, screen.get());
    std::weak_ptr<Quad> weak = b;
    int hits = 0;
    // Holds the screen weakly, so that the callback itself is no reason for the screen to stay
    // alive.
    Quick::click(b, [&hits, s = std::weak_ptr<Sprite>(screen)] {
        ++hits;
        if (auto sc = s.lock()) sc->removeFromParent(true);
    });
    // From here on the test owns neither object, so weak can only expire if the tree and the
    // registration both let go.
    b.reset();
    screen.reset();
    tap(5, 5);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(QuickTap, DraggingAListIsNoTapOnItsRow) {
    auto list = platform::ui::ScrollContainer::create(200, 200);
    list->setLayout(platform::ui::Layout::vertical(0));
    stage->addChild(list);
    std::vector<std::shared_ptr<Quad>> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(Quad::create(200, 60, 0x202020 + i));
    for (auto& r : rows) list->addChild(r);
    int hits = 0;
    Quick::click(rows[0], [&] { ++hits; }, false);
    auto& tp = TouchProcessor::get();
    // The finger goes from y = 30 to y = 10. Row 0 is 60 high and moves up by about the same 20,
    // so the touch ends on it; the missing hit is due to the scrolling, not to ending outside.
    tp.begin(0, 50, 30);
    for (int i = 1; i <= 5; ++i) {
        Runtime::get().advance(1.0 / 60);
        tp.move(0, 50, 30 - i * 4); // a slow drag upwards, 20 units
    }
    tp.end(0, 50, 10);
    EXPECT_GT(list->verticalScrollPosition(), 0);
    EXPECT_EQ(hits, 0);
    tap(50, 5);
    EXPECT_EQ(hits, 1);
}

TEST_F(QuickTap, GestureTapAndSwipe) {
    auto b = box(0, 0, 200, 200);
    int taps = 0, swipes = 0;
    Quick::tap(b, [&] { ++taps; });
    Quick::swipe(b, [&] { ++swipes; }, 1, 1); // to the right, lasting
    tap(50, 50);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Quick::tapCount(), 0u); // one-shot: dropped
    auto& tp = TouchProcessor::get();
    for (int round = 0; round < 2; ++round) {
        tp.begin(1, 10, 100);
        // Six moves of 30 units, one per frame, go from x = 10 to 190 in a tenth of a second. The
        // clock must advance between moves, or the swipe would take no time at all.
        for (int i = 1; i <= 6; ++i) {
            Runtime::get().advance(1.0 / 60);
            tp.move(1, 10 + i * 30, 100);
        }
        tp.end(1, 190, 100);
        Runtime::get().advance(0.5);
    }
    EXPECT_EQ(swipes, 2);
    EXPECT_EQ(taps, 1);
    // A swipe to the left does not count.
    tp.begin(1, 190, 100);
    // Same distance and speed as before, from 190 back to 10, so only the direction can make it
    // fail.
    for (int i = 1; i <= 6; ++i) {
        Runtime::get().advance(1.0 / 60);
        tp.move(1, 190 - i * 30, 100);
    }
    tp.end(1, 10, 100);
    EXPECT_EQ(swipes, 2);
}

TEST_F(QuickTap, RemoveSwipeDropsEverySwipeOfItsTargetOnly) {
    auto a = box(0, 0, 200, 200);
    auto b = box(0, 300, 200, 200);
    int onA = 0, onB = 0;
    Quick::swipe(a, [&] { ++onA; }, 1, 1);
    // Differs from the line above only in its last argument, yet is a registration of its own;
    // removeSwipe(a) has to drop both, leaving the one on b.
    Quick::swipe(a, [&] { ++onA; }, 1, 2);
    Quick::swipe(b, [&] { ++onB; }, 1, 1);
    Quick::removeSwipe(a);
    Quick::removeSwipe(a); // nothing left to drop
    EXPECT_EQ(Quick::swipeCount(), 1u);
    auto& tp = TouchProcessor::get();
    // y = 100 runs through a (0 to 200) and y = 400 through b (300 to 500), so each swipe touches
    // one target only.
    for (double y : {100.0, 400.0}) {
        tp.begin(1, 10, y);
        for (int i = 1; i <= 6; ++i) {
            Runtime::get().advance(1.0 / 60);
            tp.move(1, 10 + i * 30, y);
        }
        tp.end(1, 190, y);
        Runtime::get().advance(0.5);
    }
    EXPECT_EQ(onA, 0);
    EXPECT_EQ(onB, 1);
}

TEST_F(QuickTap, GestureTapLeavingTheStageIsDropped) {
    auto b = box(0, 0, 100, 100);
    int taps = 0;
    Quick::tap(b, [&] { ++taps; }, 1, false);
    tap(10, 10);
    tap(10, 10);
    EXPECT_EQ(taps, 2);
    // Here the target itself is taken off, not a container above it, and the lasting gesture tap
    // is dropped just as a click is.
    b->removeFromParent();
    EXPECT_EQ(Quick::tapCount(), 0u);
    stage->addChild(b);
    tap(10, 10);
    EXPECT_EQ(taps, 2);
}

} // namespace
