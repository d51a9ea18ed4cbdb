// A headless picture of the spinner part way through its arc.
#include "SpinnerFixture.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <filesystem>

using dravik::components::SpinnerRing;
using platform::render::Window;
using spinnertest::SpinnerTest;

namespace {

TEST_F(SpinnerTest, ScreenshotPartWayThroughTheArc) {
    auto& win = Window::get();
    ASSERT_TRUE(win.open(1080, 1920, true));
    // As the game's screens have it: centred, blue, thickness 25, radius 100.
    auto s = place([](SpinnerRing& r) {
        r.setPosition(540, 960);
        r.color = 0x049FD9;
        r.thickness = 25;
        r.radius = 100;
    });
    s->show();
    frames(50); // the arc at 0.625 of a turn, the ring turned by 150 degrees
    win.render(*stage);

    testsupport::TempDir dir;
    auto file = dir.path() / "spinner.png";
    ASSERT_TRUE(win.screenshot(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "spinner.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Along the middle of the stroke (radius 75 on screen after the scale of 0.75), the arc starts
    // below the centre in the spinner's own space and runs clockwise on screen; the ring has
    // turned by the spinner's rotation.
    double share = s->radialMask()->value();
    ASSERT_NEAR(share, 0.625, 1e-9);
    auto at = [&](double fraction) {
        double a = M_PI / 2 + s->rotation() + fraction * 2 * M_PI;
        int x = int(std::lround(540 + 75 * std::cos(a))), y = int(std::lround(960 + 75 * std::sin(a)));
        return win.pixel(x, y) >> 8;
    };
    for (double f : {0.03, 0.2, 0.4, 0.6}) EXPECT_EQ(at(f), 0x049FD9u) << f;
    for (double f : {0.66, 0.8, 0.97}) EXPECT_EQ(at(f), 0x202428u) << f;
    EXPECT_EQ(win.pixel(540, 960) >> 8, 0x202428u); // the hole in the middle
}

} // namespace
