// Scripts played headless: taps, typing and drags land where the script says on every screen
// size, the pictures it asks for are written, and a bad script ends the executable's run.
#include "dravik/base/Application.h"
#include "launch/InputScript.h"
#include "launch/ScriptPlayer.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Texture.h"
#include "platform/render/Window.h"
#include "support/FrameworkSample.h"
#include "support/ScreenTextsFile.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

int run(const std::string& args) {
    const int status = std::system((std::string(ZV_GAME_EXE) + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Where a design point lands in the pixels of a w x h screen: the 1080 x 1920 surface scaled
// to fit without stretching, and centred.
struct Geometry {
    double scale, left, top;
    Geometry(int w, int h) : scale(std::min(w / 1080.0, h / 1920.0)), left((w - 1080 * scale) / 2), top((h - 1920 * scale) / 2) {}
    int x(double dx) const { return static_cast<int>(left + dx * scale); }
    int y(double dy) const { return static_cast<int>(top + dy * scale); }
};

// Pixels that differ between two pictures inside a design rectangle.
int differing(const platform::display::Texture& a, const platform::display::Texture& b, const Geometry& g, double x0,
              double y0, double x1, double y1) {
    int n = 0;
    for (int y = g.y(y0); y < g.y(y1); y += 2)
        for (int x = g.x(x0); x < g.x(x1); x += 2) n += a.pixelAt(x, y) != b.pixelAt(x, y);
    return n;
}

} // namespace

namespace {

// The framework's sample screen, played in-process exactly as the executable plays a script.
void playOnTheSample(int w, int h, const std::string& script) {
    testsupport::prepareHeadlessSample(w, h);
    platform::core::Runtime::get().setVirtual(true);
    testsupport::SampleEntry app;
    const auto parsed = launch::InputScript::parse(script, "script");
    ASSERT_TRUE(parsed.ok());
    std::string error;
    ASSERT_TRUE(launch::ScriptPlayer::play(parsed, 0, &error)) << error;
    platform::core::Reset::all();
}

class InputPlayOnEveryScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

} // namespace

TEST_P(InputPlayOnEveryScreen, TapsTypingAndDragsLandInDesignUnits) {
    const auto [w, h] = GetParam();
    testsupport::TempDir dir;
    const std::string d = dir.str();
    // The sample screen: a text input at 60..1020 x 470..580, a list of coloured rows from 960 down.
    playOnTheSample(w, h,
                    "0.5 tap 540 525\n"
                    "0.6 type alice01\n"
                    "0.7 key Return\n"
                    "1 drag 540 1600 540 1100 0.3\n"
                    "1.3 shot " + d + "/dragged.png\n"
                    "2 shot " + d + "/settled.png\n");
    // The same typing with no tap: the input never has the focus.
    playOnTheSample(w, h, "0.6 type alice01\n2 shot " + d + "/untouched.png\n");
    auto played = platform::display::Texture::fromFile(d + "/settled.png");
    auto untouched = platform::display::Texture::fromFile(d + "/untouched.png");
    ASSERT_TRUE(played && untouched);
    ASSERT_TRUE(platform::display::Texture::fromFile(d + "/dragged.png"));
    EXPECT_EQ(played->width(), w);
    EXPECT_EQ(played->height(), h);
    const Geometry g(w, h);
    // The typed name shows in the input only where the tap gave it the focus.
    EXPECT_GT(differing(*played, *untouched, g, 100, 490, 1000, 560), 20);
    // The drag scrolled the list: its first (blue) row has left the top of the list.
    EXPECT_EQ(untouched->pixelAt(g.x(100), g.y(1000)) >> 8, 0x049FD9u);
    EXPECT_NE(played->pixelAt(g.x(100), g.y(1000)) >> 8, 0x049FD9u);
    // Outside them nothing changed.
    EXPECT_EQ(differing(*played, *untouched, g, 60, 280, 1020, 440), 0);
}

using testsupport::ReadText;
const ReadText* find(const std::vector<ReadText>& texts, const std::string& text) { return testsupport::findText(texts, text); }

TEST_P(InputPlayOnEveryScreen, TheTextsStepListsWhatIsReadableWithItsBoxInDesignUnits) {
    const auto [w, h] = GetParam();
    testsupport::TempDir dir;
    const std::string d = dir.str();
    playOnTheSample(w, h,
                    "0.5 texts " + d + "/before.txt\n"
                    "0.6 tap 540 525\n"
                    "0.7 type alice01\n"
                    "1 drag 540 1600 540 1100 0.3\n"
                    "2 texts " + d + "/after.txt\n");
    const auto before = testsupport::readTexts(d + "/before.txt"), after = testsupport::readTexts(d + "/after.txt");
    // The prompt shows until a name is typed; then the name shows in its place.
    EXPECT_TRUE(find(before, "Your user name"));
    EXPECT_FALSE(find(before, "alice01"));
    EXPECT_FALSE(find(after, "Your user name"));
    EXPECT_TRUE(find(after, "alice01"));
    // The list shows its first four rows; the drag scrolls the first two out and the last two in.
    for (const char* row : {"General", "Collaboration", "Data Center", "Routing/Switching"}) EXPECT_TRUE(find(before, row)) << row;
    for (const char* row : {"Security", "Wireless"}) EXPECT_FALSE(find(before, row)) << row;
    for (const char* row : {"General", "Collaboration"}) EXPECT_FALSE(find(after, row)) << row;
    for (const char* row : {"Security", "Wireless"}) EXPECT_TRUE(find(after, row)) << row;
    // The green button's label sits inside the button (240..600 x 720..840) on every screen.
    const ReadText* play = find(before, "Play");
    ASSERT_TRUE(play);
    EXPECT_GT(play->x, 240);
    EXPECT_LT(play->x + play->w, 600);
    EXPECT_GT(play->y, 720);
    EXPECT_LT(play->y + play->h, 840);
    EXPECT_NEAR(play->x + play->w / 2, 420, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, InputPlayOnEveryScreen,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST(InputPlayTest, TheSameScriptGivesTheSamePicture) {
    testsupport::TempDir dir;
    const std::string d = dir.str();
    const std::string steps = "0.2 tap 540 525\n0.3 type bob\n0.5 drag 540 1500 540 1300 0.2\n1 shot ";
    playOnTheSample(1080, 1920, steps + d + "/a.png\n");
    playOnTheSample(1080, 1920, steps + d + "/b.png\n");
    std::ifstream a(d + "/a.png", std::ios::binary), b(d + "/b.png", std::ios::binary);
    const std::string pa((std::istreambuf_iterator<char>(a)), {}), pb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_FALSE(pa.empty());
    EXPECT_EQ(pa, pb);
}

TEST(InputPlayTest, ABadScriptNamesItsLinesAndTheRunFails) {
    testsupport::TempDir dir;
    const std::string d = dir.str();
    write(d + "/bad.txt", "1 tap 540 1500\n2 jump\n3 tap x 1\n");
    const std::string err = d + "/err.txt";
    EXPECT_EQ(run("--headless --data-dir " + d + " --input " + d + "/bad.txt 2>" + err), 2);
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(d + "/bad.txt:2: unknown action \"jump\""), std::string::npos) << text;
    EXPECT_NE(text.find(d + "/bad.txt:3: tap \"x\" is not a number"), std::string::npos) << text;
    // A picture that cannot be written fails the run too.
    write(d + "/shot.txt", "1 shot /nonexistent/folder/x.png\n");
    EXPECT_EQ(run("--headless --data-dir " + d + " --input " + d + "/shot.txt 2>/dev/null"), 1);
    // So does a texts file.
    write(d + "/texts.txt", "1 texts /nonexistent/folder/x.txt\n");
    EXPECT_EQ(run("--headless --data-dir " + d + " --input " + d + "/texts.txt 2>" + err), 1);
    std::ifstream texts(err);
    const std::string said((std::istreambuf_iterator<char>(texts)), {});
    EXPECT_NE(said.find("could not write /nonexistent/folder/x.txt (input script line 1)"), std::string::npos) << said;
    // And a script needs --headless.
    EXPECT_EQ(run("--input " + d + "/shot.txt 2>/dev/null"), 2);
}
