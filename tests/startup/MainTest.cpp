// The entry's start-up settings, its extensions on phones, and the road to the loading screen.
#include "StartupFixture.h"
#include "architecture/AppContext.h"
#include "dravik/components/SpinnerRing.h"
#include "entry/Main.h"
#include "scenes/Loading.h"

using namespace startuptest;
using architecture::AppContext;
using dravik::base::Application;
using dravik::device::System;

namespace {
using MainTest = StartupFixture;
} // namespace

TEST_F(MainTest, DesktopSettingsAndTheWindowAtItsShareOfTheDisplay) {
    // The settings are written by the constructor; no frame runs in this test.
    entry::Main app;
    EXPECT_TRUE(Application::settings().gestures);
    EXPECT_EQ(Application::settings().stageWidth.value_or(0), 1080);
    EXPECT_EQ(Application::settings().stageHeight.value_or(0), 1920);
    EXPECT_EQ(Application::settings().color, 0xFFFFFFu);
    EXPECT_EQ(Application::settings().initialScene, &scenes::Loading::staticClass());
    EXPECT_EQ(Application::settings().idleMode, "keepAwake");
    EXPECT_TRUE(Application::settings().fullScreenNoStretch);
    EXPECT_FALSE(Application::settings().fullScreen);
    EXPECT_TRUE(Application::settings().onExit);
    EXPECT_TRUE(Application::settings().onInvoke);
    // Phones only.
    EXPECT_FALSE(Application::settings().onDeactivate);
    EXPECT_FALSE(Application::settings().onActivate);
    EXPECT_FALSE(Application::settings().onSuspend);
    // 0.85 of the largest design-shaped size in 1920 x 1080 (scale 0.5625), at 150, 65.
    EXPECT_DOUBLE_EQ(app.windowScale(), 0.5625 * 0.85);
    auto& win = platform::render::Window::get();
    // The scale is 0.5625 x 0.85 = 0.478125. The width is 1080 x 0.478125 = 516.375, a whole 516
    // in pixels; the height is 1920 x 0.478125 = 918 exactly.
    EXPECT_EQ(win.width(), 516);
    EXPECT_EQ(win.height(), 918);
    EXPECT_EQ(Application::settings().windowX, 150);
    EXPECT_EQ(Application::settings().windowY, 65);
    // No application variable is asked for on a desktop.
    EXPECT_EQ(service->count("GetAppVar"), 0u);
}

TEST_F(MainTest, TheLeaderboardEditionFillsTheScreenWithoutSizingAWindow) {
    // Set before Main is built, since its constructor reads the flag to choose between full screen
    // and a sized window.
    AppContext::state().isLeaderboard = true;
    entry::Main app;
    EXPECT_TRUE(Application::settings().fullScreen);
    EXPECT_EQ(Application::settings().displayState, Application::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(Application::settings().windowX, 10);
    EXPECT_EQ(Application::settings().windowY, 10);
    // The scale stays at 1 when no window is sized.
    EXPECT_DOUBLE_EQ(app.windowScale(), 1);
}

TEST_F(MainTest, PhonesAttachTheBackgroundHandlersAndAskForTheSocialNetworkId) {
    struct Case {
        const char* version;
        const char* os;
        bool suspend;
    };
    for (const Case& c : {Case{"AND 30,0", "Linux 4.19", true}, Case{"IOS 16,0", "iPhone OS 16.0", false}}) {
        // Each platform needs a fresh run, so the fixture is taken down and set up by hand. The
        // calls stay paired: this TearDown ends the SetUp made by the test framework or by the
        // previous turn, and the framework's own TearDown ends the last one. The previous turn's
        // Main is already destroyed by then, as it goes out of scope at the end of the loop body.
        TearDown();
        SetUp();
        // Comes after SetUp, which puts the Linux override in place, and before Main, whose
        // constructor reads the platform.
        System::overrideRuntime(c.version, c.os);
        entry::Main app;
        EXPECT_TRUE(Application::settings().onDeactivate) << c.version;
        EXPECT_TRUE(Application::settings().onActivate) << c.version;
        EXPECT_EQ(static_cast<bool>(Application::settings().onSuspend), c.suspend) << c.version;
        // Stops here unless exactly one such request was made, before its parameters are read
        // below.
        ASSERT_EQ(service->count("GetAppVar"), 1u) << c.version;
        EXPECT_EQ(service->last().param("name"), "FacebookSecret");
        // A phone runs in interactive full screen: no window sizing.
        EXPECT_DOUBLE_EQ(app.windowScale(), 1) << c.version;
    }
}

TEST_F(MainTest, ReadyRegistersTheWidgetsAndOpensTheLoadingScreen) {
    entry::Main app;
    // Building Main opens no screen; the loading screen appears only once frames run.
    EXPECT_EQ(current(), "");
    ASSERT_TRUE(runUntil([] { return current() == "Loading"; }));
    auto loading = dravik::scene::SceneController::state().currentScene;
    // Its spinner came from the registry, with the loading screen's customization.
    auto spinner = loading->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->color, 0x049FD9u);
    EXPECT_EQ(spinner->radius, 100);
    EXPECT_EQ(spinner->thickness, 25);
    // The loading folders were loaded first.
    EXPECT_TRUE(dravik::base::Assets::getAudio("loading"));
}
