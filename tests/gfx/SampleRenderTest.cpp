#include "GfxFixture.h"
#include "platform/display/Button.h"
#include "platform/display/Graphics.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace platform::display;

namespace {

// Renders a sample of text fields, shapes and buttons headless, at half the design scale as a
// phone window would, and writes it as a PNG (to $ZV_GFX_SHOT when set, to look at).
class SampleRender : public gfxtest::StageTest {};

TEST_F(SampleRender, TextShapesAndButtonsAreDrawn) {
    stage = Stage::create(1080, 720, 0xF4F4F4);
    platform::input::TouchProcessor::get().setRoot(stage);

    auto text = [&](double x, double y, double w, double h, const std::string& s, TextFormat f) {
        auto tf = TextField::create(w, h, s, f);
        tf->setPosition(x, y);
        stage->addChild(tf);
        return tf;
    };
    text(40, 30, 1000, 90, "RESULTS", TextFormat("Roboto", 80, 0x8EBD54))->setBold(true);
    text(40, 130, 480, 60, "Left aligned, regular 40", TextFormat("Roboto", 40, 0x000000, HAlign::Left));
    auto it = text(40, 200, 480, 60, "Italic, right aligned", TextFormat("Roboto", 40, 0x2B5592, HAlign::Right));
    it->setItalic(true);
    text(40, 270, 480, 160, "A longer question text that wraps onto the next lines of its box.",
         TextFormat("Roboto", 34, 0x58585B, HAlign::Center, VAlign::Top));

    // Shapes: a bordered rounded panel, a circle, a ring with a pie slice, and a pill.
    auto panel = Shape::create();
    panel->graphics().lineStyle(6, 0x049FD9);
    panel->graphics().beginFill(0xFFFFFF);
    panel->graphics().drawRoundRect(0, 0, 420, 200, 60);
    panel->graphics().endFill();
    panel->setPosition(580, 140);
    stage->addChild(panel);
    auto dot = Shape::create();
    dot->graphics().beginFill(0xFFA000);
    dot->graphics().drawCircle(0, 0, 50);
    dot->setPosition(660, 240);
    stage->addChild(dot);
    auto ring = Shape::create();
    ring->graphics().lineStyle(20, 0xCF2030);
    ring->graphics().drawCircle(0, 0, 50);
    ring->graphics().lineStyle();
    ring->graphics().beginFill(0x2B5592, 0.8);
    ring->graphics().drawPieSlice(0, 0, 40, -M_PI / 2, M_PI / 3);
    ring->setPosition(800, 240);
    stage->addChild(ring);
    Graphics pill;
    pill.beginFill(0x8EBD54);
    pill.drawRoundRect(0, 0, 360, 100, 100);
    auto pillTexture = pill.toTexture();

    // Buttons, one pressed through an injected touch.
    auto idle = Button::create(pillTexture, "Play");
    idle->setFontName("Roboto");
    idle->setFontSize(50);
    idle->setFontColor(0xFFFFFF);
    idle->setFontBold(true);
    idle->setPosition(60, 500);
    stage->addChild(idle);
    auto pressed = Button::create(pillTexture, "Pressed");
    pressed->setTextFormat(TextFormat("Roboto", 44, 0xFFFFFF));
    pressed->setPosition(580, 500);
    stage->addChild(pressed);
    touches().begin(1, 760, 550);
    ASSERT_EQ(pressed->state(), ButtonState::Down);

    auto& w = platform::render::Window::get();
    ASSERT_TRUE(w.open(540, 360, true));
    w.render(*stage);

    testsupport::TempDir dir;
    std::string path = (dir.path() / "sample.png").string();
    if (const char* out = std::getenv("ZV_GFX_SHOT")) path = out;
    ASSERT_TRUE(w.screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    auto rgb = [&](double x, double y) { return w.pixel(int(x / 2), int(y / 2)) >> 8; };
    EXPECT_EQ(rgb(660, 240), 0xFFA000u);      // the circle's centre
    EXPECT_EQ(rgb(950, 180), 0xFFFFFFu);      // inside the panel
    EXPECT_EQ(rgb(240, 590), 0x8EBD54u);      // the idle pill below its label
    EXPECT_EQ(rgb(1060, 700), 0xF4F4F4u);     // the background
    // The title's letters are green pixels in its box.
    int green = 0;
    for (int y = 40; y < 110; y += 2)
        for (int x = 40; x < 500; x += 2)
            if (rgb(x, y) == 0x8EBD54u) ++green;
    EXPECT_GT(green, 50);
}

} // namespace
