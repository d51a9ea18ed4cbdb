#include "dravik/base/Application.h"
#include "dravik/device/Screen.h"
#include "dravik/device/System.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/extensions/Invocation.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <gtest/gtest.h>

using dravik::base::Application;
using dravik::device::System;

namespace {

struct First : dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
struct Other : dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
ZV_CLASS_DEF(First, "tests", dravik::scene::GpuScene)
ZV_CLASS_DEF(Other, "tests", dravik::scene::GpuScene)

struct Entry : Application {
    int readies = 0;
    const dravik::base::ClassInfo* startWith = &Other::staticClass();
    Entry() { prepare(); }
    void ready() override {
        ++readies;
        start(startWith);
    }
};

struct AppTest : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        dravik::scene::SceneController::reset();
        System::overrideRuntime("LNX 1,0", "Linux 6.1");
        Application::settings().stageWidth = 1080;
        Application::settings().stageHeight = 1920;
        Application::settings().fullScreenNoStretch = true;
        Application::settings().headless = true;
        platform::render::Window::get().setSimulatedScreen(1920, 1080);
    }
    void TearDown() override { platform::core::Reset::all(); }
};

} // namespace

TEST_F(AppTest, StartUpOrderAndInitialScene) {
    Application::settings().initialScene = &First::staticClass();
    Entry app;
    // ready() never runs inside the entry's construction.
    EXPECT_EQ(app.readies, 0);
    ASSERT_TRUE(Application::settings().engineStage);
    platform::core::Runtime::get().frame();
    EXPECT_EQ(app.readies, 1);
    // initialScene wins over the class start() was given.
    auto current = dravik::scene::SceneController::state().currentScene;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->className(), "First");
    // The placeholder root was taken away; the screen sits on the inner stage.
    EXPECT_TRUE(current->stage() != nullptr);
    EXPECT_EQ(dravik::device::Screen::stageWidth(), 1080);
}

TEST_F(AppTest, StartBeforeReadyWaitsAndASecondStartChangesNothing) {
    struct Early : Entry {
        void ready() override { ++readies; }
    };
    Early app;
    // Before ready(): in the no-stretch mode the engine stage holds only the inner stage's
    // container, which must stay where it is.
    app.start(&First::staticClass());
    auto& rt = platform::core::Runtime::get();
    rt.advance(0.5);
    EXPECT_EQ(app.readies, 1);
    auto first = dravik::scene::SceneController::state().currentScene;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->className(), "First");
    auto container = dravik::fullscreen::FullScreenExtension::container();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->parent(), Application::settings().engineStage.get());
    EXPECT_TRUE(first->stage() != nullptr);
    // A second start opens nothing and removes nothing.
    const int children = Application::settings().engineStage->numChildren();
    app.start(&Other::staticClass());
    rt.advance(0.5);
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene, first);
    EXPECT_EQ(Application::settings().engineStage->numChildren(), children);
    EXPECT_TRUE(first->stage() != nullptr);
}

TEST_F(AppTest, WindowScaleAndSizes) {
    Entry app;
    app.setWindowScale(0.85);
    EXPECT_DOUBLE_EQ(app.windowScale(), 0.478125);
    EXPECT_EQ(Application::settings().windowWidth, 516);
    EXPECT_EQ(Application::settings().windowHeight, 918);
    EXPECT_TRUE(Application::toggleFullScreen());
    EXPECT_FALSE(Application::toggleFullScreen());
}

TEST_F(AppTest, DesignSizeWindowWhenEitherSizeIsUnset) {
    Application::settings().windowWidth = -1;
    Application::settings().windowHeight = 700;
    Entry app;
    EXPECT_EQ(platform::render::Window::get().width(), 1080);
    EXPECT_EQ(platform::render::Window::get().height(), 1920);
}

TEST_F(AppTest, EscapeQuitsOnDesktopsOnly) {
    struct Case { const char* version; const char* os; bool quitOnEscape; bool quits; };
    for (const Case& c : {Case{"LNX 1,0", "Linux 6.1", true, true}, Case{"LNX 1,0", "Linux 6.1", false, false},
                          Case{"AND 30,0", "Linux 4.19", true, false}}) {
        SetUp();
        System::overrideRuntime(c.version, c.os);
        Application::settings().quitOnEscape = c.quitOnEscape;
        Entry app;
        platform::core::Runtime::get().frame();
        platform::input::NativeStage::get().keyDown(27);
        EXPECT_EQ(platform::core::Runtime::get().quitRequested(), c.quits) << c.version << c.quitOnEscape;
        platform::core::Reset::all();
    }
}

TEST_F(AppTest, HooksAreAttachedOnlyWhenSet) {
    int activations = 0, exits = 0;
    Application::settings().onActivate = [&](platform::display::Event&) { ++activations; };
    Entry app;
    auto& native = platform::input::NativeStage::get();
    native.dispatchEventWith(platform::input::NativeStage::ACTIVATE);
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(native.hasEventListener(platform::input::NativeStage::DEACTIVATE));
    // Without a window (headless) the closing hook is not attached.
    Application::settings().onExit = [&](platform::display::Event&) { ++exits; };
    native.requestClose();
    EXPECT_EQ(exits, 0);
}

TEST_F(AppTest, OutsideTheNoStretchModeTheDesignIsFittedIntoTheWindow) {
    Application::settings().fullScreenNoStretch = false;
    Application::settings().color = 0xFF0000;
    Entry app;
    auto& rt = platform::core::Runtime::get();
    rt.frame();
    Application::setNativeWindow(1000, 1000);
    rt.frame();
    // s = min(1000 / 1080, 1000 / 1920): the design, 562.5 by 1000 pixels, centred.
    const auto vp = Application::settings().viewPort;
    EXPECT_DOUBLE_EQ(vp.x, 218.75);
    EXPECT_NEAR(vp.y, 0, 1e-9);
    EXPECT_DOUBLE_EQ(vp.width, 562.5);
    EXPECT_DOUBLE_EQ(vp.height, 1000);
    EXPECT_DOUBLE_EQ(Application::settings().engineStage->stageWidth(), 1080);
    EXPECT_DOUBLE_EQ(Application::settings().engineStage->stageHeight(), 1920);
    // Pointer pixels reach the stage through the view port.
    double x = 0, y = 0;
    platform::input::NativeStage::get().pixelToStage(500, 500, x, y);
    EXPECT_NEAR(x, 540, 1e-9);
    EXPECT_NEAR(y, 960, 1e-9);
    // The design area is drawn in the middle; the margins show the stage's colour.
    Application::settings().engineStage->addChild(platform::display::Quad::create(1080, 1920, 0x0000FF));
    rt.frame();
    auto& win = platform::render::Window::get();
    EXPECT_EQ(win.pixel(500, 500) >> 8, 0x0000FFu);
    EXPECT_EQ(win.pixel(100, 500) >> 8, 0xFF0000u);
    EXPECT_EQ(win.pixel(900, 500) >> 8, 0xFF0000u);
}

TEST_F(AppTest, SettingsReachThePlatform) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    struct Case {
        const char* idleMode;
        bool multiTouch;
        const char* quality;
        bool showStats;
    };
    for (const Case& c : {Case{"keepAwake", false, "low", true}, Case{"normal", true, "high", false}}) {
        SetUp();
        Application::settings().idleMode = c.idleMode;
        Application::settings().multiTouch = c.multiTouch;
        Application::settings().quality = c.quality;
        Application::settings().showStats = c.showStats;
        Entry app;
        platform::core::Runtime::get().advance(1);
        SCOPED_TRACE(c.idleMode);
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, std::string(c.idleMode) != "keepAwake");
        EXPECT_EQ(platform::input::TouchProcessor::get().multiTouch(), c.multiTouch);
        EXPECT_EQ(platform::display::TextureData::smoothing(), std::string(c.quality) != "low");
        // The statistics display sits on top of the engine stage and counts frames.
        auto& stage = *Application::settings().engineStage;
        auto top = std::dynamic_pointer_cast<platform::render::FrameStats>(stage.getChildAt(stage.numChildren() - 1));
        EXPECT_EQ(top != nullptr, c.showStats);
        if (top) {
            EXPECT_EQ(top->text().rfind("FPS 60", 0), 0u) << top->text();
            EXPECT_DOUBLE_EQ(top->scaleX(), 2);
        }
        platform::core::Reset::all();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(AppTest, InvokeComesOnlyFromTheRuntimesLaunch) {
    std::vector<platform::extensions::Invocation::Arguments> seen;
    Application::settings().onInvoke = [&](platform::display::Event& e) {
        seen.push_back(std::any_cast<platform::extensions::Invocation::Arguments>(e.data()));
    };
    Entry app;
    platform::core::Runtime::get().advance(0.5);
    EXPECT_TRUE(seen.empty()) << "the shell invokes nothing by itself";
    platform::extensions::Invocation::dispatch({"zorpvantle://open"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at(0), "zorpvantle://open");
}
