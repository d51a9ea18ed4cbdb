/*
 * Tests text inputs from the outside: taps and setFocus choose the input, then text and keys sent
 * to the shared NativeStage reach whichever one has the focus. Typed text is filtered and limited
 * before it is stored, and each edit that alters it gives a change event. The later tests cover
 * how the focus moves between inputs, by tap, by Tab through a group made with Quick, and as seen
 * by a FocusManager.
 */
#include "dravik/tools/Quick.h"
#include "platform/core/Reset.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Utf8.h"
#include <SDL.h>
#include <gtest/gtest.h>

using dravik::tools::Quick;
using namespace platform::display;
using platform::input::KeyboardEvent;
using platform::input::NativeStage;
using platform::input::TouchProcessor;
using platform::ui::FocusManager;
using platform::ui::TextInput;
using platform::ui::TextInputPtr;
using platform::ui::Utf8;

namespace {

// Gives each test a fresh stage. The stage, the touch root and the focus are reached through
// shared objects, so everything is reset both before and after a test.
class TextInputs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        stage = Stage::create(600, 600);
        TouchProcessor::get().setRoot(stage);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Each input is 50 high and starts at x 10, so a tap at 50,30 hits the one made with y 10,
    // 50,120 the one with y 100 and 50,220 the one with y 200.
    TextInputPtr input(double y) {
        auto t = TextInput::create(300, 50);
        t->setPosition(10, y);
        stage->addChild(t);
        return t;
    }
    static void type(const std::string& s) { NativeStage::get().text(s); }
    static void press(int key) { NativeStage::get().keyDown(key); NativeStage::get().keyUp(key); }

    StagePtr stage;
};

TEST_F(TextInputs, TapFocusesAndTurnsTheSystemTextEntryOn) {
    auto a = input(10);
    int changes = 0;
    a->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    type("ignored"); // no focus yet
    EXPECT_EQ(a->text(), "");
    TouchProcessor::get().tap(50, 30);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(TextInput::active(), a);
    EXPECT_TRUE(SDL_IsTextInputActive());
    type("ab");
    type("c");
    EXPECT_EQ(a->text(), "abc");
    // One event for each piece of text that arrives, not one for each character: "ab" and "c" make
    // two.
    EXPECT_EQ(changes, 2);
    press(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(a->text(), "ab");
    // Home puts the caret in front, so "x" gives "xab". The caret then stands after the x, and
    // Delete takes the a that follows it. Moving the caret is no change, so only the two typed
    // pieces, Backspace, "x" and Delete count, five in all.
    press(KeyboardEvent::HOME);
    type("x");
    press(KeyboardEvent::DELETE_KEY);
    EXPECT_EQ(a->text(), "xb");
    EXPECT_EQ(changes, 5);
    a->clearFocus();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(TextInput::active(), nullptr);
    type("z");
    EXPECT_EQ(a->text(), "xb");
}

TEST_F(TextInputs, LimitCountsCharactersNotBytes) {
    auto a = input(10);
    a->setMaxChars(5);
    a->setFocus();
    type("h\xC3\xA9ll\xC3\xB6 w\xC3\xB6rld"); // "héllö wörld": 5 characters fit, 7 bytes
    EXPECT_EQ(a->text(), "h\xC3\xA9ll\xC3\xB6");
    EXPECT_EQ(Utf8::length(a->text()), 5u);
    // The input is full, so further typing is dropped and what is there stays.
    type("!");
    EXPECT_EQ(Utf8::length(a->text()), 5u);
    // Backspace removes a whole character, never half of one.
    press(KeyboardEvent::BACKSPACE);
    EXPECT_EQ(a->text(), "h\xC3\xA9ll");
    type("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"); // two four-byte characters, room for one
    EXPECT_EQ(a->text(), "h\xC3\xA9ll\xF0\x9F\x98\x80");
    // Programmatic text is not limited.
    a->setText("longer than five");
    EXPECT_EQ(a->text(), "longer than five");
}

TEST_F(TextInputs, RestrictAndControlCharacters) {
    struct Case {
        const char* restrict;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"0-9", "a1b23", "123"},
        {"^ ", "a b\tc", "abc"},            // anything but a blank; tabs are never text here
        {"A-Z^Q", "AQBq", "AB"},             // A to Z except Q
        {"a\\-z", "a-bz", "a-z"},            // an escaped dash is a dash
        {"", "any \xC3\xBC", "any \xC3\xBC"}, // empty: anything
    };
    // Characters that are not allowed are dropped one by one and the rest is kept; the text is not
    // refused as a whole.
    for (const auto& c : cases) {
        auto a = input(10);
        a->setRestrict(c.restrict);
        a->setFocus();
        type(c.typed);
        EXPECT_EQ(a->text(), c.expected) << "restrict " << c.restrict;
        // Leaving the stage also gives up the focus, so the next round starts with no input at the
        // same place.
        a->removeFromParent();
    }
}

TEST_F(TextInputs, DigitsAndTwoCharactersLikeTheNumberField) {
    auto a = input(10);
    a->setRestrict("0-9");
    a->setMaxChars(2);
    a->setFocus();
    // The x is dropped before the limit is counted: 9 and 8 fill the two places and 7 finds no
    // room. Cutting to two characters first would leave only "9".
    type("9x87");
    EXPECT_EQ(a->text(), "98");
}

TEST_F(TextInputs, MaskingPromptAndMalformedText) {
    auto a = input(10);
    a->setPrompt("password");
    EXPECT_TRUE(a->promptField()->visible());
    a->setDisplayAsPassword(true);
    a->setFocus();
    type("p\xC3\xA4ss");
    EXPECT_FALSE(a->promptField()->visible());
    EXPECT_EQ(a->text(), "p\xC3\xA4ss");
    std::string dots;
    // One bullet for each character, so four although the text is five bytes long. Only the shown
    // text is masked; text() still gives what was typed.
    for (int i = 0; i < 4; ++i) dots += "\xE2\x80\xA2";
    EXPECT_EQ(a->textEditor()->shownText(), dots);
    EXPECT_EQ(a->textEditor()->field()->text(), dots);
    // Malformed bytes never reach the text.
    type("\xFF\xC3");
    EXPECT_EQ(a->text(), "p\xC3\xA4ss");
    // The input still has the focus here, so it is the empty text, not the loss of focus, that
    // brings the prompt back.
    a->setText("");
    EXPECT_TRUE(a->promptField()->visible());
}

TEST_F(TextInputs, EnterIsDispatched) {
    auto a = input(10);
    int enters = 0;
    a->addEventListener(TextInput::ENTER, [&](Event&) { ++enters; });
    // Without the focus the key does not reach the input, so no event comes.
    press(KeyboardEvent::ENTER);
    EXPECT_EQ(enters, 0);
    a->setFocus();
    press(KeyboardEvent::ENTER);
    EXPECT_EQ(enters, 1);
}

TEST_F(TextInputs, OnlyOneInputTakesTheText) {
    auto a = input(10), b = input(100);
    TouchProcessor::get().tap(50, 30);
    type("a");
    TouchProcessor::get().tap(50, 120);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    type("b");
    EXPECT_EQ(a->text(), "a");
    EXPECT_EQ(b->text(), "b");
    // Leaving the stage takes the focus away.
    b->removeFromParent();
    EXPECT_FALSE(b->hasFocus());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(TextInputs, TabMovesThroughTheFocusRingAndEnterEndsIt) {
    auto a = input(10), b = input(100), c = input(200);
    int entered = 0;
    // Without a third argument the group ends at the first Enter, after calling the function once.
    // From then on Tab leaves the focus where it is and Enter calls nothing.
    Quick::focusInputGroup({a, b, c}, [&] { ++entered; });
    TouchProcessor::get().tap(50, 30); // the player starts in the first one
    EXPECT_EQ(Quick::focusGroupIndex(), 0);
    press(KeyboardEvent::TAB);
    EXPECT_TRUE(b->hasFocus());
    type("user");
    press(KeyboardEvent::TAB);
    EXPECT_TRUE(c->hasFocus());
    press(KeyboardEvent::TAB); // wraps round
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(Quick::focusGroupIndex(), 0);
    EXPECT_EQ(b->text(), "user");
    TouchProcessor::get().tap(50, 220); // a tap makes that input the current one
    EXPECT_EQ(Quick::focusGroupIndex(), 2);
    press(KeyboardEvent::ENTER);
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(Quick::hasFocusGroup());
    press(KeyboardEvent::TAB);
    EXPECT_TRUE(c->hasFocus());
    press(KeyboardEvent::ENTER);
    EXPECT_EQ(entered, 1);
}

TEST_F(TextInputs, RingKeepsGoingWhenEnterDoesNotRemoveIt) {
    auto a = input(10), b = input(100);
    int entered = 0;
    // With false the group outlives Enter, so the second Enter, pressed in the other input after
    // Tab, is counted too.
    Quick::focusInputGroup({a, b}, [&] { ++entered; }, false);
    a->setFocus();
    press(KeyboardEvent::ENTER);
    press(KeyboardEvent::TAB);
    press(KeyboardEvent::ENTER);
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(b->hasFocus());
    Quick::disposeFocusGroup();
    Quick::disposeFocusGroup(); // nothing left: nothing happens
    press(KeyboardEvent::TAB);
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(TextInputs, FocusManagerSignalsEveryChange) {
    auto manager = FocusManager::enableForStage(stage);
    auto a = input(10), b = input(100);
    std::vector<std::string> seen;
    manager->addEventListener(Event::CHANGE, [&](Event&) {
        // The manager must already hold the new focus when the event comes, since the listener
        // reads it from there.
        auto f = manager->focus();
        seen.push_back(f == a ? "a" : f == b ? "b" : "none");
    });
    TouchProcessor::get().tap(50, 30);
    EXPECT_EQ(manager->focus(), a);
    // Going straight from one input to another gives a single change, with no "none" in between.
    b->setFocus();
    EXPECT_FALSE(a->hasFocus());
    Quick::focus(b); // already focused: still a change to nothing and back
    // Compared before the input is removed below, as that changes the focus once more. The outer
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "none", "b"}), seen);
    b->removeFromParent();
    EXPECT_EQ(manager->focus(), nullptr);
}

} // namespace
