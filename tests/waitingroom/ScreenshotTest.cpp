// Headless pictures of the waiting room on the three screen shapes: searching for an opponent,
// the opponent found, the give-up message, a practice room and a group room with players. The
// PNG files go to $ZV_SPLASH_SHOTS when it is set, so that people can look at them.
#include "SplashFixture.h"
#include "dravik/base/Application.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>
#include <set>

namespace splashtest {
namespace {

using architecture::game::Room;

struct Shape {
    int w, h;
};

class SplashShots : public SplashFixture, public ::testing::WithParamInterface<Shape> {
protected:
    std::pair<int, int> nativeSize() const override { return {GetParam().w, GetParam().h}; }

    void shoot(const std::string& what) {
        auto& win = platform::render::Window::get();
        ASSERT_TRUE(win.open(GetParam().w, GetParam().h, true));
        win.render(*dravik::base::Application::engineStage);
        std::filesystem::path dir = shots.path();
        if (const char* keep = std::getenv("ZV_SPLASH_SHOTS")) dir = keep;
        std::filesystem::create_directories(dir);
        const auto path =
            (dir / (what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png")).string();
        ASSERT_TRUE(win.screenshot(path)) << path;
        std::set<uint32_t> colours;
        for (int y = 0; y < win.height(); y += 17)
            for (int x = 0; x < win.width(); x += 13) colours.insert(win.pixel(x, y) >> 8);
        EXPECT_GT(colours.size(), 5u) << path;
        win.close();
    }
    testsupport::TempDir shots;
};

TEST_P(SplashShots, Versus) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    advance(1);
    shoot("searching");
    advance(4.1);
    answerRoom("GetRoomInfo", {7, 9});
    advance(2);
    shoot("opponent");
}

TEST_P(SplashShots, GiveUp) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    for (int i = 0; i < 3; ++i) {
        advance(5.05);
        answerRoom("GetRoomInfo", {7, -1});
    }
    advance(1.5);
    shoot("giveup");
}

TEST_P(SplashShots, SingleAndGroup) {
    Room::selectedCategory = 3;
    open(Room::MODE_SINGLE);
    advance(1);
    shoot("single");
    auto group = open(Room::MODE_GROUP_RANKED);
    answerRoom("JoinRoom", {7, 8, 9, -1});
    advance(4);
    shoot("group");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SplashShots, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
} // namespace splashtest
