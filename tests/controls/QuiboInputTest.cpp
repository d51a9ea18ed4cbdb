/*
 * Checks the text field: its validation patterns, its shape and limits, and the filtering of
 * characters. Patterns are tried on fields without a parent, while typing goes through the native
 * stage into the field that has the focus. Many cases use two-byte letters, so a limit counted in
 * bytes would fail.
 */
#include "ControlsFixture.h"
#include "controls/QuiboInput.h"
#include "dravik/device/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/NativeStage.h"
#include "platform/ui/Utf8.h"

using controls::QuiboInput;

namespace {

class QuiboInputTest : public controlstest::ControlsFixture {};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(QuiboInputTest, PatternsCountCharactersNotBytes) {
    // Fourteen of these letters take 28 bytes and must still pass a limit of 14.
    const std::string u = "\xC3\xBC"; // a two-byte letter
    // The cases stand at the edges of each pattern. EMAIL takes 5 to 14 characters and refuses a
    // space or a tab, QUESTION takes 1 to 140 on one line, and ANSWER takes 1 to 60.
    struct Case {
        std::string text, pattern;
        bool valid;
    } cases[] = {
        {repeat("a", 4), QuiboInput::EMAIL, false},
        {repeat("a", 5), QuiboInput::EMAIL, true},
        {repeat("a", 14), QuiboInput::EMAIL, true},
        {repeat("a", 15), QuiboInput::EMAIL, false},
        {"zorp vantle", QuiboInput::EMAIL, false},
        {"zorpvantle\t", QuiboInput::EMAIL, false},
        {repeat(u, 5), QuiboInput::EMAIL, true},
        {repeat(u, 14), QuiboInput::EMAIL, true},
        {repeat(u, 15), QuiboInput::EMAIL, false},
        {repeat("a", 5), QuiboInput::PASSWORD, true},
        {repeat("q", 140), QuiboInput::QUESTION, true},
        {repeat(u, 140), QuiboInput::QUESTION, true},
        {repeat("q", 141), QuiboInput::QUESTION, false},
        {"", QuiboInput::QUESTION, false},
        {"two\nlines", QuiboInput::QUESTION, false},
        {"", QuiboInput::ANSWER, false},
        {repeat("a", 60), QuiboInput::ANSWER, true},
        {repeat(u, 60), QuiboInput::ANSWER, true},
        {repeat("a", 61), QuiboInput::ANSWER, false},
    };
    for (const auto& c : cases) {
        auto in = QuiboInput::create(nullptr, 0, "", c.text);
        in->setRegex(c.pattern);
        EXPECT_EQ(in->isValid(), c.valid) << "'" << c.text << "' " << c.pattern;
        // The pattern given to the call wins over the set one.
        EXPECT_EQ(in->isValid(std::string("^.*$")), c.text.find('\n') == std::string::npos);
    }
}

TEST_F(QuiboInputTest, NoPatternWarnsAndPasses) {
    auto in = QuiboInput::create(nullptr, 0, "username", "abc");
    // With no pattern set and none given, the field counts as valid and the log says that nothing
    // was checked.
    EXPECT_TRUE(in->isValid());
    EXPECT_TRUE(platform::core::Log::capturedContains(
        "Warning: no regex set, so no validation can take place on this text field.  (text = 'abc')"));
    // A pattern that cannot be read matches nothing, and nothing fails.
    EXPECT_FALSE(in->isValid(std::string("^([a-")));
}

TEST_F(QuiboInputTest, ShapeLimitAndCentring) {
    // Without further arguments the field is 100 narrower than the screen and centred on 540. The
    // given y is its middle: 700 less half the height of 100 puts the top at 650.
    auto in = QuiboInput::create(stage(), 700, "username");
    EXPECT_EQ(in->parent(), stage().get());
    EXPECT_DOUBLE_EQ(in->width(), dravik::device::Screen::width() - 100);
    EXPECT_DOUBLE_EQ(in->height(), 100);
    EXPECT_DOUBLE_EQ(in->x(), 540);
    EXPECT_DOUBLE_EQ(in->y(), 700);
    auto bounds = in->getBounds(stage().get());
    EXPECT_NEAR(bounds.y, 650, 0.5);
    EXPECT_NEAR(bounds.x + bounds.width / 2, 540, 0.5);
    EXPECT_EQ(in->prompt(), "username");
    EXPECT_EQ(in->maxChars(), 30);
    EXPECT_DOUBLE_EQ(in->paddingTop, 5);
    EXPECT_DOUBLE_EQ(in->paddingBottom, 5);
    EXPECT_DOUBLE_EQ(in->paddingLeft, 12);
    EXPECT_DOUBLE_EQ(in->paddingRight, 5);
    // At most 30 characters are typed, counted as characters.
    in->setFocus();
    // Typed text goes to the focused field, hence setFocus first. The 31 letters take 62 bytes; 30
    // whole letters must remain, with none cut in half.
    platform::input::NativeStage::get().text(repeat("\xC3\xA9", 31));
    EXPECT_EQ(platform::ui::Utf8::length(in->text()), 30u);

    // Not centred: the given x and y are its top left.
    auto left = QuiboInput::create(nullptr, 300, "", "", 800, false, 100);
    // An unset pivot makes x the left edge, so 100 is kept as given.
    EXPECT_DOUBLE_EQ(left->width(), 800);
    EXPECT_DOUBLE_EQ(left->pivotX(), 0);
    EXPECT_DOUBLE_EQ(left->x(), 100);
}

TEST_F(QuiboInputTest, DisallowedCharactersLeaveTheTextAsItIsTypedAndListenersHearEachChange) {
    auto in = QuiboInput::create(stage(), 700, "username");
    // Characters on the list are dropped one by one while the rest of the input is kept: "zo rp"
    // leaves "zorp" and the tab adds nothing.
    in->disallow(" \t\n");
    int changes = 0;
    in->addKeyboardListener([&] { ++changes; });
    in->showValidState();
    in->setFocus();
    platform::input::NativeStage::get().text("zo rp");
    platform::input::NativeStage::get().text("\t");
    platform::input::NativeStage::get().text("\xC3\xBC");
    EXPECT_EQ(in->text(), "zorp\xC3\xBC");
    // Of the three inputs the tab changes no text, so two calls are the least to expect; a call
    // for the tab is allowed as well.
    EXPECT_GE(changes, 2);
    // Text set by code goes through the same filter as typed text.
    in->setText("a b\nc");
    EXPECT_EQ(in->text(), "abc");
}

} // namespace
