/*
 * Tests how QuiboText::create turns a style string and a property map into a text field. Most
 * tests create a field without a parent and read back its format, text, position and auto-size
 * mode, while the last one passes display objects as parents and checks where the field ends up.
 * Larger sets of inputs stand in tables, and the row's label goes into the failure message. The
 * tests build their own fields and share nothing but the fixture type.
 */
#include "ArtTestSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "tools/QuiboText.h"
#include <set>

using platform::core::Value;
using platform::display::HAlign;
using platform::display::TextFieldAutoSize;
using platform::display::VAlign;
using tools::QuiboText;

namespace {

using QuiboTextTest = arttest::ArtFixture;

// Passes a style and nothing else, so whatever a test reads from the format comes from the words
// in the string or from the fallback for a missing word.
platform::display::TextFieldPtr styled(const std::string& style) { return QuiboText::create(nullptr, {{"style", style}}); }

} // namespace

// Size, colour and alignment are picked out independently, and a missing word affects only its own
// value. "blue_tiny" names no side and is centred; "black_right" names no size and gets 25.
TEST_F(QuiboTextTest, StyleWordsGiveSizeColourAndAlignment) {
    struct Case {
        const char* style;
        double size;
        uint32_t color;
        HAlign align;
    } cases[] = {
        {"white_xlarge_right", 100, 0xFFFFFF, HAlign::Right},
        {"blue_tiny", 25, 0x2B5592, HAlign::Center},
        {"black_right", 25, 0x000000, HAlign::Right},
        {"green_large_left", 70, 0x8EBD54, HAlign::Left},
        {"gray_medium", 60, 0x58585B, HAlign::Center},
        {"turq_small_left", 45, 0x049FD9, HAlign::Left},
        {"orange_medium", 60, 0xFFA000, HAlign::Center},
        // "red" is no colour word: black.
        {"red_medium_left", 60, 0x000000, HAlign::Left},
        // The first word of the table's order wins: gray before blue, white before any other.
        {"blue_gray_small", 45, 0x58585B, HAlign::Center},
        {"green_white", 25, 0xFFFFFF, HAlign::Center},
        {"turq_orange", 25, 0x049FD9, HAlign::Center},
        // "xlarge" before "large", "left" before "right".
        {"large_xlarge", 100, 0x000000, HAlign::Center},
        {"right_left", 25, 0x000000, HAlign::Left},
        {"", 25, 0x000000, HAlign::Center},
        {"anything at all", 25, 0x000000, HAlign::Center},
    };
    for (const auto& c : cases) {
        auto f = styled(c.style);
        // Stops the test on a null field, since the lines below dereference it.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->format().size, c.size) << c.style;
        EXPECT_EQ(f->format().color, c.color) << c.style;
        EXPECT_EQ(f->format().horizontalAlign, c.align) << c.style;
        // No word in the table moves the text vertically, so the same value is expected for each
        // row.
        EXPECT_EQ(f->format().verticalAlign, VAlign::Center) << c.style;
    }
}

TEST_F(QuiboTextTest, TheSixtyTwoStylesAreTheirNamesInLowerCase) {
    const auto& all = QuiboText::styles();
    EXPECT_EQ(all.size(), 62u);
    // A set drops duplicates, so equal sizes mean that no two styles share a string.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(QuiboText::WHITE_XLARGE_RIGHT, "white_xlarge_right");
    EXPECT_EQ(QuiboText::BLACK_TINY_RIGHT, "black_tiny_right");
    EXPECT_EQ(QuiboText::GREEN_XLARGE, "green_xlarge");
}

// Leaving the style out is not the same as giving an empty one: here the size is 60, while the
// style "" in the table above gives 25.
TEST_F(QuiboTextTest, DefaultsWithoutProperties) {
    auto f = QuiboText::create(nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format().size, 60);               // "black_medium"
    EXPECT_EQ(f->format().color, 0x000000u);
    EXPECT_EQ(f->format().horizontalAlign, HAlign::Center);
    EXPECT_EQ(f->format().font, "Roboto");
    EXPECT_FALSE(f->format().bold);
    EXPECT_FALSE(f->format().italic);
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->x(), 0);
    EXPECT_EQ(f->autoSize(), TextFieldAutoSize::BothDirections);
}

// The auto-size mode names the direction left open: with only a width the field may still grow
// vertically, with only a height horizontally. A side of 0 counts as not given.
TEST_F(QuiboTextTest, SizingFollowsWhichSidesAreGiven) {
    struct Case {
        QuiboText::Props props;
        TextFieldAutoSize expect;
        const char* what;
    } cases[] = {
        {{}, TextFieldAutoSize::BothDirections, "neither side"},
        {{{"w", 0}}, TextFieldAutoSize::BothDirections, "w 0 counts as none"},
        {{{"w", 0}, {"h", 0}}, TextFieldAutoSize::BothDirections, "both 0"},
        {{{"h", 80}}, TextFieldAutoSize::Horizontal, "only the height"},
        {{{"height", 80}}, TextFieldAutoSize::Horizontal, "height for h"},
        {{{"w", 400}}, TextFieldAutoSize::Vertical, "only the width"},
        {{{"width", 400}}, TextFieldAutoSize::Vertical, "width for w"},
        {{{"w", 400}, {"h", 80}}, TextFieldAutoSize::None, "both sides"},
        {{{"w", 400}, {"height", 80}}, TextFieldAutoSize::None, "w and height"},
        // "w" comes before "width": a w of 0 still counts as none, whatever width says.
        {{{"w", 0}, {"width", 300}, {"h", 80}}, TextFieldAutoSize::None, "w 0 falls back to width"},
    };
    for (const auto& c : cases) {
        // The table rows are const, so the text is added to a copy.
        auto props = c.props;
        props["text"] = "Sized";
        auto f = QuiboText::create(nullptr, props);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->autoSize(), c.expect) << c.what;
    }
    // With both sides given the box keeps exactly those numbers. Without them it is measured from
    // the text, which depends on the font, so the second field is only checked for being larger
    // than 0.
    auto fixed = QuiboText::create(nullptr, {{"w", 400}, {"h", 80}, {"text", "Hello"}});
    EXPECT_EQ(fixed->boxWidth(), 400);
    EXPECT_EQ(fixed->boxHeight(), 80);
    auto grows = QuiboText::create(nullptr, {{"text", "Hello"}});
    EXPECT_GT(grows->boxWidth(), 0);
    EXPECT_GT(grows->boxHeight(), 0);
}

// The style asks for white, size 45 and left, and the properties contradict all three, so a style
// value that won would show up at once. Of the two size properties "size" beats "fontSize": 33,
// not 99.
TEST_F(QuiboTextTest, GivenPropertiesOverrideTheStyle) {
    auto f = QuiboText::create(nullptr, {{"style", "white_small_left"},
                                         {"size", 33},
                                         {"fontSize", 99},
                                         {"color", 0x123456},
                                         {"halign", "right"},
                                         {"valign", "top"},
                                         {"bold", true},
                                         {"italic", true},
                                         {"x", 10.9},
                                         {"y", -2.7},
                                         {"text", "Coins"},
                                         {"fontName", "Roboto Condensed"}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format().size, 33);
    EXPECT_EQ(f->format().color, 0x123456u);
    EXPECT_EQ(f->format().horizontalAlign, HAlign::Right);
    EXPECT_EQ(f->format().verticalAlign, VAlign::Top);
    EXPECT_TRUE(f->format().bold);
    EXPECT_TRUE(f->format().italic);
    // Positions lose their fraction toward zero: 10.9 becomes 10 and -2.7 becomes -2. Rounding
    // would give 11 and -3.
    EXPECT_EQ(f->x(), 10);
    EXPECT_EQ(f->y(), -2);
    EXPECT_EQ(f->text(), "Coins");
    EXPECT_EQ(f->format().font, "Roboto Condensed");
    // fontSize and font stand in when size and font are missing; false flags stay off.
    auto g = QuiboText::create(nullptr, {{"fontSize", 99}, {"font", "Roboto"}, {"bold", false}, {"size", Value()}});
    // The size is present in the map but holds an empty Value, which counts as missing, so
    // fontSize supplies the 99.
    EXPECT_EQ(g->format().size, 99);
    EXPECT_EQ(g->format().font, "Roboto");
    EXPECT_FALSE(g->format().bold);
}

TEST_F(QuiboTextTest, AParentThatCannotHoldChildrenHandsTheFieldToItsOwnParent) {
    auto box = platform::display::Sprite::create();
    auto holder = platform::display::Sprite::create();
    // The returned pointer is dropped on purpose of the check: the child count alone shows that
    // the holder took the field.
    QuiboText::create(holder, {{"text", "in"}});
    EXPECT_EQ(holder->numChildren(), 1);

    auto image = platform::display::Image::create(platform::display::Texture::solid(10, 10, 0xFF0000));
    image->setPosition(100, 50);
    box->addChild(image);
    auto f = QuiboText::create(image, {{"text", "beside"}, {"x", 5}, {"y", 7}});
    EXPECT_EQ(f->parent(), box.get());
    // The field now lives in the box's coordinates, so the image's own position is added to the
    // requested one: 100 + 5 across and 50 + 7 down. It therefore appears where it would have been
    // inside the image.
    EXPECT_EQ(f->x(), 105);
    EXPECT_EQ(f->y(), 57);
    // With no parent of its own the field stays unattached.
    auto lone = platform::display::Image::create(platform::display::Texture::solid(10, 10, 0xFF0000));
    auto g = QuiboText::create(lone, {{"text", "nowhere"}});
    EXPECT_EQ(g->parent(), nullptr);
}
