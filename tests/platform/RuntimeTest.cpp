/*
 * Drives the runtime by hand, with single frames or by advancing its clock, and checks what
 * timers, tweens and timelines have done by then. Frame work runs in phases, and the main juggler
 * moves the tweens and timelines added to it as the clock advances. The runtime and the juggler
 * are shared by the whole process, so the fixture resets them before each test. Values read in
 * mid-motion get a tolerance, end values are compared exactly.
 */
#include "platform/animation/Juggler.h"
#include "platform/animation/Timeline.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace platform;

namespace {
struct RuntimeTest : ::testing::Test {
    void SetUp() override { core::Reset::all(); }
    core::Runtime& rt = core::Runtime::get();
};
} // namespace

TEST_F(RuntimeTest, FramePhasesRunInOrder) {
    std::vector<std::string> order;
    // Registered in an order unlike that of the phases, so the expected list can come from the
    // phases alone.
    int a = rt.addFrameWork(core::Phase::Draw, [&](double) { order.push_back("draw"); });
    int b = rt.addFrameWork(core::Phase::Input, [&](double) { order.push_back("input"); });
    int c = rt.addFrameWork(core::Phase::Animation, [&](double) { order.push_back("anim"); });
    int d = rt.addFrameWork(core::Phase::Network, [&](double) { order.push_back("net"); });
    // A delay of 0 makes the timer due in the very next frame, where it fires between network and
    // animation.
    auto t = core::Timer::create(0, 1);
    t->onTimer = [&] { order.push_back("timer"); };
    t->start();
    rt.frame();
    for (int h : {a, b, c, d}) rt.removeFrameWork(h);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "net", "timer", "anim", "draw"}));
}

TEST_F(RuntimeTest, TimerRepeatsAndCompletes) {
    struct Case { double ms; int repeat; double seconds; int ticks; bool running; };
    // Three ticks of 1000 ms fit into 10 s and end the timer. A repeat of 0 means endless: 2010 /
    // 500 gives 4 ticks and it still runs. After 200 ms a 250 ms timer has not fired.
    for (const Case& c : {Case{1000, 3, 10, 3, false}, Case{500, 0, 2.01, 4, true}, Case{250, 1, 0.2, 0, true}}) {
        core::Reset::all();
        auto t = core::Timer::create(c.ms, c.repeat);
        int ticks = 0, completes = 0;
        t->onTimer = [&] { ++ticks; };
        t->onTimerComplete = [&] { ++completes; };
        t->start();
        rt.advance(c.seconds);
        EXPECT_EQ(ticks, c.ticks) << c.ms;
        EXPECT_EQ(t->running(), c.running);
        EXPECT_EQ(completes, c.running ? 0 : 1);
        t->stop();
    }
}

TEST_F(RuntimeTest, TweenEasesDelaysRepeatsAndCompletes) {
    auto q = display::Quad::create(10, 10);
    auto& j = animation::Juggler::main();
    int done = 0;
    auto tw = j.tween(q, 1.0, animation::Easing::linear);
    tw->animate("x", 100).setDelay(0.5).onComplete([&] { ++done; });
    rt.advance(0.5);
    EXPECT_NEAR(q->x(), 0, 1e-9);
    // Half of the 1 s motion has passed since the delay ended, so x is about 50; the tolerance
    // allows for the steps of the frames.
    rt.advance(0.5);
    EXPECT_NEAR(q->x(), 50, 2.0);
    // The total of 1.6 s is past the end at 0.5 + 1.0 s. The tween lands exactly on its target and
    // leaves the juggler.
    rt.advance(0.6);
    EXPECT_DOUBLE_EQ(q->x(), 100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(j.size(), 0u);

    // Endless yoyo keeps going until stopped; stopping does not complete it.
    auto yo = j.tween(q, 0.5, animation::Easing::linear);
    yo->fromTo("alpha", 0, 1).setRepeat(-1).setYoyo(true).onComplete([&] { ++done; });
    // The first 0.5 s bring alpha to 1, the next 0.25 s take it half-way back.
    rt.advance(0.75);
    EXPECT_NEAR(q->alpha(), 0.5, 0.05);
    EXPECT_TRUE(j.containsTweens(q.get()));
    j.removeTweens(q.get());
    rt.advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(RuntimeTest, PurgeStopsEverythingWithoutCompleting) {
    auto q = display::Quad::create(10, 10);
    auto& j = animation::Juggler::main();
    int calls = 0;
    j.tween(q, 1)->animate("y", 10).onComplete([&] { ++calls; });
    j.delayCall([&] { ++calls; }, 0.2);
    auto tl = animation::Timeline::create();
    tl->call([&] { ++calls; }, 0.5).onComplete([&] { ++calls; });
    j.add(tl);
    // Stops before the earliest callback is due at 0.2 s; the 2 s after the purge would have
    // covered all of them.
    rt.advance(0.1);
    j.purge();
    rt.advance(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(RuntimeTest, TimelineTimeScaleAndPlacedCalls) {
    auto a = display::Quad::create(1, 1), b = display::Quad::create(1, 1);
    auto tl = animation::Timeline::create();
    std::vector<double> at;
    tl->insert(animation::Tween::create(a, 1, animation::Easing::linear), 0);
    auto tb = animation::Tween::create(b, 1, animation::Easing::linear);
    tb->animate("x", 10);
    // The second tween starts at 1 and lasts 1, so the timeline is 2 s long and takes 1 s at
    // double speed. The call placed at 0.5 is due at 0.25 s on the runtime's clock.
    tl->insert(tb, 1);
    tl->call([&] { at.push_back(rt.now()); }, 0.5);
    bool complete = false;
    tl->setTimeScale(2).onComplete([&] { complete = true; });
    animation::Juggler::main().add(tl);
    rt.advance(0.5); // timeline time 1.0
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.25, 0.02);
    EXPECT_FALSE(complete);
    rt.advance(0.5); // timeline time 2.0
    EXPECT_TRUE(complete);
    EXPECT_DOUBLE_EQ(b->x(), 10);
}

namespace {
// Counts how often a property name is looked up.
struct CountingQuad : display::Quad {
    CountingQuad() : display::Quad(10, 10, 0xFFFFFF) {}
    int lookups = 0;
    // Counts the request and then lets the real lookup answer, so tweens work on this quad as on a
    // plain one.
    std::optional<Accessor> numberProperty(const std::string& name) override {
        ++lookups;
        return display::Quad::numberProperty(name);
    }
};
} // namespace

TEST_F(RuntimeTest, TweenResolvesItsPropertiesOnceAndRefusesUnknownOnes) {
    auto q = std::make_shared<CountingQuad>();
    auto& j = animation::Juggler::main();
    auto tw = j.tween(q, 1.0, animation::Easing::linear);
    tw->animate("x", 100).fromTo("alpha", 0, 1);
    // One lookup for x and one for alpha, made as the properties are named and before any time
    // passes.
    EXPECT_EQ(q->lookups, 2);
    core::Runtime::get().advance(1);
    EXPECT_DOUBLE_EQ(q->x(), 100);
    EXPECT_DOUBLE_EQ(q->alpha(), 1);
    EXPECT_EQ(q->lookups, 2) << "no lookup by name while the tween runs";
    // A misspelt, a read-only and a target-less property are errors where the tween is made.
    auto tf = display::TextField::create(100, 20, "text");
    for (auto make : std::vector<std::function<void()>>{
             [&] { j.tween(q, 1)->animate("alhpa", 0); },
             [&] { j.tween(tf, 1)->fromTo("textWidth", 0, 1); },
             [&] { animation::Tween::create(nullptr, 1)->animate("x", 1); }}) {
        // The exception comes from animate() or fromTo() itself, not from a later frame.
        EXPECT_THROW(make(), std::invalid_argument);
    }
}
