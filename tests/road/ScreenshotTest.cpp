// Headless pictures of the match screens on the three screen shapes. The PNG files go to
// $ZV_ROAD_SHOTS when it is set, so that people can look at them.
#include "RoadFixture.h"
#include "components/Quiz.h"
#include "controls/QuizAnswer.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace roadtest;

namespace {

struct Shape {
    int w, h;
};

class RoadShots : public RoadFixture, public ::testing::WithParamInterface<Shape> {
protected:
    std::pair<int, int> nativeSize() const override { return {GetParam().w, GetParam().h}; }
    void shoot(const std::string& what, size_t minColours = 20) {
        auto& win = platform::render::Window::get();
        ASSERT_TRUE(win.open(GetParam().w, GetParam().h, true));
        win.render(*dravik::base::Application::settings().engineStage);
        std::filesystem::path dir = shots.path();
        if (const char* keep = std::getenv("ZV_ROAD_SHOTS")) dir = keep;
        std::filesystem::create_directories(dir);
        const auto path = (dir / (what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) +
                                  ".png")).string();
        ASSERT_TRUE(win.screenshot(path)) << path;
        std::set<uint32_t> colours;
        for (int y = 0; y < win.height(); y += 17)
            for (int x = 0; x < win.width(); x += 13) colours.insert(win.pixel(x, y) >> 8);
        EXPECT_GT(colours.size(), minColours) << path;
        win.close();
    }
    testsupport::TempDir shots;
};

} // namespace

TEST_P(RoadShots, GameScreens) {
    auto game = play("single");
    ASSERT_TRUE(game);
    advance(3.6);
    shoot("game_single_question");
    go<widgettest::Menu>();
    game = play("versus", {{7, ""}, {8, ""}});
    ASSERT_TRUE(game && game->quiz);
    advance(3.6);
    shoot("game_versus_question");
    game->quiz->onGameOver(3000);
    advance(3);
    // A white screen with the spinner alone.
    shoot("game_uploading", 1);
}

// The answer grid reaches the visible bottom on every shape: a chosen bottom-row answer is
// coloured down to the last rows of the screen, and the corners beside the board are not black.
TEST_P(RoadShots, TheBoardCoversTheVisibleScreen) {
    auto game = play("single");
    ASSERT_TRUE(game && game->quiz);
    advance(3.6);
    const uint32_t red = controls::QuizAnswer::RED;
    for (const auto& cell : {game->quiz->a3, game->quiz->a4}) cell->incorrect->setAlpha(1);
    auto& win = platform::render::Window::get();
    ASSERT_TRUE(win.open(GetParam().w, GetParam().h, true));
    win.render(*dravik::base::Application::settings().engineStage);
    EXPECT_EQ(win.pixel(win.width() / 4, win.height() - 3) >> 8, red);
    EXPECT_EQ(win.pixel(win.width() * 3 / 4, win.height() - 3) >> 8, red);
    for (int x : {0, win.width() - 1})
        for (int y : {0, win.height() - 1}) EXPECT_NE(win.pixel(x, y) >> 8, 0u) << x << "," << y;
    win.close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoadShots, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
