/*
 * Checks the timer calls of Quick: when they run, how often, and what cancels them. A call is only
 * queued when it is made and runs as the runtime's clock moves, so the tests queue, step the clock
 * with frame or advance, and then count. Queue and clock are shared by the whole process, which is
 * why everything is reset around each test. Calls come due on frames, so times are compared with a
 * tolerance of a frame or two.
 */
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <gtest/gtest.h>

using dravik::tools::Quick;
using platform::core::Runtime;
using platform::core::Value;

namespace {

class QuickCall : public ::testing::Test {
protected:
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override { platform::core::Reset::all(); }
    static double now() { return Runtime::get().now(); }
};

TEST_F(QuickCall, NeverInsideCallAlsoForDelayZero) {
    int calls = 0;
    Quick::call(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Quick::pendingCallCount(), 1u);
    Runtime::get().frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Quick::pendingCallCount(), 0u);
    Runtime::get().advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(QuickCall, NumberOfCallsFollowsRepeat) {
    struct Case {
        int repeat;
        // Repeat is the total number of runs, but at least one: 0, 1 and -2 all give a single run.
        // Of the negative values tested, only -1 is endless.
        int expected;
    } cases[] = {{0, 1}, {1, 1}, {-2, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        platform::core::Reset::all();
        std::vector<double> at;
        double start = now();
        Quick::call(0.5, [&] { at.push_back(now() - start); }, c.repeat);
        // Well past the last run due, at 3 x 0.5 = 1.5 s, so a run too many would be seen.
        Runtime::get().advance(5);
        ASSERT_EQ(int(at.size()), c.expected) << "repeat " << c.repeat;
        // One period apart, the first one period after the call.
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.5 * double(i + 1), 1.0 / 60 + 1e-9);
        EXPECT_EQ(Quick::pendingCallCount(), 0u);
    }
}

TEST_F(QuickCall, EndlessUntilRemoveAllCalls) {
    int endless = 0, once = 0, later = 0;
    Quick::call(0.1, [&] { ++endless; }, -1);
    Quick::call(3, [&] { ++once; });
    Runtime::get().advance(1.01);
    // About ten runs fit into 1.01 s; nine are enough, as each may slip to the next frame.
    EXPECT_GE(endless, 9);
    int seen = endless;
    Quick::removeAllCalls();
    EXPECT_EQ(Quick::pendingCallCount(), 0u);
    Runtime::get().advance(5);
    EXPECT_EQ(endless, seen);
    EXPECT_EQ(once, 0);
    // Clearing the queue doesn't close it: calls made afterwards run as usual.
    Quick::call(0.2, [&] { ++later; });
    Runtime::get().advance(0.5);
    EXPECT_EQ(later, 1);
}

TEST_F(QuickCall, RemoveAllCallsFromInsideACallback) {
    int a = 0, b = 0;
    // Clears the queue while it is being worked through. The second call, though due in this very
    // tick, must not run, and the first must not queue itself again.
    Quick::call(0.5, [&] { ++a; Quick::removeAllCalls(); }, -1);
    Quick::call(0.5, [&] { ++b; }, -1); // due in the same tick as the first
    Runtime::get().advance(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(QuickCall, IdenticalCallsAreIndependent) {
    int calls = 0;
    auto cb = [&] { ++calls; };
    Quick::call(0.25, cb);
    Quick::call(0.25, cb);
    EXPECT_EQ(Quick::pendingCallCount(), 2u);
    Runtime::get().advance(0.5);
    EXPECT_EQ(calls, 2);
}

TEST_F(QuickCall, ParametersBecomeTheArguments) {
    std::vector<Value> got;
    Quick::call(0.25, [&](const Quick::Params& p) { got = p; }, 0, {Value("x")});
    Runtime::get().advance(0.3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Value("x"));
}

TEST_F(QuickCall, SurvivesStoppingEveryTween) {
    int calls = 0;
    Quick::call(0.5, [&] { ++calls; });
    platform::animation::Juggler::main().purge(); // what a change of screen does
    Runtime::get().advance(1);
    EXPECT_EQ(calls, 1);
}

// The callback's copy of the token is the only one left after the reset, so the weak pointer tells
// when the callback is let go: still held after two of three runs, freed with the third.
TEST_F(QuickCall, PendingCallHoldsItsCallbackUntilTheLastCall) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> weak = token;
    int calls = 0;
    Quick::call(0.1, [token, &calls] { ++calls; }, 3);
    token.reset();
    Runtime::get().advance(0.25);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(weak.expired());
    Runtime::get().advance(0.2);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(weak.expired());
}

// Plain functions, because removeCall finds a call by comparing its callback and function pointers
// can be compared by value.
int plainA = 0, plainB = 0, plainP = 0;
void countA() { ++plainA; }
void countB() { ++plainB; }
void countP(const Quick::Params&) { ++plainP; }

TEST_F(QuickCall, RemoveCallCancelsOnlyTheMatchingCalls) {
    plainA = plainB = plainP = 0;
    Quick::call(0.5, countA);
    Quick::call(0.5, countA, 2);
    Quick::call(0.5, countB);
    // Delay, callback and repeat must all match. The parameters count as well: below, removing the
    // call with Value(1) leaves the one with Value(2) to run.
    Quick::removeCall(0.5, countA, 0);
    Runtime::get().advance(2);
    EXPECT_EQ(plainA, 2); // the repeat-2 call is another call
    EXPECT_EQ(plainB, 1);
    Quick::call(0.5, countP, 0, {Value(1)});
    Quick::call(0.5, countP, 0, {Value(2)});
    Quick::removeCall(0.5, countP, 0, {Value(1)});
    Runtime::get().advance(1);
    EXPECT_EQ(plainP, 1);
}

TEST_F(QuickCall, CallsOfOneLambdaExpressionAreCancelledOneByOne) {
    std::vector<int> ran;
    // One lambda expression, three captures: three different calls.
    auto make = [&ran](int i) { return Quick::Callback([&ran, i] { ran.push_back(i); }); };
    std::vector<Quick::CallHandle> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(Quick::call(0.5, make(i)));
    EXPECT_NE(handles[0], handles[1]);
    // Another callable of the same type is not one of them: it cancels nothing.
    Quick::removeCall(0.5, make(0), 0);
    // The handle names one call exactly, which is the way to cancel a lambda. Number 1 goes, so 0
    // and 2 run.
    Quick::removeCall(handles[1]);
    Runtime::get().advance(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));
    EXPECT_EQ(Quick::pendingCallCount(), 0u);
}

TEST_F(QuickCall, CallbacksMayScheduleCalls) {
    std::vector<double> at;
    double start = now();
    // Held in a std::function so that the lambda can name itself. It is captured by reference and
    // has to live until the last call has run.
    std::function<void()> step = [&] {
        at.push_back(now() - start);
        if (at.size() < 3) Quick::call(0.2, step);
    };
    Quick::call(0.2, step);
    Runtime::get().advance(2);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2], 0.6, 1.0 / 30);
}

// The first try is made at once, so four tries fall at 0, 2, 4 and 6 s. A try succeeds when its
// result equals the given value, and the failure callback runs once, after the last try.
TEST_F(QuickCall, RetryTriesFourTimesTwoSecondsApart) {
    std::vector<double> tries;
    int failures = 0;
    double start = now();
    Quick::retry([&] { tries.push_back(now() - start); return Value(false); }, Value(true), [&] { ++failures; });
    Runtime::get().advance(10);
    ASSERT_EQ(tries.size(), 4u);
    EXPECT_NEAR(tries[3], 6, 1.0 / 30);
    EXPECT_EQ(failures, 1);

    int n = 0;
    // Succeeds on the second try, which ends the series: n stays 2 and failures keeps its 1 from
    // above.
    Quick::retry([&] { return Value(++n == 2); }, Value(true), [&] { ++failures; });
    Runtime::get().advance(10);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(failures, 1);
}

} // namespace
