// Headless pictures of the waiting room on the three screen shapes: searching for an opponent,
// the opponent found, the give-up message, a practice room and a group room with players. The
// PNG files go to $ZV_SPLASH_SHOTS when it is set, so that people can look at them. Each picture
// is checked for the texts a player reads on it.
#include "SplashFixture.h"
#include "dravik/base/Application.h"
#include "launch/ScreenTexts.h"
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

    // Takes the picture and checks that each of `reads` is on the screen and none of `absent`.
    void shoot(const std::string& what, const std::vector<std::string>& reads,
               const std::vector<std::string>& absent = {}) {
        auto& win = platform::render::Window::get();
        ASSERT_TRUE(win.open(GetParam().w, GetParam().h, true));
        win.render(*dravik::base::Application::settings().engineStage);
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
        std::string seen;
        for (const auto& t : launch::ScreenTexts::visible()) seen += "  " + t.text + "\n";
        for (const auto& text : reads)
            EXPECT_NE(seen.find("  " + text + "\n"), std::string::npos) << text << " on " << path << ":\n" << seen;
        for (const auto& text : absent)
            EXPECT_EQ(seen.find("  " + text + "\n"), std::string::npos) << text << " on " << path << ":\n" << seen;
    }
    testsupport::TempDir shots;
};

TEST_P(SplashShots, Versus) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    advance(1);
    // The player alone, without Play until an opponent sits.
    shoot("searching", {"VERSUS", "Ana"}, {"Play", "Player 9"});
    advance(4.1);
    answerRoom("GetRoomInfo", {7, 9});
    advance(2);
    shoot("opponent", {"VERSUS", "Ana", "Player 9", "Play"});
}

TEST_P(SplashShots, GiveUp) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    for (int i = 0; i < 3; ++i) {
        advance(5.05);
        answerRoom("GetRoomInfo", {7, -1});
    }
    advance(1.5);
    shoot("giveup", {"You will be matched with the next available player.", "Tap to Continue"});
}

TEST_P(SplashShots, SingleAndGroup) {
    Room::state().selectedCategory = 3;
    open(Room::MODE_SINGLE);
    advance(1);
    shoot("single", {"SINGLE\nPLAYER", "Ana", "Category", "Data Center", "Play"});
    auto group = open(Room::MODE_GROUP_RANKED);
    answerRoom("JoinRoom", {7, 8, 9, -1});
    advance(4);
    shoot("group", {"MULTI\nPLAYER", "Ana", "Player 8", "Player 9", "Play"}, {"SINGLE\nPLAYER", "Data Center"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, SplashShots, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
} // namespace splashtest
