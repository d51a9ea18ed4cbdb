// Delayed calls, timer calls and tweens that belong to an owner: once the owner is gone or no
// longer current when they come due, they are dropped. Every callback here writes through a raw
// pointer to its owner, so a callback that ran after its owner was freed would touch freed memory
// (and the address sanitizer build would stop on it).
#include "architecture/RequestOwner.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Owner.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using dravik::scene::GpuScene;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using platform::animation::Juggler;
using platform::core::Owner;
using platform::core::Runtime;

namespace {

// What a callback belongs to; its callbacks count on it.
struct Thing {
    int touched = 0;
};

// A tween target with one numeric property.
struct Dial : platform::core::Properties {
    double value = 0;
    std::optional<Accessor> numberProperty(const std::string& name) override {
        if (name != "value") return std::nullopt;
        return Accessor{[this] { return value; }, [this](double v) { value = v; }};
    }
};

enum class Kind { JugglerCall, QuickCall, RepeatingQuickCall, Tween };
// What becomes of the owner before the callback is due.
enum class Fate { Stays, Destroyed, NoLongerCurrent };

const char* name(Kind k) {
    switch (k) {
    case Kind::JugglerCall: return "juggler call";
    case Kind::QuickCall: return "timer call";
    case Kind::RepeatingQuickCall: return "repeating timer call";
    case Kind::Tween: return "tween";
    }
    return "?";
}
const char* name(Fate f) {
    switch (f) {
    case Fate::Stays: return "stays";
    case Fate::Destroyed: return "destroyed";
    case Fate::NoLongerCurrent: return "no longer current";
    }
    return "?";
}

class OwnedCall : public ::testing::Test {
protected:
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override {
        SceneController::state().currentScene = nullptr;
        platform::core::Reset::all();
    }
};

TEST_F(OwnedCall, DroppedOnceTheOwnerIsGoneOrNotCurrent) {
    const Kind kinds[] = {Kind::JugglerCall, Kind::QuickCall, Kind::RepeatingQuickCall, Kind::Tween};
    const Fate fates[] = {Fate::Stays, Fate::Destroyed, Fate::NoLongerCurrent};
    for (Kind kind : kinds) {
        for (Fate fate : fates) {
            SCOPED_TRACE(std::string(name(kind)) + ", owner " + name(fate));
            platform::core::Reset::all();
            auto thing = std::make_shared<Thing>();
            Thing* raw = thing.get();
            auto current = std::make_shared<bool>(true);
            Owner owner = Owner::of(thing, [current] { return *current; });
            int ran = 0, completed = 0;
            auto dial = std::make_shared<Dial>();
            auto touch = [raw, &ran] {
                ++raw->touched;
                ++ran;
            };
            switch (kind) {
            case Kind::JugglerCall: Juggler::main().delayCall(touch, 1.0, owner); break;
            case Kind::QuickCall: Quick::call(1.0, touch, 0, owner); break;
            case Kind::RepeatingQuickCall: Quick::call(0.25, touch, -1, owner); break;
            case Kind::Tween:
                Juggler::main()
                    .tween(dial, 2.0, platform::animation::Easing::linear, owner)
                    ->animate("value", 100)
                    .onUpdate(touch)
                    .onComplete([raw, &completed] {
                        ++raw->touched;
                        ++completed;
                    });
                break;
            }
            Runtime::get().advance(0.5);
            const int ranBefore = ran;
            const double valueBefore = dial->value;
            if (fate == Fate::Destroyed) thing.reset();
            if (fate == Fate::NoLongerCurrent) *current = false;
            Runtime::get().advance(3);

            if (fate == Fate::Stays) {
                EXPECT_GT(ran, ranBefore);
                if (kind == Kind::Tween) {
                    EXPECT_EQ(completed, 1);
                    EXPECT_NEAR(dial->value, 100, 1e-6);
                }
                continue;
            }
            EXPECT_EQ(ran, ranBefore) << "ran after its owner went";
            EXPECT_EQ(completed, 0);
            if (kind == Kind::Tween) {
                EXPECT_DOUBLE_EQ(dial->value, valueBefore) << "the tween went on";
            }
            // Nothing of it is left waiting.
            EXPECT_EQ(Quick::pendingCallCount(), 0u);
            EXPECT_EQ(Juggler::main().size(), 0u);
        }
    }
}

TEST_F(OwnedCall, OwnerIsKeptAliveWhileItsCallbackRuns) {
    // A callback that lets go of the last outside handle of its owner may still use it.
    enum class Via { Juggler, Timer };
    for (Via via : {Via::Juggler, Via::Timer}) {
        SCOPED_TRACE(via == Via::Juggler ? "juggler call" : "timer call");
        platform::core::Reset::all();
        auto thing = std::make_shared<Thing>();
        std::weak_ptr<Thing> seen = thing;
        bool aliveAtEnd = false;
        auto drop = [&thing, raw = thing.get(), &seen, &aliveAtEnd] {
            thing.reset();
            ++raw->touched;
            aliveAtEnd = !seen.expired();
        };
        if (via == Via::Juggler) Juggler::main().delayCall(drop, 0.1, Owner::of(thing));
        else Quick::call(0.1, drop, 0, Owner::of(thing));
        Runtime::get().advance(0.5);
        EXPECT_TRUE(aliveAtEnd);
        EXPECT_TRUE(seen.expired());
    }
}

TEST_F(OwnedCall, ScreenOwnedCallsFollowTheCurrentScreen) {
    // A screen's calls run while it is the current screen; not once another one is, nor once it
    // is gone.
    struct Case {
        const char* what;
        bool replaced, destroyed, runs;
    } cases[] = {
        {"still current", false, false, true},
        {"another screen is current", true, false, false},
        {"gone", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::Reset::all();
        auto screen = std::make_shared<GpuScene>();
        SceneController::state().currentScene = screen;
        int ran = 0;
        GpuScene* raw = screen.get();
        auto touch = [raw, &ran] {
            raw->setAlpha(0.5);
            ++ran;
        };
        Juggler::main().delayCall(touch, 1.0, architecture::RequestOwner::screen(*screen));
        Quick::call(1.0, touch, 0, architecture::RequestOwner::screen(*screen));
        auto other = std::make_shared<GpuScene>();
        if (c.replaced) SceneController::state().currentScene = other;
        if (c.destroyed) screen.reset();
        Runtime::get().advance(2);
        EXPECT_EQ(ran, c.runs ? 2 : 0);
        SceneController::state().currentScene = nullptr;
    }
}

} // namespace
