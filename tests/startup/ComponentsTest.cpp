// The widget registry: which widgets each screen builds, in which order, and with which values.
#include "StartupFixture.h"
#include "architecture/Skins.h"
#include "components/BackButton.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/utilities/Save.h"
#include "platform/input/TouchProcessor.h"

using namespace startuptest;
using dravik::components::SpinnerRing;

namespace {

// A screen that bears one of the game's screen names.
struct Named : dravik::scene::GpuScene {
    // The descriptor is built per object from the name given at run time, so one struct can pose
    // as each screen in the tables below.
    explicit Named(std::string name) : info_{"scenes", std::move(name), &GpuScene::staticClass(), nullptr} {}
    // Returns a reference into the object, so the descriptor lives only as long as the screen.
    const dravik::base::ClassInfo& classInfo() const override { return info_; }
    dravik::base::ClassInfo info_;
};

class ComponentsTest : public StartupFixture {
protected:
    // Sets up by hand, without entry::Main, an engine stage, a screen size, the touch root, the
    // store and the assets, and only then fills the widget registry.
    void SetUp() override {
        StartupFixture::SetUp();
        using dravik::base::Application;
        Application::settings().fullScreenNoStretch = true;
        Application::settings().engineStage = dravik::fullscreen::FullScreenExtension::createEngine(1080, 1920);
        // A 1080 x 1920 design on a 1080 x 2340 screen, 420 taller than the design. The size must
        // be set before Components::init, because the spinner's centre is measured while the
        // registry is filled.
        dravik::fullscreen::FullScreenExtension::resize(1080, 1920, "", "", 1080, 2340);
        platform::input::TouchProcessor::get().setRoot(Application::settings().engineStage);
        dravik::utilities::Save::init("HalvexVorlap", true);
        loadAssets();
        components::Components::init();
        scenes::UpwardCalls::install();
    }
    static void loadAssets() {
        using dravik::base::Assets;
        bool done = false;
        for (const char* f : {"res/sheets/loading", "res/audio/loading", "res/parts", "res/audio/rest", "res/sheets/rest"})
            Assets::queue(f);
        architecture::Skins::init();
        Assets::load([&] { done = true; });
        // Steps virtual frames, for at most 10 seconds, until the load callback sets the flag, so
        // SetUp goes on with the assets in.
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    // The screen `name`, placed on the stage so that it builds its widgets.
    static std::shared_ptr<Named> build(const std::string& name) {
        auto screen = std::make_shared<Named>(name);
        dravik::base::Application::settings().engineStage->addChild(screen);
        return screen;
    }
    // Names the widgets in the order the screen holds them, then takes the screen off the stage so
    // that screens do not pile up there from case to case.
    static std::vector<std::string> widgetsOf(const std::string& name) {
        std::vector<std::string> out;
        auto screen = build(name);
        for (const auto& w : screen->widgets()) out.push_back(w->className());
        screen->removeFromParent();
        return out;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ComponentsTest, EachScreenBuildsItsWidgetsInRegistrationOrder) {
    // The plain list shared by MultiplayerMenu, Credits and Friends.
    const Names framed = {"Background", "CustomError", "SpinnerRing", "BackButton"};
    const std::vector<std::pair<std::string, Names>> cases = {
        {"Loading", {"Background", "SpinnerRing", "VorlapLogo", "HalvexLogo"}},
        {"Login", {"Background", "CustomError", "SpinnerRing", "TransferDialog", "VorlapLogo", "HalvexLogo",
                   "LoginInfo", "Shadow"}},
        {"Register", {"Background", "CustomError", "SpinnerRing", "BackButton", "VorlapLogo", "HalvexLogo",
                      "LoginInfo"}},
        {"ForgotPassword", {"Background", "CustomError", "SpinnerRing", "BackButton", "VorlapLogo", "HalvexLogo",
                            "LoginInfo"}},
        {"Menu", {"Background", "CustomError", "SpinnerRing", "ModeSelector", "Banner", "Burger", "Tutorial",
                  "RankDialog"}},
        {"Game", {"Background", "CustomError", "SpinnerRing", "Quiz", "Timer", "Categories", "VersusProfiles",
                  "Powerups"}},
        {"Results", {"Background", "CustomError", "SpinnerRing", "VersusProfiles", "RankDialog"}},
        {"PregameSplash", {"CustomError", "SpinnerRing", "BackButton", "PlayerList"}},
        {"StandaloneLeaderboard", {"Background", "CustomError", "SpinnerRing"}},
        {"MultiplayerMenu", framed},
        {"Credits", framed},
        {"Settings", {"Background", "CustomError", "SpinnerRing", "BackButton", "ProfileSelector"}},
        {"Friends", framed},
    };
    // The lists are compared whole, so a missing, extra or moved widget fails: a Loading screen
    // with CustomError, say, or a Menu with Burger ahead of Banner. EXPECT_EQ lets the remaining
    // screens run after a mismatch.
    for (const auto& [screen, expected] : cases) EXPECT_EQ(widgetsOf(screen), expected) << screen;
}

TEST_F(ComponentsTest, TheSpinnerTakesItsScreensValues) {
    struct Expect {
        std::string screen;
        uint32_t color;
        int radius, thickness;
    };
    // A ring built without the registry gives the expected value wherever a screen sets none.
    // PregameSplash must show 100 and 25 with the default color; Menu must keep all three
    // defaults. A new default color in SpinnerRing therefore needs no change here.
    const SpinnerRing defaults;
    for (const auto& e : {Expect{"Loading", 0x049FD9, 100, 25}, Expect{"Results", 0x049FD9, 100, 25},
                          Expect{"PregameSplash", defaults.color, 100, 25},
                          Expect{"Menu", defaults.color, defaults.radius, defaults.thickness}}) {
        auto screen = build(e.screen);
        auto spinner = screen->getComponent<SpinnerRing>();
        // Ends the test when the spinner is missing, as the lines below read through the pointer.
        ASSERT_TRUE(spinner) << e.screen;
        EXPECT_EQ(spinner->color, e.color) << e.screen;
        EXPECT_EQ(spinner->radius, e.radius) << e.screen;
        EXPECT_EQ(spinner->thickness, e.thickness) << e.screen;
        if (e.screen == "Loading") {
            // Centred on the visible screen as measured when the registry was filled.
            EXPECT_DOUBLE_EQ(spinner->x(), dravik::device::Screen::centerX());
            EXPECT_DOUBLE_EQ(spinner->y(), dravik::device::Screen::centerY());
        }
        screen->removeFromParent();
    }
}

TEST_F(ComponentsTest, TheDarkBackArrowOnItsFourScreens) {
    // Three screens take the dark image; Friends is the contrast, whose button must show
    // back_button.
    for (const auto& [screen, image] : std::vector<std::pair<std::string, std::string>>{
             {"PregameSplash", "back_button_drk"}, {"Register", "back_button_drk"},
             {"MultiplayerMenu", "back_button_drk"}, {"Friends", "back_button"}}) {
        auto s = build(screen);
        auto back = s->getComponent<components::BackButton>();
        ASSERT_TRUE(back) << screen;
        EXPECT_EQ(back->buttonImage, image) << screen;
        s->removeFromParent();
    }
}

TEST_F(ComponentsTest, ScreenNamesAreStableDescriptors) {
    const auto& a = components::Components::screen("Menu");
    // The addresses are compared, not the names: a second lookup must hand back the same object,
    // so that a screen's descriptor can be recognised by its pointer.
    EXPECT_EQ(&a, &components::Components::screen("Menu"));
    EXPECT_EQ(a.name, "Menu");
    // The descriptor carries the name but cannot be used to make a screen.
    EXPECT_FALSE(a.creatable());
}
