/*
 * Checks how text fields measure, align, wrap, draw and cache their text. Most tests set a box, a
 * text and a format and then read the text bounds or the texture, with tolerances where the result
 * depends on font metrics. The redraw count tells a reused drawing from a new one, and the last
 * test also compares texture identity and generation. One test renders in a window with more
 * pixels than stage units, where the texture must follow the scale on screen.
 */
#include "GfxFixture.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Window.h"
#include <cmath>

using namespace platform::display;
using gfxtest::split;

namespace {

// Left and top are the defaults, so the text bounds begin at the box's corner unless a case asks
// for another alignment.
TextFormat roboto(double size, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    return TextFormat("Roboto", size, 0x000000, h, v);
}

TEST(TextField, AutoSizeBothFitsTheBoxToTheText) {
    // The box starts at 0 by 0. Auto-sizing has to replace it, not wrap the text into a box
    // without width.
    auto tf = TextField::create(0, 0, "Hello world", roboto(30));
    tf->setAutoSize(TextFieldAutoSize::BothDirections);
    Rectangle tb = tf->textBounds();
    EXPECT_GT(tb.width, 100);
    EXPECT_LT(tb.width, 250);
    // The box may be rounded up to a whole unit but must not be narrower than the text it holds.
    EXPECT_NEAR(tf->width(), std::ceil(tb.width), 1.0);
    EXPECT_GE(tf->width(), tb.width);
    EXPECT_GE(tf->height(), 30);
    EXPECT_LT(tf->height(), 50);
    EXPECT_DOUBLE_EQ(tb.x, 0);
    EXPECT_DOUBLE_EQ(tb.y, 0);
}

TEST(TextField, MeasuresLongerAndBolderTextsWider) {
    auto a = TextField::create(0, 0, "Quiz", roboto(40));
    auto b = TextField::create(0, 0, "Quiz questions", roboto(40));
    // The last three fields share one text, so only weight and size can explain their different
    // widths.
    auto c = TextField::create(0, 0, "Quiz questions", roboto(40));
    c->setBold(true);
    auto d = TextField::create(0, 0, "Quiz questions", roboto(80));
    EXPECT_LT(a->textWidth(), b->textWidth());
    EXPECT_LT(b->textWidth(), c->textWidth());
    // Sizes are design units: twice the size is twice the width.
    EXPECT_NEAR(d->textWidth(), 2 * b->textWidth(), 0.02 * d->textWidth());
}

struct AlignCase {
    const char* name;
    HAlign h;
    VAlign v;
    double kx, ky; // expected share of the free space before the text
};

class TextFieldAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextFieldAlign, PlacesTheTextInTheBox) {
    const AlignCase& c = GetParam();
    // The text fits on one line either way, so wrapping must not change where it is placed.
    for (bool wrap : {true, false}) {
        auto tf = TextField::create(400, 200, "Align me", roboto(30, c.h, c.v));
        tf->setWordWrap(wrap);
        Rectangle tb = tf->textBounds();
        // With a text 120 wide, a share of 0.5 puts it at (400 - 120) * 0.5 = 140; a share of 0
        // keeps it at the edge and 1 pushes it to the far side.
        EXPECT_NEAR(tb.x, (400 - tb.width) * c.kx, 1.0) << "wrap " << wrap;
        EXPECT_NEAR(tb.y, (200 - tb.height) * c.ky, 1.0) << "wrap " << wrap;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFieldAlign,
                         ::testing::Values(AlignCase{"leftTop", HAlign::Left, VAlign::Top, 0, 0},
                                           AlignCase{"centerCenter", HAlign::Center, VAlign::Center, 0.5, 0.5},
                                           AlignCase{"rightBottom", HAlign::Right, VAlign::Bottom, 1, 1},
                                           AlignCase{"leftBottom", HAlign::Left, VAlign::Bottom, 0, 1},
                                           AlignCase{"rightTop", HAlign::Right, VAlign::Top, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextField, WrapsAtTheBoxWidthAndBreaksAtNewlines) {
    std::string text = "A rather long sentence that cannot possibly fit on one line of this box";
    auto one = TextField::create(300, 400, "A", roboto(20));
    // The height of a single line, used as the unit for the checks below.
    double line = one->textHeight();
    auto wrapped = TextField::create(300, 400, text, roboto(20));
    EXPECT_LE(wrapped->textWidth(), 300);
    // At least three lines are expected, with half a line of slack for differences in spacing.
    EXPECT_GE(wrapped->textHeight(), 2.5 * line);
    auto unwrapped = TextField::create(300, 400, text, roboto(20));
    unwrapped->setWordWrap(false);
    // Without wrapping the text runs past the box and stays on one line.
    EXPECT_GT(unwrapped->textWidth(), 300);
    EXPECT_NEAR(unwrapped->textHeight(), line, 1);
    // These words are far too short to wrap in 300 units, so the three lines come from the
    // newlines alone.
    auto lines = TextField::create(300, 400, "one\ntwo\nthree", roboto(20));
    EXPECT_NEAR(lines->textHeight(), 3 * line, 2);
}

TEST(TextField, AutoSizeVerticalKeepsTheWidthAndGrowsDown) {
    // A height of 10 is too low for this text, so growth in height is easy to see.
    auto tf = TextField::create(200, 10, "Several words that wrap onto more than one line", roboto(24));
    tf->setAutoSize(TextFieldAutoSize::Vertical);
    EXPECT_DOUBLE_EQ(tf->width(), 200);
    EXPECT_GT(tf->height(), 50);
    tf->setAutoSize(TextFieldAutoSize::Horizontal);
    // The height given at creation comes back, so vertical sizing must not have overwritten it
    // with the grown one.
    EXPECT_DOUBLE_EQ(tf->height(), 10);
    EXPECT_GT(tf->width(), 200);
}

TEST(TextField, WidthAndHeightResizeTheBoxNotTheScale) {
    auto tf = TextField::create(100, 50, "x", roboto(12));
    tf->setWidth(300);
    // Setting the height by name has to resize the box just as the setter does.
    tf->setNumber("height", 80);
    EXPECT_DOUBLE_EQ(tf->scaleX(), 1);
    EXPECT_DOUBLE_EQ(tf->boxWidth(), 300);
    EXPECT_DOUBLE_EQ(tf->boxHeight(), 80);
    auto parent = Sprite::create();
    parent->addChild(tf);
    tf->setScale(2);
    // Width includes the scale: 300 * 2 = 600. Setting it works the other way round, so a width of
    // 300 needs a box of 300 / 2 = 150.
    EXPECT_DOUBLE_EQ(tf->width(), 600);
    tf->setWidth(300);
    EXPECT_DOUBLE_EQ(tf->boxWidth(), 150);
}

TEST(TextField, DrawsAgainOnlyWhenSomethingChanges) {
    auto tf = TextField::create(200, 50, "Score", roboto(30));
    ASSERT_TRUE(tf->texture());
    EXPECT_EQ(tf->redrawCount(), 1);
    (void)tf->texture();
    // Setting the values already in place, or measuring the text, must not discard the finished
    // texture.
    tf->setText("Score");
    tf->setColor(0x000000);
    (void)tf->textBounds();
    (void)tf->texture();
    EXPECT_EQ(tf->redrawCount(), 1);
    // Each real change, be it text, colour or box size, costs one redraw by the next texture()
    // call.
    tf->setText("Score 2");
    (void)tf->texture();
    EXPECT_EQ(tf->redrawCount(), 2);
    tf->setColor(0xFF0000);
    (void)tf->texture();
    EXPECT_EQ(tf->redrawCount(), 3);
    tf->setBoxSize(220, 50);
    (void)tf->texture();
    EXPECT_EQ(tf->redrawCount(), 4);
}

TEST(TextField, PixelsCarryTheColourWithStraightAlpha) {
    // This glyph fills its cell, which gives a large area of fully opaque pixels to compare.
    auto tf = TextField::create(200, 120, "\xE2\x96\x88", TextFormat("DejaVu Sans", 100, 0x2B5592)); // a full block
    auto t = tf->texture();
    ASSERT_TRUE(t);
    int solid = 0;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            auto p = split(t->pixelAt(x, y));
            // Partly covered edge pixels are skipped, since rounding with a low alpha can shift
            // their channels.
            if (p.a == 255) {
                ++solid;
                ASSERT_EQ(p.r, 0x2B);
                ASSERT_EQ(p.g, 0x55);
                ASSERT_EQ(p.b, 0x92);
            }
        }
    // Without this the test would pass on a texture that has no opaque pixel.
    EXPECT_GT(solid, 100);
}

TEST(TextField, EmptyTextHasNoWidthAndNoTexture) {
    auto tf = TextField::create(0, 0, "", roboto(20));
    tf->setAutoSize(TextFieldAutoSize::BothDirections);
    EXPECT_DOUBLE_EQ(tf->textWidth(), 0);
    EXPECT_DOUBLE_EQ(tf->width(), 0);
    // With nothing to draw the texture is null, so callers have to check it before use.
    EXPECT_EQ(tf->texture(), nullptr);
}

TEST(TextField, UnknownFamilyFallsBackAndInvalidUtf8IsMended) {
    auto tf = TextField::create(0, 0, "Fallback", TextFormat("No Such Family", 20));
    EXPECT_GT(tf->textWidth(), 20);
    EXPECT_TRUE(tf->texture());
    // The bytes FF and FE never occur in valid UTF-8. The text around them must still be measured
    // and drawn.
    auto bad = TextField::create(100, 30, std::string("ok\xff\xfe end"), roboto(20));
    EXPECT_GT(bad->textWidth(), 0);
    EXPECT_TRUE(bad->texture());
    // An absurd font size must not make the measured width infinite or NaN.
    auto huge = TextField::create(100, 30, "big", roboto(1e9));
    EXPECT_TRUE(std::isfinite(huge->textWidth()));
}

TEST(TextField, PropertiesByName) {
    auto tf = TextField::create(100, 40, "", TextFormat());
    EXPECT_TRUE(tf->setProperty("text", platform::core::Value("Hi")));
    EXPECT_TRUE(tf->setProperty("fontName", platform::core::Value("Roboto")));
    EXPECT_TRUE(tf->setProperty("hAlign", platform::core::Value("right")));
    EXPECT_TRUE(tf->setProperty("bold", platform::core::Value(true)));
    EXPECT_TRUE(tf->setNumber("fontSize", 33));
    EXPECT_TRUE(tf->setNumber("color", 0x123456));
    EXPECT_EQ(tf->text(), "Hi");
    EXPECT_EQ(tf->format().font, "Roboto");
    EXPECT_EQ(tf->format().horizontalAlign, HAlign::Right);
    EXPECT_TRUE(tf->format().bold);
    EXPECT_DOUBLE_EQ(tf->format().size, 33);
    EXPECT_EQ(tf->format().color, 0x123456u);
    // Not set above, so this reads the default of an empty TextFormat and shows that alignments
    // are read back as words.
    EXPECT_EQ(tf->getProperty("vAlign")->asText(), "center");
    EXPECT_TRUE(tf->setProperty("autoSize", platform::core::Value("bothDirections")));
    EXPECT_EQ(tf->autoSize(), TextFieldAutoSize::BothDirections);
    EXPECT_GT(*tf->getNumber("textWidth"), 0);
}

class TextFieldOnScreen : public gfxtest::StageTest {};

TEST_F(TextFieldOnScreen, IsDrawnAtThePixelScaleOfTheWindow) {
    auto tf = TextField::create(200, 60, "Crisp", roboto(30));
    tf->setPosition(20, 20);
    stage->addChild(tf);
    auto& w = platform::render::Window::get();
    ASSERT_TRUE(w.open(800, 600, true)); // twice the stage's units
    w.render(*stage);
    EXPECT_DOUBLE_EQ(tf->resolution(), 2);
    // The window's 2 pixels a unit times the field's own 1.5 gives 3, so the texture matches its
    // size on screen instead of being stretched.
    tf->setScale(1.5);
    w.render(*stage);
    EXPECT_DOUBLE_EQ(tf->resolution(), 3);
    // At an unchanged scale, rendering another frame must reuse the texture.
    int before = tf->redrawCount();
    w.render(*stage);
    EXPECT_EQ(tf->redrawCount(), before);
    // Something dark was drawn where the text is.
    bool dark = false;
    for (int y = 40; y < 180 && !dark; ++y)
        for (int x = 40; x < 400 && !dark; ++x)
            if ((w.pixel(x, y) >> 24) < 100) dark = true;
    // The text is black and so was the stage. Against white, a pixel with a low top byte, its red,
    // can only be ink. The scan starts at the field's corner, 20 * 2 = 40 in window pixels.
    stage->setColor(0xFFFFFF);
    w.render(*stage);
    dark = false;
    for (int y = 40; y < 180 && !dark; ++y)
        for (int x = 40; x < 400 && !dark; ++x)
            if ((w.pixel(x, y) >> 24) < 100) dark = true;
    EXPECT_TRUE(dark);
}

} // namespace

namespace {

// The colour of the text's most opaque pixel.
uint32_t inkColour(const Texture& t) {
    // Starts out transparent, so a texture without ink gives 0.
    uint32_t best = 0;
    for (int y = 0; y < int(t.height()); ++y)
        for (int x = 0; x < int(t.width()); ++x) {
            const uint32_t p = t.pixelAt(x, y);
            // Edge pixels can carry rounded colours, so the most opaque one is the best witness.
            // Of equals the first is kept.
            if ((p & 0xFF) > (best & 0xFF)) best = p;
        }
    // Drops the alpha, leaving the same red, green, blue layout that setColor() takes.
    return best >> 8;
}

} // namespace

TEST(TextField, ATextOfTheSameSizeIsDrawnIntoItsOwnTextureUnlessItIsHeld) {
    auto tf = TextField::create(300, 60, "1758 pts", roboto(40));
    // Watched without being held, so the field's texture stays its own.
    const std::weak_ptr<Texture> first = tf->texture();
    ASSERT_FALSE(first.expired());
    // The pointer from lock() lives only until the end of this statement, so the field is again
    // the sole owner when it redraws.
    const uint64_t generation = first.lock()->data()->generation();
    // A new colour lays the text out the same: the same pixels' size, drawn in place.
    tf->setColor(0xFF0000);
    auto second = tf->texture();
    ASSERT_FALSE(first.expired()) << "the same texture, not a new one";
    EXPECT_EQ(second, first.lock());
    EXPECT_NE(second->data()->generation(), generation) << "the renderer must see new pixels";
    EXPECT_EQ(inkColour(*second), 0xFF0000u);
    // Gives up this reference, so that held is the one outside owner in the next part.
    second.reset();
    // A texture someone holds keeps its pixels: the next text gets a texture of its own.
    auto held = tf->texture();
    tf->setColor(0x0000FF);
    auto third = tf->texture();
    EXPECT_NE(third.get(), held.get());
    // Drawing in place would have turned this texture blue under its holder.
    EXPECT_EQ(inkColour(*held), 0xFF0000u);
    EXPECT_EQ(inkColour(*third), 0x0000FFu);
}
