/*
 * Builds a small form and a scrolling list on a stage, works them with typed text, a tap and a
 * drag, then renders one frame and checks a few pixels. The drag and its momentum run on the
 * runtime's clock, which the test advances itself, and the picture is taken while the list is
 * still moving.
 */
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform::display;
using platform::core::Runtime;
using platform::input::TouchProcessor;
using namespace platform::ui;

namespace {

TextInputPtr field(Stage& stage, double y, const std::string& prompt) {
    auto in = TextInput::create(800, 100);
    in->setPosition(140, y);
    in->setBackgroundSkin(Quad::create(1, 1, 0xEEEEEE));
    in->setPadding(5, 5, 5, 12);
    in->setTextFormat(TextFormat("Roboto", 48, 0x000000, HAlign::Center, VAlign::Center));
    in->setPromptFormat(TextFormat("Roboto", 48, 0x9E9EA2, HAlign::Center, VAlign::Center));
    in->setPrompt(prompt);
    stage.addChild(in);
    return in;
}

// A sign-in form, a check box and a list dragged part way, drawn headless.
TEST(UiSample, DrawsTheControls) {
    platform::core::Reset::all();
    auto& win = platform::render::Window::get();
    // The window is half the stage's size each way, so the pixels read below are stage positions
    // divided by two.
    ASSERT_TRUE(win.open(540, 960, true));
    auto stage = Stage::create(1080, 1920, 0xFFFFFF);
    TouchProcessor::get().setRoot(stage);

    auto title = TextField::create(1080, 120, "Sign in", TextFormat("Roboto", 72, 0x049FD9));
    title->setY(120);
    stage->addChild(title);
    auto user = field(*stage, 300, "username");
    auto pass = field(*stage, 450, "password");
    auto code = field(*stage, 600, "transfer code");
    pass->setDisplayAsPassword(true);
    // Typed text lands in the focused input, so each setFocus must come before its text.
    pass->setFocus();
    platform::input::NativeStage::get().text("secret");
    user->setFocus();
    platform::input::NativeStage::get().text("zorp_\xC3\xBCn\xC3\xAF");

    auto box = CheckBox::create();
    box->setBoxSize(60, 60);
    box->setUpSkin(Quad::create(1, 1, 0x049FD9));
    auto mark = Quad::create(30, 30, 0xFFFFFF);
    mark->setPosition(15, 15);
    box->setCheckMark(mark);
    auto label = TextField::create(400, 60, "Remember me", TextFormat("Roboto", 44, 0x58585B, HAlign::Left));
    box->setLabel(label);
    box->setPosition(140, 760);
    stage->addChild(box);
    TouchProcessor::get().tap(160, 780);
    ASSERT_TRUE(box->isSelected());

    auto list = ScrollContainer::create(800, 800);
    list->setPosition(140, 900);
    list->setBackgroundSkin(Quad::create(1, 1, 0xF4F4F4));
    list->setLayout(Layout::vertical(15, 10));
    stage->addChild(list);
    // 12 rows of 120, 11 gaps of 15 and a padding of 10 at both ends make 1625, more than the 800
    // high view, so there is something to scroll.
    for (int i = 0; i < 12; ++i) {
        auto row = Sprite::create();
        row->addChild(Quad::create(760, 120, i % 2 ? 0xABC233 : 0x2B5592));
        auto t = TextField::create(760, 120, "Row " + std::to_string(i + 1), TextFormat("Roboto", 48, 0xFFFFFF));
        row->addChild(t);
        list->addChild(row);
    }
    auto& tp = TouchProcessor::get();
    tp.begin(0, 500, 1500);
    for (int i = 1; i <= 8; ++i) {
        Runtime::get().frame();
        tp.move(0, 500, 1500 - 25 * i);
    }
    tp.end(0, 500, 1300);
    Runtime::get().advance(0.15);
    EXPECT_TRUE(list->isScrolling());
    // The finger moves 200 in steps of 25. The first step only starts the drag, which leaves 175;
    // the momentum must have added to that.
    EXPECT_GT(list->verticalScrollPosition(), 175);

    win.render(*stage);
    testsupport::TempDir dir;
    ASSERT_TRUE(win.screenshot((dir.path() / "ui.png").string()));
    // The folder above goes when the test ends; a path in this variable keeps a copy of the
    // picture.
    if (const char* out = std::getenv("ZV_UI_SCREENSHOT")) win.screenshot(out);
    // The input's skin, the list's rows inside the view, white below the clipped view.
    EXPECT_EQ(win.pixel(80, 160) >> 8, 0xEEEEEEu);
    // Stage position 200,1000. Where the rows stand depends on the momentum, so either row colour
    // or the list's background will do.
    uint32_t inList = win.pixel(100, 500) >> 8;
    EXPECT_TRUE(inList == 0xABC233u || inList == 0x2B5592u || inList == 0xF4F4F4u) << std::hex << inList;
    // Stage position 540,1720, just under the list's lower edge at 1700, where unclipped rows
    // would show.
    EXPECT_EQ(win.pixel(270, 860) >> 8, 0xFFFFFFu);
    platform::core::Reset::all();
}

} // namespace
