// Debug hints over tap targets: their frames, where they lie, showing and hiding them, and the
// touch utilities adding and dropping them when the application's `hints` setting is on.
#include "LoadingFixture.h"
#include "dravik/base/Application.h"
#include "dravik/tools/Hints.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/input/TouchProcessor.h"
#include "platform/native/Shape.h"
#include "platform/ui/TextInput.h"

using dravik::base::Application;
using dravik::tools::Hints;
using dravik::tools::Quick;
using loadingtest::LoadingTest;
using namespace platform::display;

namespace {

// The base SetUp has to come first: it makes `engine`, which is then the root for touches and the
// parent of `layer`.
struct HintsTest : LoadingTest {
    void SetUp() override {
        LoadingTest::SetUp();
        platform::input::TouchProcessor::get().setRoot(engine);
        layer = Sprite::create();
        engine->addChild(layer);
    }
    // Hints are listed in the order they were added. at() throws for an index past the end, and
    // the cast gives null for an entry of another type.
    std::shared_ptr<Shape> hint(size_t i) { return std::dynamic_pointer_cast<Shape>(Hints::state().hints.at(i)); }
    SpritePtr layer;
};

TEST_F(HintsTest, AButtonScaledByTwoGetsAFrameOfHalfTheLine) {
    auto button = Button::create(Texture::solid(100, 40, 0x2B5592), "Play");
    button->setScale(2);
    button->setPosition(50, 70);
    layer->addChild(button);
    Hints::addObjHint(button);
    ASSERT_EQ(Hints::state().hints.size(), 1u);
    auto h = hint(0);
    ASSERT_TRUE(h);
    // A container: the frame is its unscaled size, its last child; the line of 10 / 2 reaches
    // half of 5 units past the box.
    EXPECT_EQ(h->parent(), button.get());
    EXPECT_EQ(button->getChildIndex(h.get()), button->numChildren() - 1);
    auto b = h->graphics().bounds();
    // The line is 10 divided by the scale of 2, so it is 10 thick again once the button's own
    // scale applies. Half of those 5 units lie outside the box: x = 0 - 2.5, width = 100 + 5,
    // height = 40 + 5.
    EXPECT_DOUBLE_EQ(b.x, -2.5);
    EXPECT_DOUBLE_EQ(b.width, 105);
    EXPECT_DOUBLE_EQ(b.height, 45);
    EXPECT_FALSE(h->touchable()) << "a hint on the scene graph takes no touches";
    EXPECT_FALSE(h->visible()) << "hints are off until toggled";
}

TEST_F(HintsTest, AnObjectThatIsNoContainerGetsAFrameInItsParent) {
    auto quad = Quad::create(80, 30, 0xFF0000);
    quad->setPosition(200, 300);
    quad->setScaleX(1.5);
    layer->addChild(quad);
    // Switched on before the hint is added, so the hint starts visible and fades in; in the test
    // above it was added with hints off and stayed hidden.
    Hints::state().hintsEnabled = true;
    Hints::addObjHint(quad);
    auto h = hint(0);
    // A quad cannot hold children, so the frame becomes its sibling and has to copy the quad's
    // position.
    EXPECT_EQ(h->parent(), layer.get());
    EXPECT_EQ(layer->getChildIndex(h.get()), layer->numChildren() - 1) << "on top of the parent";
    EXPECT_DOUBLE_EQ(h->x(), 200);
    EXPECT_DOUBLE_EQ(h->y(), 300);
    // Its size in the parent, a line of 10 / 1.5.
    auto b = h->graphics().bounds();
    // 80 x 1.5 = 120 wide plus a line of about 6.67 gives 126.67. The height is not scaled, 30,
    // but gets the same line: 36.67.
    EXPECT_NEAR(b.width, 120 + 10 / 1.5, 0.01);
    EXPECT_NEAR(b.height, 30 + 10 / 1.5, 0.01);
    // It fades in over a quarter of a second.
    EXPECT_TRUE(h->visible());
    EXPECT_DOUBLE_EQ(h->alpha(), 0);
    advance(0.125);
    // Half of the 0.25 s fade. The tolerance allows for the clock moving in whole frames.
    EXPECT_NEAR(h->alpha(), 0.5, 0.07);
    advance(0.2);
    EXPECT_DOUBLE_EQ(h->alpha(), 1);
}

// Removal goes by parent, not by target. Hints 0 and 2 lie in `layer`, while the box is a
// container and holds hint 1 itself.
TEST_F(HintsTest, RemovingFindsTheOldestHintWhereTheTargetsHintLies) {
    auto a = Quad::create(10, 10), b = Quad::create(10, 10);
    auto box = Sprite::create();
    box->addChild(Quad::create(50, 50));
    layer->addChild(a);
    layer->addChild(b);
    layer->addChild(box);
    Hints::addObjHint(a);
    Hints::addObjHint(box);
    Hints::addObjHint(b);
    // Taken before anything is removed, because each removal shifts the indices of the hints
    // behind it.
    auto first = hint(0), inBox = hint(1), last = hint(2);
    // b shares a's parent: the oldest hint there goes, whichever target it was made for.
    Hints::removeObjHint(b);
    ASSERT_EQ(Hints::state().hints.size(), 2u);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(last->parent(), layer.get());
    // The box's hint is found inside the box, so the one left in `layer` stays, although the box
    // is a child of `layer` too.
    Hints::removeObjHint(box);
    EXPECT_FALSE(inBox->parent());
    EXPECT_EQ(Hints::state().hints.size(), 1u);
    auto stray = Quad::create(5, 5); // in no parent: nothing to remove
    Hints::removeObjHint(stray);
    EXPECT_EQ(Hints::state().hints.size(), 1u);
    Hints::removeAllHints();
    EXPECT_TRUE(Hints::state().hints.empty());
    EXPECT_FALSE(last->parent());
    Hints::removeAllHints(); // an empty list: nothing happens
    EXPECT_TRUE(Hints::state().hints.empty());
}

TEST_F(HintsTest, ToggledTwiceEveryHintIsBackAsItWas) {
    for (int i = 0; i < 3; ++i) {
        auto q = Quad::create(10, 10);
        layer->addChild(q);
        Hints::addObjHint(q);
    }
    // Reads the list anew at each call, so it gives the state after each toggle.
    auto visibility = [] {
        std::vector<bool> v;
        for (auto& h : Hints::state().hints) v.push_back(h->visible());
        return v;
    };
    auto before = visibility();
    EXPECT_EQ(before, (std::vector<bool>{false, false, false}));
    Hints::toggleHints();
    EXPECT_TRUE(Hints::state().hintsEnabled);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, true, true}));
    // Hiding takes effect at once; the clock is not advanced before the check.
    Hints::toggleHints();
    EXPECT_FALSE(Hints::state().hintsEnabled);
    EXPECT_EQ(visibility(), before);
}

TEST_F(HintsTest, NoTargetIsLoggedAndAddsNothing) {
    platform::core::Log::capture(true);
    Hints::addObjHint(nullptr);
    EXPECT_TRUE(platform::core::Log::capturedContains("null cannot have hints"));
    EXPECT_TRUE(Hints::state().hints.empty());
    // Capturing is a global switch of the log, so it is turned off again for the tests that
    // follow.
    platform::core::Log::capture(false);
}

TEST_F(HintsTest, TextEntriesGetAnEmptyFrameAndTheDisplayListModeANativeShape) {
    auto input = platform::ui::TextInput::create(300, 60);
    layer->addChild(input);
    Hints::state().hintsEnabled = true;
    Hints::addObjHint(input);
    // Past the quarter-second fade, so the frame has its full alpha when it is drawn.
    advance(0.3);
    auto h = hint(0);
    // Inside the frame the input shows through: only the outline is drawn.
    auto tex = h->texture();
    ASSERT_TRUE(tex);
    auto q = Quad::create(10, 10);
    layer->addChild(q);
    Hints::addObjHint(q);
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::native::Shape>(hint(1)));
    Application::settings().displayListMode = true;
    // The same quad gets a second hint: adding does not look for an earlier one. The mode is read
    // when a hint is made, so hint 1 keeps its type.
    Hints::addObjHint(q);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::native::Shape>(hint(2)));

    // The frame over the input is hollow, the one over the quad is filled.
    engine->setColor(0x000000);
    Hints::removeObjHint(q);
    draw();
    auto& win = platform::render::Window::get();
    auto centre = input->getBounds(nullptr);
    // `centre` holds the top-left corner of the bounds; adding half of 300 x 60 gives the middle.
    // The black of the stage there means that no fill was drawn.
    EXPECT_EQ(win.pixel(int(centre.x + 150), int(centre.y + 30)) >> 8, 0u) << "hollow over the input";
}

TEST_F(HintsTest, TheTouchUtilitiesAddAndDropHintsWhenTheSettingIsOn) {
    auto quad = Quad::create(100, 100, 0x00FF00);
    quad->setPosition(100, 100);
    layer->addChild(quad);
    Quick::click(quad, [] {});
    EXPECT_TRUE(Hints::state().hints.empty()) << "the setting is off";
    // Ends the first registration, so that the click below is the only one on the quad.
    Quick::removeClick(quad);

    Application::settings().hints = true;
    int taps = 0;
    Quick::click(quad, [&] { ++taps; });
    ASSERT_EQ(Hints::state().hints.size(), 1u);
    // The quad spans 100 to 200 both ways, so (150, 150) is its middle.
    platform::input::TouchProcessor::get().tap(150, 150);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(Hints::state().hints.empty()) << "a one-shot tap takes its hint with it";

    // The last argument, false, keeps the registration after a tap; without it one tap would end
    // it, as above.
    Quick::click(quad, [&] { ++taps; }, false);
    Quick::swipe(layer, [] {});
    EXPECT_EQ(Hints::state().hints.size(), 2u);
    quad->removeFromParent();
    // Both hints lie in `layer`: a quad gets its frame in its parent, a container within itself.
    // The count going from 2 to 1 is therefore what is checked, not which of them is left.
    EXPECT_EQ(Hints::state().hints.size(), 1u) << "leaving the stage drops the registration and the hint";
}

} // namespace
