// The frame loop's drawing: headless runs draw only when a picture is asked for; a window draws
// a frame only when it differs from the one on screen.
#include "platform/core/Reset.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::display;
using platform::render::Window;

namespace {

struct FrameDamage : ::testing::Test {
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override { platform::core::Reset::all(); }
    std::shared_ptr<Stage> stage = Stage::create(100, 100, 0x000000);
    Window& win = Window::get();
};

TEST_F(FrameDamage, HeadlessDrawsOnlyWhenAPictureIsAskedFor) {
    ASSERT_TRUE(win.open(100, 100, true));
    auto quad = Quad::create(50, 50, 0xFF0000);
    stage->addChild(quad);
    const auto drawn = win.framesDrawn();
    for (int i = 0; i < 10; ++i) win.present(stage);
    EXPECT_EQ(win.framesDrawn(), drawn) << "nobody looks: nothing is drawn";
    // A picture shows the latest state.
    quad->setColor(0x00FF00);
    win.present(stage);
    EXPECT_EQ(win.pixel(10, 10), 0x00FF00FFu);
    EXPECT_EQ(win.framesDrawn(), drawn + 1);
    // Asking again without a new frame draws nothing more.
    EXPECT_EQ(win.pixel(80, 80), 0x000000FFu);
    EXPECT_EQ(win.framesDrawn(), drawn + 1);
}

TEST_F(FrameDamage, AWindowDrawsOnlyFramesThatChanged) {
    // The software renderer in the window, so no GPU driver is loaded (and kept) by the test.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_TRUE(win.open(100, 100, false));
    auto texture = Texture::solid(8, 8, 0x0000FF);
    auto quad = Quad::create(50, 50, 0xFF0000);
    auto image = Image::create(texture);
    image->setPosition(60, 60);
    stage->addChild(quad);
    stage->addChild(image);
    win.present(stage);
    auto drawn = win.framesDrawn();
    EXPECT_GE(drawn, 1u);
    for (int i = 0; i < 5; ++i) win.present(stage);
    EXPECT_EQ(win.framesDrawn(), drawn) << "a still screen keeps the last frame shown";
    struct VideoOff {
        ~VideoOff() {
            platform::core::Reset::all();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } videoOff;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a property", [&] { quad->setX(1); }},
        {"a colour", [&] { quad->setColor(0x00FF00); }},
        {"a texture's pixels", [&] { texture->data()->pixels()[0] = 7; texture->data()->touch(); }},
        {"a new child", [&] { stage->addChild(Quad::create(5, 5)); }},
        {"the stage colour", [&] { stage->setColor(0x333333); }},
        {"the window asking for it", [&] { win.invalidate(); }},
    };
    for (const Change& c : changes) {
        c.apply();
        win.present(stage);
        EXPECT_EQ(win.framesDrawn(), drawn + 1) << c.what;
        drawn = win.framesDrawn();
        win.present(stage);
        EXPECT_EQ(win.framesDrawn(), drawn) << c.what << ", then still";
    }
}

} // namespace
