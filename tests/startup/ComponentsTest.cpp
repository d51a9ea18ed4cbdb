// The widget registry: what each screen gets.
#include "StartupFixture.h"
#include "components/Components.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"

using namespace startuptest;
using dravik::components::SpinnerRing;

namespace {

// Screens by name, made from descriptors that carry the game's screen names.
template <const char* Name>
struct Named : dravik::scene::GpuScene {
    const dravik::base::ClassInfo& classInfo() const override {
        static const dravik::base::ClassInfo info{"scenes", Name, &GpuScene::staticClass(),
                                                  [] { return std::make_shared<Named>(); }};
        return info;
    }
};
constexpr char kLoading[] = "Loading", kSplash[] = "PregameSplash", kMenu[] = "Menu";

class ComponentsTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        using dravik::base::Application;
        Application::fullScreenNoStretch = true;
        Application::engineStage = dravik::fullscreen::FullScreenExtension::createEngine(1080, 1920);
        dravik::fullscreen::FullScreenExtension::resize(1080, 1920, "", "", 1080, 2340);
        components::Components::init();
    }
    template <class Screen>
    std::shared_ptr<SpinnerRing> spinnerOn() {
        auto screen = std::make_shared<Screen>();
        dravik::base::Application::engineStage->addChild(screen);
        EXPECT_EQ(screen->widgets().size(), 1u);
        return screen->template getComponent<SpinnerRing>();
    }
};

} // namespace

TEST_F(ComponentsTest, TheSpinnerIsOnEveryScreenWithItsScreensCustomization) {
    struct Expect {
        uint32_t color;
        int radius, thickness;
    };
    const SpinnerRing defaults;
    auto loading = spinnerOn<Named<kLoading>>();
    auto splash = spinnerOn<Named<kSplash>>();
    auto menu = spinnerOn<Named<kMenu>>();
    ASSERT_TRUE(loading && splash && menu);
    // Centred on the visible screen as measured when the registry was filled.
    EXPECT_DOUBLE_EQ(loading->x(), dravik::device::Screen::centerX());
    EXPECT_DOUBLE_EQ(loading->y(), dravik::device::Screen::centerY());
    for (auto [spinner, e] : {std::pair{loading, Expect{0x049FD9, 100, 25}},
                              std::pair{splash, Expect{defaults.color, 100, 25}},
                              std::pair{menu, Expect{defaults.color, defaults.radius, defaults.thickness}}}) {
        EXPECT_EQ(spinner->color, e.color);
        EXPECT_EQ(spinner->radius, e.radius);
        EXPECT_EQ(spinner->thickness, e.thickness);
    }
}

TEST_F(ComponentsTest, ScreenNamesAreStableDescriptors) {
    const auto& a = components::Components::screen("Menu");
    EXPECT_EQ(&a, &components::Components::screen("Menu"));
    EXPECT_EQ(a.name, "Menu");
    EXPECT_FALSE(a.creatable());
}
