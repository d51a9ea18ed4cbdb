// The texts an input script's `texts` step reads off the screen: only what the player can see
// is listed, with its box in design units, and the file has one text a line.
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "launch/ScreenTexts.h"
#include "platform/core/Reset.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/input/TouchProcessor.h"
#include "support/TestEnv.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

using dravik::fullscreen::FullScreenExtension;
using launch::ScreenTexts;
using namespace platform::display;
using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

// The 1080 x 1920 design surface fitted into a 1080 x 2340 screen: 210 units show above and
// below it.
class ScreenTextsTest : public ::testing::Test {
protected:
    // Clears the shared state first, then builds the engine, fits it to the screen and makes it
    // the touch root. ScreenTexts::visible() takes no arguments, so it can find the display
    // objects only through such shared state, and all of this must be done before a test reads the
    // screen.
    void SetUp() override {
        platform::core::Reset::all();
        auto engine = FullScreenExtension::createEngine(1080, 1920, "center", "center", true);
        FullScreenExtension::resize(1080, 1920, "", "", 1080, 2340);
        platform::input::TouchProcessor::get().setRoot(engine);
        stage = FullScreenExtension::stage();
    }
    // Resets again so that the next test in this process does not meet this one's stage.
    void TearDown() override { platform::core::Reset::all(); }

    // A text of 40 units, its box's top left corner at (x, y) in its parent.
    static TextFieldPtr text(const DisplayObjectContainerPtr& parent, const std::string& s, double x, double y) {
        // The positions in the tests rely on this 400 by 60 field: at x = -500 its right edge is
        // at -100, and at y = 80 it reaches down to 140.
        auto t = TextField::create(400, 60, s, TextFormat("Roboto", 40, 0x000000));
        t->setPosition(x, y);
        parent->addChild(t);
        return t;
    }
    // Keeps the texts without their boxes, in the order they are listed. The tests compare whole
    // lists, so that order counts.
    std::vector<std::string> read() {
        std::vector<std::string> out;
        for (const auto& t : ScreenTexts::visible()) out.push_back(t.text);
        return out;
    }
    // The inner stage, whose coordinates are the design units used for positions in these tests.
    std::shared_ptr<dravik::fullscreen::Stage> stage;
};

} // namespace

TEST_F(ScreenTextsTest, OnlyWhatThePlayerCanSeeIsListed) {
    // hide gets the stage and a text already shown on it, and must make that text invisible in one
    // way.
    struct Case {
        const char* name;
        std::function<void(const DisplayObjectContainerPtr& stage, const TextFieldPtr& t)> hide;
    };
    // The screen shows y from -210 to 1920 + 210 = 2130. A text at -300 ends at -240, just above
    // it, and one at 2140 starts just below it.
    const std::vector<Case> cases = {
        {"hidden", [](auto&, auto& t) { t->setVisible(false); }},
        {"fully transparent", [](auto&, auto& t) { t->setAlpha(0); }},
        {"scaled to nothing", [](auto&, auto& t) { t->setScaleY(0); }},
        {"in a hidden parent",
         [](auto& s, auto& t) {
             auto box = Sprite::create();
             s->addChild(box);
             box->addChild(t);
             // The text's own visible flag stays true; it is the parent's that hides it, so
             // looking at the text alone is not enough.
             box->setVisible(false);
         }},
        {"in a transparent parent",
         [](auto& s, auto& t) {
             auto box = Sprite::create();
             s->addChild(box);
             box->addChild(t);
             // As with the hidden parent, the text's own alpha is left as it was and only the
             // parent's is 0.
             box->setAlpha(0);
         }},
        {"off the stage", [](auto&, auto& t) { t->removeFromParent(); }},
        {"above the visible screen", [](auto&, auto& t) { t->setY(-300); }},
        {"left of the visible screen", [](auto&, auto& t) { t->setX(-500); }},
        {"below the visible screen", [](auto&, auto& t) { t->setY(2140); }},
        {"scrolled out of a clipping box",
         [](auto& s, auto& t) {
             auto box = Sprite::create();
             box->setClipRect(Rectangle{0, 0, 400, 100});
             box->setPosition(100, 1000);
             s->addChild(box);
             box->addChild(t);
             // The clipping box shows 0 to 100 in its own units, so a text starting at 150 lies
             // wholly below the part that shows.
             t->setY(150);
         }},
        {"outside its mask",
         [](auto& s, auto& t) {
             // The mask covers y from 1500 to 1550 while the text covers 400 to 460, so nothing of
             // the text is left.
             auto mask = Quad::create(300, 50, 0xFFFFFF);
             mask->setPosition(0, 1500);
             s->addChild(mask);
             t->setMask(mask);
         }},
        {"a mask itself",
         [](auto& s, auto& t) {
             auto shape = Quad::create(300, 300, 0xFF0000);
             s->addChild(shape);
             // The text is still on the stage and visible, but as a mask it only shapes what is
             // drawn of the red quad and is not drawn itself.
             shape->setMask(t);
         }},
        {"only blanks", [](auto&, auto& t) { t->setText(" \n "); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stage, so what the last one left there has to go first.
        stage->removeChildren(true);
        DisplayObjectContainerPtr s = stage;
        text(s, "Seen", 100, 100);
        auto t = text(s, "Hidden", 100, 400);
        // Both texts must be listed before hiding; otherwise a text that was never found would
        // pass as hidden.
        ASSERT_EQ(read(), (std::vector<std::string>{"Seen", "Hidden"}));
        c.hide(s, t);
        // "Seen" must remain, so a reader that lists nothing fails too.
        EXPECT_EQ(read(), std::vector<std::string>{"Seen"});
    }
}

TEST_F(ScreenTextsTest, TextsAtTheScreensEdgesAndPartlyClippedAreListed) {
    DisplayObjectContainerPtr s = stage;
    // In the band above the design surface that this screen shows, and half cut by a clipping box.
    text(s, "Top banner", 100, -200);
    auto box = Sprite::create();
    // The clip rectangle is in the box's own units: with the box at y = 1000 it shows 1000 to 1100
    // on the stage.
    box->setClipRect(Rectangle{0, 0, 400, 100});
    box->setPosition(100, 1000);
    s->addChild(box);
    // The field runs from 80 to 140 in the box, so 20 of its 60 units are inside the clip, and
    // that is enough to be listed.
    text(box, "Half", 0, 80);
    EXPECT_EQ(read(), (std::vector<std::string>{"Top banner", "Half"}));
}

TEST_F(ScreenTextsTest, BoxesAreInDesignUnitsWhereverTheTextLies) {
    DisplayObjectContainerPtr s = stage;
    auto holder = Sprite::create();
    holder->setPosition(200, 300);
    holder->setScale(2);
    s->addChild(holder);
    auto t = text(holder, "Scaled", 10, 20);
    const auto texts = ScreenTexts::visible();
    ASSERT_EQ(texts.size(), 1u);
    // The expected box comes from textBounds, the place of the text within its field, and not from
    // the whole 400 by 60 field.
    const Rectangle inField = t->textBounds();
    // The holder's scale applies to the text's place as well as to its size: the field's left edge
    // is at 200 + 2 * 10 = 220.
    EXPECT_DOUBLE_EQ(texts[0].box.x, 200 + 2 * (10 + inField.x));
    EXPECT_DOUBLE_EQ(texts[0].box.y, 300 + 2 * (20 + inField.y));
    EXPECT_DOUBLE_EQ(texts[0].box.width, 2 * inField.width);
    EXPECT_DOUBLE_EQ(texts[0].box.height, 2 * inField.height);
    // The inner stage's own place on the screen (210 units down) is not part of the box.
    EXPECT_LT(texts[0].box.y, 400);
}

TEST(ScreenTextsFormat, OneTextALineWithItsBoxRoundedOut) {
    const std::vector<launch::ScreenText> texts = {
        {{10.4, 20.6, 100.2, 30}, "3rd Place"},
        {{-5.5, 0, 10, 10}, "two\nlines\twith a \\ in"},
    };
    // Both edges are rounded outwards and the size is taken from them: x runs from 10.4 to 110.6,
    // so it becomes 10 to 111, 101 wide. For -5.5 to 4.5 that is -6 to 5, 11 wide. Line breaks,
    // tabs and backslashes are escaped, because a tab ends the box and a line break ends the
    // entry.
    EXPECT_EQ(ScreenTexts::format(texts), "10 20 101 31\t3rd Place\n"
                                          "-6 0 11 10\ttwo\\nlines\\twith a \\\\ in\n");
}

TEST(ScreenTextsFormat, AFileThatCannotBeWrittenIsAnError) {
    // Starts from cleared state, so the result does not depend on what an earlier test left on the
    // screen.
    platform::core::Reset::all();
    std::string error;
    EXPECT_FALSE(ScreenTexts::write("/nonexistent/folder/texts.txt", &error));
    EXPECT_NE(error.find("could not write /nonexistent/folder/texts.txt"), std::string::npos) << error;
    testsupport::TempDir dir;
    EXPECT_TRUE(ScreenTexts::write(dir.str() + "/texts.txt", &error));
    // The file is made even though this test has put no text on the screen.
    EXPECT_TRUE(std::ifstream(dir.str() + "/texts.txt").good());
}
