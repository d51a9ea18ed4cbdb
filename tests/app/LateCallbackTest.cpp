// The start-up's late steps (the engine's first frame, the retried start, the display-list
// mode's ready) run after the entry that asked for them may be gone: they must reach neither a
// destroyed entry nor another entry that was later made in the same storage.
#include "dravik/base/Application.h"
#include "dravik/device/System.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <ostream>

using dravik::base::Application;

namespace {

struct Opened : dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
ZV_CLASS_DEF(Opened, "tests", dravik::scene::GpuScene)

struct Probe : Application {
    int readies = 0, starts = 0;
    explicit Probe(bool boot) {
        if (boot) prepare();
    }
    void ready() override { ++readies; }
    void start(const dravik::base::ClassInfo* scene) override {
        ++starts;
        Application::start(scene);
    }
};

enum class Road { EngineFrame, RetriedStart, DisplayListReady };

struct Case {
    const char* name;
    Road road;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

struct LateCallbackTest : ::testing::TestWithParam<Case> {
    void SetUp() override {
        platform::core::Reset::all();
        dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
        Application::settings().stageWidth = 1080;
        Application::settings().stageHeight = 1920;
        Application::settings().headless = true;
        Application::settings().displayListMode = GetParam().road == Road::DisplayListReady;
        platform::render::Window::get().setSimulatedScreen(1920, 1080);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Boots an entry in `where` and leaves its late step pending.
    static Probe* bootAndLeavePending(void* where) {
        auto* app = new (where) Probe(true);
        if (GetParam().road == Road::RetriedStart) app->start(&Opened::staticClass()); // before ready()
        return app;
    }
};

TEST_P(LateCallbackTest, AnEntryGoneBeforeItsLateStepIsNotReached) {
    auto storage = std::make_unique<std::byte[]>(sizeof(Probe));
    bootAndLeavePending(storage.get())->~Probe();
    storage.reset(); // freed: touching it now is a use after free
    platform::core::Runtime::get().advance(0.5);
    EXPECT_EQ(Application::current(), nullptr);
}

TEST_P(LateCallbackTest, ALaterEntryInTheSameStorageGetsNoneOfTheFormerSteps) {
    alignas(Probe) std::byte storage[sizeof(Probe)];
    bootAndLeavePending(storage)->~Probe();
    auto* later = new (storage) Probe(false); // made, never booted: nothing of its own is pending
    platform::core::Runtime::get().advance(0.5);
    EXPECT_EQ(later->readies, 0);
    EXPECT_EQ(later->starts, 0);
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene, nullptr);
    later->~Probe();
}

INSTANTIATE_TEST_SUITE_P(Roads, LateCallbackTest,
                         ::testing::Values(Case{"EngineFrame", Road::EngineFrame},
                                           Case{"RetriedStart", Road::RetriedStart},
                                           Case{"DisplayListReady", Road::DisplayListReady}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
