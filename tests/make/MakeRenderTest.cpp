#include "dravik/base/Assets.h"
#include "dravik/tools/Make.h"
#include "platform/core/Reset.h"
#include "platform/display/Stage.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace platform::display;
using dravik::tools::Make;

namespace {

// Draws what the factories make, headless at half the design scale, and writes a PNG (to
// $ZV_MAKE_SHOT when set, to look at).
TEST(MakeRender, FactoriesDrawReadably) {
    platform::core::Reset::all();
    auto stage = Stage::create(1080, 800, 0xFFFFFF);
    Make::quad(stage, 0, 0, 1080, 140, 0x049FD9);
    Make::text(stage, 0, 0, 1080, 140, "Make", "Roboto", 80, 0xFFFFFF, true, "center", "center");
    // The generated pill skin of the game's buttons, then a labelled button of it.
    auto pill = Make::shapeImage(nullptr, 0, 0, 420, 120, true, 0x8EBD54, 0xFFFFFF, 0, 120);
    dravik::base::Assets::addTexture("greenPillButton", pill->texture());
    Make::button(stage, 40, 180, "greenPillButton", "", "", "Play", "Roboto", 50, 0xFFFFFF, true);
    Make::shapeImage(stage, 520, 180, 480, 120, false, 0, 0x2B5592, 6, 40);
    Make::text(stage, 520, 180, 480, 120, "Outlined", "Roboto", 44, 0x2B5592, false, "center", "center");
    // The busy ring, a check box and a colour button.
    Make::shapeImage(stage, 60, 360, 150, 150, false, 0, 0x049FD9, 25, 150);
    Make::checkBox(stage, 50, 260, 400, "", "", true, "Remember me", "Roboto", 40, 0x58585B);
    Make::spriteButton(stage, 640, 380, 400, 110, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, "Roboto", "Cancel", 0x000000, 44);
    Make::text(stage, 40, 580, 1000, 180,
               "Which protocol resolves host names to addresses? A longer question wraps onto the next line.",
               "Roboto", 44, 0x000000, false, "left", "top");

    auto& w = platform::render::Window::get();
    ASSERT_TRUE(w.open(540, 400, true));
    w.render(*stage);
    testsupport::TempDir dir;
    std::string path = (dir.path() / "make.png").string();
    if (const char* out = std::getenv("ZV_MAKE_SHOT")) path = out;
    ASSERT_TRUE(w.screenshot(path));
    auto rgb = [&](double x, double y) { return w.pixel(int(x / 2), int(y / 2)) >> 8; };
    EXPECT_EQ(rgb(60, 280), 0x8EBD54u);   // the pill, below its label
    EXPECT_EQ(rgb(20, 20), 0x049FD9u);    // the header
    EXPECT_EQ(rgb(135, 435), 0xFFFFFFu);  // inside the ring
    EXPECT_EQ(rgb(135, 372), 0x049FD9u);  // on the ring
    EXPECT_EQ(rgb(660, 400), 0xCCCCCCu);  // the colour button
    platform::core::Reset::all();
}

} // namespace
