// On a tall phone and on a 3:4 tablet the area outside the 1080 x 1920 design surface shows the
// screens' art, not the black behind them: the menu's banner runs across the top, and the
// full-page advertisement on the way home from a practice game covers the screen, its close
// mark where the close area is. Played from a script against the stand-in over loopback.
#include "RoadSupport.h"
#include "platform/display/Texture.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using roadsupport::run;

struct Shape {
    int w, h;
    // Where the edge-bound controls the road taps stand on this shape, in design units.
    int skipX, skipY, categoryY, bottomShift;
};

const Shape kShapes[] = {
    {1080, 2340, 754, 637, 630, 210},
    {1536, 2048, 574, 884, 824, 0},
};

std::string road(const Shape& s, const std::string& dir) {
    std::ostringstream o;
    auto bottom = [&](int y) { return y + s.bottomShift; };
    o << "1.5 tap 540 547\n1.7 type alice01\n2 tap 540 900\n4 tap 540 1000\n"
      << "8.5 tap " << s.skipX << " " << s.skipY << "\n"  // skips the tutorial
      << "13 tap 540 1800\n16 tap 540 1800\n"            // closes the two welcome messages
      << "17 shot " << dir << "/menu.png\n"
      << "18 tap 360 " << bottom(1305) << "\n"            // the practice game
      << "21 tap 270 " << s.categoryY << "\n"             // the category "General"
      << "26 tap 540 " << bottom(1810) << "\n";           // Play
    for (int q = 0; q < 10; ++q) o << 32 + 6.5 * q << " tap " << (q % 2 ? 810 : 270) << " " << bottom(1357) << "\n";
    o << "105 tap 540 " << bottom(1826) << "\n"           // Home
      << "108 shot " << dir << "/ad.png\n";
    return o.str();
}

class ScreenEdges : public ::testing::TestWithParam<Shape> {};

bool black(uint32_t rgba) { return (rgba >> 8) == 0; }

TEST_P(ScreenEdges, TheBannerAndTheFullPageAdvertisementCoverTheVisibleScreen) {
    const Shape s = GetParam();
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    std::ofstream(d + "/road.txt") << road(s, d);
    const auto r = run("--headless --screen " + std::to_string(s.w) + "x" + std::to_string(s.h) + " --service " +
                           standin.server.baseURL() + " --data-dir " + d + " --input " + d + "/road.txt",
                       d);
    ASSERT_EQ(r.code, 0) << r.said();

    auto menu = platform::display::Texture::fromFile(d + "/menu.png");
    ASSERT_TRUE(menu);
    // The banner's top corners, left and right.
    EXPECT_FALSE(black(menu->pixelAt(2, 5)));
    EXPECT_FALSE(black(menu->pixelAt(s.w - 3, 5)));

    auto ad = platform::display::Texture::fromFile(d + "/ad.png");
    ASSERT_TRUE(ad);
    for (int x : {1, s.w / 2, s.w - 2})
        for (int y : {1, s.h / 2, s.h - 2}) EXPECT_FALSE(black(ad->pixelAt(x, y))) << x << "," << y;
    // The close mark: white, inside the 360-unit close area at the visible top right.
    const double scale = std::min(s.w / 1080.0, s.h / 1920.0);
    const int markX = int(s.w - (110 + 45) * scale), markY = int(110 * scale);
    EXPECT_EQ(ad->pixelAt(markX, markY) >> 8, 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenEdges, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

} // namespace
