#include "SceneTestSupport.h"
#include "dravik/base/Application.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>

namespace cubetest {

// A screen of one colour with a checker of squares in another: no text, easy to read in 3D.
class Pattern : public dravik::scene::GpuScene {
public:
    Pattern(uint32_t back, uint32_t squares) : back_(back), squares_(squares) {}
    void init() override {
        addChild(platform::display::Quad::create(1080, 1920, back_));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0) {
                    auto q = platform::display::Quad::create(180, 180, squares_);
                    q->setPosition(90 + col * 240, 90 + row * 225);
                    addChild(q);
                }
    }

private:
    uint32_t back_, squares_;
};

class RedScreen : public Pattern {
    ZV_CLASS_DECL()
public:
    RedScreen() : Pattern(0xC03030, 0xFFFFFF) {}
};

class BlueScreen : public Pattern {
    ZV_CLASS_DECL()
public:
    BlueScreen() : Pattern(0x3050C0, 0xFFE040) {}
};

} // namespace cubetest

ZV_CLASS_DEF(cubetest::RedScreen, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(cubetest::BlueScreen, "scenes", dravik::scene::GpuScene)

using scenetest::SceneFixture;
using dravik::scene::SceneController;
using dravik::scene::Transitions;

TEST_F(SceneFixture, CubeLeftHalfWayShowsBothScreensInPerspective) {
    auto& win = platform::render::Window::get();
    ASSERT_TRUE(win.open(1080 / 2, 1920 / 2, true));
    SceneController::transition(cubetest::RedScreen::staticClass());
    SceneController::transition(cubetest::BlueScreen::staticClass(), Transitions::CUBE_LEFT);
    // Half-way through the outgoing screen's turn (0.25 s): both faces are still showing.
    platform::core::Runtime::get().advance(0.125);
    win.render(*dravik::base::Application::settings().engineStage);

    testsupport::TempDir dir;
    auto file = dir.path() / "cube.png";
    ASSERT_TRUE(win.screenshot(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "cube.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Reddish pixels of the outgoing face and bluish ones of the incoming face.
    int red = 0, blue = 0, redLeft = 0, blueRight = 0;
    for (int y = 0; y < win.height(); y += 8)
        for (int x = 0; x < win.width(); x += 8) {
            uint32_t p = win.pixel(x, y);
            int r = int(p >> 24) & 0xFF, g = int(p >> 16) & 0xFF, b = int(p >> 8) & 0xFF;
            if (r > b + 12 && r > g + 12) {
                ++red;
                redLeft += x < win.width() / 2;
            }
            if (b > r + 12) {
                ++blue;
                blueRight += x >= win.width() / 2;
            }
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    // The outgoing face turns away to the left, the incoming one comes in from the right.
    EXPECT_GT(redLeft, red / 2);
    EXPECT_GT(blueRight, blue / 2);
    win.close();
}
