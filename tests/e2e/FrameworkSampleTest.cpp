// The framework's sample screen booted in-process on the headless runtime, driven by injected
// touches and typing, as the whole application runs it.
#include "dravik/base/Application.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Texture.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "support/FrameworkSample.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using dravik::base::Application;

namespace {

using testsupport::SampleEntry;

// Finds the first object below `root` for which `pick` holds.
template <class T>
std::shared_ptr<T> find(const platform::display::DisplayObjectPtr& root) {
    if (auto t = std::dynamic_pointer_cast<T>(root)) return t;
    if (auto c = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(root))
        for (auto& child : c->children())
            if (auto t = find<T>(child)) return t;
    return nullptr;
}

} // namespace

TEST(FrameworkSample, ListDragsAndInputTakesTyping) {
    testsupport::prepareHeadlessSample(1080, 2340);
    auto& rt = platform::core::Runtime::get();
    SampleEntry app;
    rt.advance(0.2);
    auto screen = dravik::scene::SceneController::state().currentScene;
    ASSERT_TRUE(screen);
    auto list = find<platform::ui::ScrollContainer>(screen);
    auto input = find<platform::ui::TextInput>(screen);
    ASSERT_TRUE(list && input);

    // The design area sits 210 units down the 2340-unit screen.
    auto& touch = platform::input::TouchProcessor::get();
    touch.tap(540, 210 + 525);
    platform::input::NativeStage::get().text("ana_ré");
    rt.advance(0.1);
    EXPECT_EQ(input->text(), "ana_ré");

    // A drag up the list, held still before letting go, scrolls it part way.
    touch.begin(0, 540, 210 + 1600);
    for (int i = 1; i <= 15; ++i) {
        touch.move(0, 540, 210 + 1600 - 20 * i);
        rt.frame();
    }
    rt.advance(0.3);
    touch.end(0, 540, 210 + 1300);
    rt.advance(1.5);
    EXPECT_GT(list->verticalScrollPosition(), 150);
    EXPECT_LT(list->verticalScrollPosition(), 490);

    rt.frame();
    testsupport::TempDir dir;
    std::string path = (dir.path() / "sample.png").string();
    if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS")) path = std::string(keep) + "/framework-sample.png";
    ASSERT_TRUE(platform::render::Window::get().screenshot(path));
    auto shot = platform::display::Texture::fromFile(path);
    ASSERT_TRUE(shot);
    // The first row (the game's blue) has moved up under the list's top edge.
    EXPECT_NE(shot->pixelAt(540, 210 + 975) >> 8, 0x049FD9u);
    platform::core::Reset::all();
}
