/*
 * Checks a button's states, its triggered event and its label by sending touches to a stage.
 * place() puts the button at a known spot and counts its triggered events, so a test can compare
 * the state during a touch with the count after it. The textures are plain colours of 100 by 40,
 * which makes the edges easy to work out.
 */
#include "GfxFixture.h"
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"

using namespace platform::display;

namespace {

class ButtonTest : public gfxtest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        up = Texture::solid(100, 40, 0x00FF00);
        down = Texture::solid(100, 40, 0xFF0000);
        over = Texture::solid(100, 40, 0x0000FF);
    }
    // The button then covers x from 50 to 150 and y from 50 to 90; the touch points in the tests
    // are chosen from these edges.
    std::shared_ptr<Button> place(std::shared_ptr<Button> b) {
        b->setPosition(50, 50);
        stage->addChild(b);
        b->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
        return b;
    }
    std::shared_ptr<Texture> up, down, over;
    int triggered = 0;
};

TEST_F(ButtonTest, ShowsTheTextureOfEachState) {
    auto b = place(Button::create(up, "", down, over));
    EXPECT_EQ(b->state(), ButtonState::Up);
    touches().hover(60, 60);
    EXPECT_EQ(b->state(), ButtonState::Over);
    touches().hover(300, 250); // the pointer leaves
    EXPECT_EQ(b->state(), ButtonState::Up);
    touches().begin(1, 60, 60);
    EXPECT_EQ(b->state(), ButtonState::Down);
    // With a pressed texture the content is not scaled.
    EXPECT_DOUBLE_EQ(b->scaleWhenDown(), 1);
    touches().end(1, 60, 60);
    // Releasing goes back to the up state, not to the hover state, though the finger was lifted
    // over the button.
    EXPECT_EQ(b->state(), ButtonState::Up);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, WithoutPressedTextureItShrinksAboutItsCentreButKeepsItsBounds) {
    auto b = place(Button::create(up));
    EXPECT_EQ(b->downState(), nullptr);
    EXPECT_EQ(b->overState(), nullptr);
    // The scale of 0.9 leaves a picture from 55 to 145 across and 52 to 88 down, so this pixel
    // falls outside what is drawn. The button must still keep the touch, or pressing near its rim
    // would lose the tap.
    touches().begin(1, 149, 89); // the bottom-right corner pixel
    EXPECT_EQ(b->state(), ButtonState::Down);
    EXPECT_DOUBLE_EQ(b->scaleWhenDown(), 0.9);
    Rectangle bounds = b->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(bounds.width, 100);
    EXPECT_DOUBLE_EQ(bounds.height, 40);
    EXPECT_EQ(stage->hitTest({149, 89}, true), b.get());
    touches().end(1, 149, 89);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, DraggingFarOutsideReleasesAndComingBackPressesAgain) {
    auto b = place(Button::create(up, "", down));
    touches().begin(1, 60, 60);
    // The right edge is at 150. Being 20 units past it still counts as pressed; at 260 the finger
    // is 110 units past and the button lets go.
    touches().move(1, 170, 60); // within the drag margin
    EXPECT_EQ(b->state(), ButtonState::Down);
    touches().move(1, 260, 60); // far outside
    EXPECT_EQ(b->state(), ButtonState::Up);
    touches().end(1, 260, 60);
    // Ending the touch after the button has let go triggers nothing.
    EXPECT_EQ(triggered, 0);

    touches().begin(2, 60, 60);
    touches().move(2, 300, 200);
    // The same touch comes back without a new begin, and that is enough to press the button again.
    touches().move(2, 70, 70);
    EXPECT_EQ(b->state(), ButtonState::Down);
    touches().end(2, 70, 70);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreTouchesAndFade) {
    auto b = place(Button::create(up));
    b->setEnabled(false);
    EXPECT_EQ(b->state(), ButtonState::Disabled);
    EXPECT_DOUBLE_EQ(b->alphaWhenDisabled(), 0.5);
    // The tap is swallowed while disabled and is not made up for later: after enabling, one tap
    // gives a count of one.
    touches().tap(60, 60);
    EXPECT_EQ(triggered, 0);
    b->setEnabled(true);
    touches().tap(60, 60);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, TriggeredBubblesToTheParent) {
    auto panel = Sprite::create();
    stage->addChild(panel);
    // Not put through place(), because the panel is the parent here; the button sits at 0, 0 and
    // the tap goes to 10, 10.
    auto b = Button::create(up);
    panel->addChild(b);
    int seen = 0;
    panel->addEventListener(Event::TRIGGERED, [&](Event& e) {
        ++seen;
        // The listener is on the panel, but the target stays the button that was tapped.
        EXPECT_EQ(e.target(), b.get());
    });
    touches().tap(10, 10);
    EXPECT_EQ(seen, 1);
}

TEST_F(ButtonTest, TouchThatBeganElsewhereDoesNotTrigger) {
    auto b = place(Button::create(up));
    // The press starts on the empty stage. Sliding onto the button and lifting there must not
    // count, as a tap has to begin on it.
    touches().begin(1, 300, 250);
    touches().move(1, 60, 60);
    touches().end(1, 60, 60);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, LabelTakesTheFontSettingsAndCoversTheButton) {
    auto b = place(Button::create(up, "Play"));
    ASSERT_TRUE(b->textField());
    EXPECT_EQ(b->textField()->text(), "Play");
    // The text box takes its width from the texture.
    EXPECT_DOUBLE_EQ(b->textField()->boxWidth(), 100);
    EXPECT_EQ(b->textField()->format().horizontalAlign, HAlign::Center);
    b->setFontName("Roboto");
    b->setFontSize(24);
    b->setFontColor(0xFFFFFF);
    b->setFontBold(true);
    const TextFormat& f = b->textField()->format();
    EXPECT_EQ(f.font, "Roboto");
    EXPECT_DOUBLE_EQ(f.size, 24);
    EXPECT_EQ(f.color, 0xFFFFFFu);
    EXPECT_TRUE(f.bold);
    // The label never takes the touch from the button.
    EXPECT_EQ(stage->hitTest({100, 70}, true), b.get());
    // The label can also be set by property name, and true means that the name was accepted.
    EXPECT_TRUE(b->setProperty("text", platform::core::Value("Stop")));
    EXPECT_EQ(b->textField()->text(), "Stop");

    auto plain = Button::create(up);
    // A button made without text gets no text field at all, so callers have to check for null.
    EXPECT_EQ(plain->textField(), nullptr);
}

TEST_F(ButtonTest, HandlerMayRemoveTheButton) {
    auto b = place(Button::create(up));
    // The handler removes the button and drops the test's own pointer while the event is still
    // being delivered, so delivery must not depend on either of them.
    b->addEventListener(Event::TRIGGERED, [&](Event&) { b->removeFromParent(true); b.reset(); });
    touches().tap(60, 60);
    EXPECT_EQ(stage->numChildren(), 0);
}

} // namespace
