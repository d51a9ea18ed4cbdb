// Headless pictures of the match widgets on the three screen shapes: a board mid-question with
// the clock, the power-up row, the category row and the versus header; a revealed wrong answer;
// the rank dialog part-way through its fill; profile photos at the four sizes. The PNG files go
// to $ZV_WIDGET_SHOTS when it is set, so that people can look at them.
#include "MatchFixture.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "components/RankDialog.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/display/Texture.h"
#include "platform/render/Window.h"
#include <cstdlib>
#include <filesystem>
#include <set>

using architecture::game::PlayerLevelThreshold;
using architecture::game::Room;
using architecture::game::User;
using controls::ProfilePhoto;
using dravik::device::Screen;
using namespace widgettest;

namespace {

// Width and height in pixels, used for both the layout and the picture.
struct Shape {
    int w, h;
};

// Runs every picture test once for each shape. A test brings a screen to a chosen moment and
// shoot() then renders the stage, saves it and makes a rough check of the result.
class WidgetShots : public MatchFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // The window in shoot() opens at this same size, so the two must stay in step.
    std::pair<int, int> nativeSize() const override { return {GetParam().w, GetParam().h}; }

    // The size is part of the name, as in board_1080x1920.png, so that the shapes do not overwrite
    // each other's pictures.
    std::string name(const std::string& what) const {
        return what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }
    // A white page behind the current screen's content, over the whole visible screen.
    void whitePage() {
        // Takes whichever screen is current, so it must be called after the screen has been
        // opened. Index 0 puts the page behind what is already there.
        auto screen = dravik::scene::SceneController::state().currentScene;
        auto page = dravik::tools::Make::quad(nullptr, Screen::left(), Screen::top(), Screen::width(), Screen::height(),
                                              0xFFFFFF);
        screen->addChildAt(page, 0);
    }
    void shoot(const std::string& what) {
        auto& win = platform::render::Window::get();
        ASSERT_TRUE(win.open(GetParam().w, GetParam().h, true));
        win.render(*dravik::base::Application::settings().engineStage);
        std::filesystem::path dir = shots.path();
        // The variable replaces the temporary folder, and the folder is created if it does not
        // exist.
        if (const char* keep = std::getenv("ZV_WIDGET_SHOTS")) dir = keep;
        std::filesystem::create_directories(dir);
        const auto path = (dir / name(what)).string();
        ASSERT_TRUE(win.screenshot(path)) << path;
        // Samples every 13th pixel across and every 17th down, dropping the lowest eight bits of
        // each value. A blank or nearly plain picture has too few colours to pass, while no exact
        // image is compared.
        std::set<uint32_t> colours;
        for (int y = 0; y < win.height(); y += 17)
            for (int x = 0; x < win.width(); x += 13) colours.insert(win.pixel(x, y) >> 8);
        EXPECT_GT(colours.size(), 20u) << path;
        win.close();
    }
    void versusBoard() {
        signIn(2, 1, 150);
        auto questions = tenQuestions();
        // Index 2 is the question on the board after the two answers below. Its long text tests
        // the wrapping, and its order puts a wrong answer first and the right one second.
        questions[2].text = "Which protocol assigns addresses to hosts on a network automatically when they join?";
        questions[2].correct = "DHCP";
        questions[2].wrong = {"DNS", "ARP", "SNMP"};
        questions[2].order = "W1,C,W2,W3";
        questions[2].uploader = 31;
        makeRoom("versus", questions, {{7, ""}, {9, "1500,1200,900,0,0,0,0,0,0,0,"}});
        // Set before the game opens, so that the header can start with a known opponent.
        Room::state().current->topOpponent = Room::state().current->getUserByID(9);
        openGame();
        whitePage();
        advance(1.3);
        tapCell(0); // right
        // 3.75 s takes the game from the answer to the next question, and 1.3 s is the same
        // opening time that the first question had.
        advance(3.75 + 1.3);
        tapCell(2); // wrong
        advance(3.75 + 1.3);
    }
    testsupport::TempDir shots;
};

TEST_P(WidgetShots, ABoardMidQuestion) {
    versusBoard();
    // Leaves about 0.7 of the 20 s clock, so the bar is caught partly drained.
    advance(6);
    shoot("board");
}

TEST_P(WidgetShots, ARevealedWrongAnswer) {
    versusBoard();
    advance(4);
    // Cell 2 holds a wrong answer under the order set in versusBoard(); the right one is in cell
    // 1.
    tapCell(2);
    advance(0.8);
    shoot("reveal");
}

TEST_P(WidgetShots, TheRankDialogPartWayThroughItsFill) {
    for (int i = 0; i < 4; ++i)
        PlayerLevelThreshold::state().list.push_back(std::make_shared<PlayerLevelThreshold>(
            xml(row({{"Level", std::to_string(i + 1)}, {"ScoreRequired", std::to_string(i * 1000)}}))));
    User::create(xml("<root>" + row({{"ID", "7"}, {"DifficultyLevel", "2"}}) + "</root>"), nullptr, true);
    dravik::utilities::Save::data("User7XP", platform::core::Value(1200));
    go<Results>();
    whitePage();
    auto dialog = std::make_shared<components::RankDialog>();
    layer()->addChild(dialog);
    dialog->show();
    ASSERT_TRUE(service().answer(
        "GetUserData", "<root>" + row({{"ID", "7"}, {"DifficultyLevel", "2"}, {"LifetimeVersusScore", "1450"}}) + "</root>"));
    // The panel has settled by 0.75 s, while the bar is still moving between 0.2 and 0.45.
    advance(1.1);
    shoot("rank_dialog");
}

TEST_P(WidgetShots, ProfilePhotosAtTheFourSizes) {
    go<Menu>();
    whitePage();
    // A photo with some content: a diagonal gradient.
    std::vector<uint8_t> px(400 * 400 * 4);
    // Four bytes a pixel, row by row. The ranges stay inside a byte, so the casts never wrap: the
    // first runs from 60 to 193, the second from 90 to 189 and the third from 200 down to 67.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            uint8_t* p = &px[size_t(y * 400 + x) * 4];
            p[0] = uint8_t(60 + x / 3);
            p[1] = uint8_t(90 + y / 4);
            p[2] = uint8_t(200 - (x + y) / 6);
            p[3] = 255;
        }
    dravik::base::Assets::addTexture("photo_shot", platform::display::Texture::fromPixels(400, 400, px));
    // Answers at once with the texture added above, whatever address is asked for, so the picture
    // does not depend on a download. It has to be in place before the photos are created.
    User::state().remoteImage = [](const std::string&, std::function<void(const std::string&)> onLoaded) {
        onLoaded("photo_shot");
        return std::optional<std::string>("photo_shot");
    };
    auto withPhoto = user({{"ID", "5"}, {"DisplayName", "Ana Lopez"}, {"LifetimeScore", "12345"}, {"BestCategory", "2"},
                           {"DifficultyLevel", "5"}, {"PhotoURL", "https://pictures.example/ana.jpg"}});
    // No PhotoURL, so the second column shows what a profile looks like without a picture.
    auto without = user({{"ID", "6"}, {"DisplayName", "Bo"}, {"LifetimeScore", "80"}, {"BestCategory", "1"},
                         {"DifficultyLevel", "9"}});
    const double sizes[] = {ProfilePhoto::LARGE, ProfilePhoto::MEDIUM, ProfilePhoto::SMALL, ProfilePhoto::TINY};
    double y = 60;
    for (double s : sizes) {
        ProfilePhoto::create(layer(), withPhoto, 60, y, s, false, false, true);
        ProfilePhoto::create(layer(), without, 560, y, s);
        // The step grows with the photo: 660 times the size plus a gap of 40, so a size of 0.5
        // would move the next row down by 370.
        y += 440 * s + 220 * s + 40;
    }
    advance(1);
    shoot("profile_photos");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WidgetShots, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) {
                             // Gives each case a readable suffix such as 1080x1920, which must be
                             // different for each shape.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
