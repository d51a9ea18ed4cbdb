// Headless pictures of every loading graphic part way through its animation, and of the debug
// hints over the framework's sample screen.
#include "LoadingFixture.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/base/LoadingDisplay.h"
#include "dravik/tools/Hints.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/display/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TextInput.h"
#include "support/FrameworkSample.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>

using dravik::base::Application;
using dravik::base::LoadingDisplay;
using loadingtest::LoadingTest;

namespace {

struct Size {
    int w, h;
};
// Width and height of the windows that both tests loop over. Their ratios differ (1.78, 2.17 and
// 1.33).
const Size kSizes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};

// Saves the window's current content and returns the path of the picture. The directory is a
// function static, so all shots of the run share it and each needs a name of its own.
std::string shoot(const std::string& name) {
    static testsupport::TempDir dir;
    auto file = dir.path() / name;
    EXPECT_TRUE(platform::render::Window::get().screenshot(file.string()));
    // This form of copy_file throws on failure, so the directory named by the variable must
    // already exist.
    if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return file.string();
}

// How many pixels of the box around the window's centre differ from the background.
int drawnAround(int cx, int cy, int half, uint32_t background) {
    // Reads a grid with a step of 3 in both directions, so the result counts samples: a half of
    // 240 gives 160 x 160 = 25600 of them. The shift drops the lowest byte, which leaves RRGGBB to
    // compare with the background.
    auto& win = platform::render::Window::get();
    int n = 0;
    for (int y = cy - half; y < cy + half; y += 3)
        for (int x = cx - half; x < cx + half; x += 3)
            if ((win.pixel(x, y) >> 8) != background) ++n;
    return n;
}

class LoadingShots : public LoadingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoadingShots, PartWayThroughTheAnimation) {
    for (const Size& s : kSizes) {
        // Resetting before the window opens gives each size a fresh start, and the colours below
        // have to be set again after it.
        platform::core::Reset::all();
        open(s.w, s.h);
        dravik::base::Assets::state().spinnerColor = 0xFFFFFF;
        dravik::base::Assets::state().spinnerTextColor = 0xFFFFFF;
        auto d = LoadingDisplay::show(GetParam());
        ASSERT_TRUE(d);
        d->progress(0.6, 60);
        // The animation is stepped before drawing, as the screenshot and the pixel count both read
        // the drawn frame.
        advance(0.4);
        draw();
        shoot(std::string("loading-") + GetParam() + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
        // More than 20 of the 25600 samples is a low bar: it proves that something was drawn near
        // the centre, not that it looks right.
        EXPECT_GT(drawnAround(s.w / 2, s.h / 2, 240, 0x202428), 20) << GetParam() << " " << s.w << "x" << s.h;
    }
}

INSTANTIATE_TEST_SUITE_P(Graphics, LoadingShots,
                         ::testing::Values("simpletext", "simplebar", "spinner", "text_spinner", "cubes_scale",
                                           "cube_rot", "cube_jump"));

using testsupport::SampleEntry;

// Appends matches depth first, a parent before its children, without clearing the list. The
// children of a match are searched too, and a null root adds nothing.
template <class T>
void collect(const platform::display::DisplayObjectPtr& root, std::vector<std::shared_ptr<T>>& out) {
    if (auto t = std::dynamic_pointer_cast<T>(root)) out.push_back(t);
    if (auto c = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(root))
        for (auto& child : c->children()) collect<T>(child, out);
}

TEST(HintShots, OverTheFrameworkSample) {
    for (const Size& s : kSizes) {
        testsupport::prepareHeadlessSample(s.w, s.h);
        auto& win = platform::render::Window::get();
        Application::settings().hints = true;
        dravik::tools::Hints::state().hintsEnabled = true;
        auto& rt = platform::core::Runtime::get();
        // The sample lives for one pass of the loop, so it is destroyed before the next size is
        // prepared.
        SampleEntry app;
        rt.advance(0.2);
        auto screen = dravik::scene::SceneController::state().currentScene;
        ASSERT_TRUE(screen);
        // Every control of the sample becomes a tap target.
        std::vector<std::shared_ptr<platform::display::DisplayObject>> targets;
        std::vector<std::shared_ptr<platform::display::Button>> buttons;
        std::vector<std::shared_ptr<platform::ui::TextInput>> inputs;
        std::vector<std::shared_ptr<platform::ui::CheckBox>> boxes;
        collect(screen, buttons);
        collect(screen, inputs);
        collect(screen, boxes);
        targets.insert(targets.end(), buttons.begin(), buttons.end());
        targets.insert(targets.end(), inputs.begin(), inputs.end());
        targets.insert(targets.end(), boxes.begin(), boxes.end());
        ASSERT_GE(targets.size(), 3u);
        for (auto& t : targets) dravik::tools::Quick::click(t, [] {});
        EXPECT_EQ(dravik::tools::Hints::state().hints.size(), targets.size());
        rt.advance(0.3);
        rt.frame(0);
        shoot("hints-sample-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
        // A button's frame tints it green at its middle.
        auto b = buttons.front()->getBounds(nullptr);
        // Turns stage units into window pixels, since the bounds are in the former and pixel()
        // takes the latter.
        double px = win.width() / Application::settings().engineStage->stageWidth();
        uint32_t c = win.pixel(int((b.x + 4) * px), int((b.y + b.height / 2) * px)) >> 8;
        // With the lowest byte gone, green is bits 8 to 15 and red bits 16 to 23. Something like
        // 0x40A040 passes with 160 over 64; blue is not checked.
        EXPECT_GT(int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) << std::hex << c;
        dravik::scene::SceneController::reset();
    }
}

} // namespace
