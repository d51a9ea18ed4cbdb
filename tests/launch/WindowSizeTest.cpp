// --screen WxH in a window: the window takes that size where it stands, and the design surface
// is fitted into it, centred, without stretching.
#include "dravik/base/Application.h"
#include "dravik/device/System.h"
#include "launch/ScriptPlayer.h"
#include "launch/Startup.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include <gtest/gtest.h>

namespace {

using dravik::base::Application;

// A desktop application on the design surface, its window at a share of a 1920 x 1080 display.
class Desktop : public Application {
public:
    Desktop() {
        settings().stageWidth = 1080;
        settings().stageHeight = 1920;
        settings().fullScreenNoStretch = true;
        settings().windowX = 150;
        settings().windowY = 65;
        prepare();
        setWindowScale(0.85);
        setNativeWindow(settings().windowWidth, settings().windowHeight, settings().windowX, settings().windowY);
    }
};

class WindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
        Application::settings().headless = true;
        platform::render::Window::get().setSimulatedScreen(1920, 1080);
    }
    void TearDown() override {
        platform::core::Reset::all();
        dravik::device::System::clearOverride();
    }
};

struct SizeCase {
    int w, h;
    double centreX, centreY; // where the design's centre (540, 960) lands, in pixels
    double scale;            // design units to pixels
};

} // namespace

TEST_F(WindowSizeTest, TheWindowTakesTheGivenSizeAndTheDesignIsFittedIntoIt) {
    for (const SizeCase& c : {SizeCase{600, 800, 300, 400, 800.0 / 1920}, SizeCase{900, 700, 450, 350, 700.0 / 1920},
                              SizeCase{1080, 1920, 540, 960, 1}, SizeCase{400, 2000, 200, 1000, 400.0 / 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TearDown();
        SetUp();
        Desktop app;
        auto& win = platform::render::Window::get();
        ASSERT_EQ(win.width(), 516); // before: its share of the display
        launch::Options o;
        o.screenW = c.w;
        o.screenH = c.h;
        launch::Startup::sizeWindow(o);
        EXPECT_EQ(win.width(), c.w);
        EXPECT_EQ(win.height(), c.h);
        EXPECT_EQ(win.x(), 150);
        EXPECT_EQ(win.y(), 65);
        // Touch points are in the engine stage's units, which cover the whole window.
        ASSERT_TRUE(Application::settings().engineStage);
        const double toPixels = c.w / Application::settings().engineStage->stageWidth();
        EXPECT_NEAR(c.h / Application::settings().engineStage->stageHeight(), toPixels, 1e-3); // no stretching (the stage is whole units)
        const auto centre = launch::ScriptPlayer::toScreen(540, 960);
        EXPECT_NEAR(centre.x * toPixels, c.centreX, 1);
        EXPECT_NEAR(centre.y * toPixels, c.centreY, 1);
        const auto corner = launch::ScriptPlayer::toScreen(540 + 100, 960 + 100);
        EXPECT_NEAR((corner.x - centre.x) * toPixels, 100 * c.scale, 1);
        EXPECT_NEAR((corner.y - centre.y) * toPixels, 100 * c.scale, 1);
    }
}

TEST_F(WindowSizeTest, WithoutScreenTheWindowKeepsItsShareOfTheDisplay) {
    Desktop app;
    launch::Startup::sizeWindow(launch::Options{});
    EXPECT_EQ(platform::render::Window::get().width(), 516);
    EXPECT_EQ(platform::render::Window::get().height(), 918);
}
