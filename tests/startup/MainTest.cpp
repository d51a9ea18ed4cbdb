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
    entry::Main app;
    EXPECT_TRUE(Application::gestures);
    EXPECT_EQ(Application::stageWidth.value_or(0), 1080);
    EXPECT_EQ(Application::stageHeight.value_or(0), 1920);
    EXPECT_EQ(Application::color, 0xFFFFFFu);
    EXPECT_EQ(Application::initialScene, &scenes::Loading::staticClass());
    EXPECT_EQ(Application::idleMode, "keepAwake");
    EXPECT_TRUE(Application::fullScreenNoStretch);
    EXPECT_FALSE(Application::fullScreen);
    EXPECT_TRUE(Application::onExit);
    EXPECT_TRUE(Application::onInvoke);
    // Phones only.
    EXPECT_FALSE(Application::onDeactivate);
    EXPECT_FALSE(Application::onActivate);
    EXPECT_FALSE(Application::onSuspend);
    // 0.85 of the largest design-shaped size in 1920 x 1080 (scale 0.5625), at 150, 65.
    EXPECT_DOUBLE_EQ(app.windowScale(), 0.5625 * 0.85);
    auto& win = platform::render::Window::get();
    EXPECT_EQ(win.width(), 516);
    EXPECT_EQ(win.height(), 918);
    EXPECT_EQ(Application::windowX, 150);
    EXPECT_EQ(Application::windowY, 65);
    // No application variable is asked for on a desktop.
    EXPECT_EQ(service->count("GetAppVar"), 0u);
}

TEST_F(MainTest, TheLeaderboardEditionFillsTheScreenWithoutSizingAWindow) {
    AppContext::state().isLeaderboard = true;
    entry::Main app;
    EXPECT_TRUE(Application::fullScreen);
    EXPECT_EQ(Application::displayState, Application::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(Application::windowX, 10);
    EXPECT_EQ(Application::windowY, 10);
    EXPECT_DOUBLE_EQ(app.windowScale(), 1);
}

TEST_F(MainTest, PhonesAttachTheBackgroundHandlersAndAskForTheSocialNetworkId) {
    struct Case {
        const char* version;
        const char* os;
        bool suspend;
    };
    for (const Case& c : {Case{"AND 30,0", "Linux 4.19", true}, Case{"IOS 16,0", "iPhone OS 16.0", false}}) {
        TearDown();
        SetUp();
        System::overrideRuntime(c.version, c.os);
        entry::Main app;
        EXPECT_TRUE(Application::onDeactivate) << c.version;
        EXPECT_TRUE(Application::onActivate) << c.version;
        EXPECT_EQ(static_cast<bool>(Application::onSuspend), c.suspend) << c.version;
        ASSERT_EQ(service->count("GetAppVar"), 1u) << c.version;
        EXPECT_EQ(service->last().param("name"), "FacebookSecret");
        // A phone runs in interactive full screen: no window sizing.
        EXPECT_DOUBLE_EQ(app.windowScale(), 1) << c.version;
    }
}

TEST_F(MainTest, ReadyRegistersTheWidgetsAndOpensTheLoadingScreen) {
    entry::Main app;
    EXPECT_EQ(current(), "");
    ASSERT_TRUE(runUntil([] { return current() == "Loading"; }));
    auto loading = dravik::scene::SceneController::currentScene;
    // Its spinner came from the registry, with the loading screen's customization.
    auto spinner = loading->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->color, 0x049FD9u);
    EXPECT_EQ(spinner->radius, 100);
    EXPECT_EQ(spinner->thickness, 25);
    // The loading folders were loaded first.
    EXPECT_TRUE(dravik::base::Assets::getAudio("loading"));
}
