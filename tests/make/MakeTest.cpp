/*
 * Checks the display objects that the Make factories build by inspecting their positions, sizes,
 * textures, text formats, layouts and skins directly, without opening a window. The fixture resets
 * the global state around each test and registers four plain textures, which the tests then refer
 * to by key. Factories get either the fixture's parent or null, which shows whether they attach
 * their result. The texture caches are global, so the expected counts hold only because each test
 * starts from a reset. The particle tests move time forward by stepping the runtime by hand.
 */
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/xml/XMLNode.h"
#include <gtest/gtest.h>

using namespace platform::display;
using dravik::base::Assets;
using dravik::tools::Make;
namespace ui = platform::ui;

namespace {

// The parent is not put on a stage, so the tests see only what the factories set themselves.
class MakeTest : public ::testing::Test {
protected:
    // The reset has to come first, so that the textures are registered in the fresh state. Each
    // has its own colour, and only "skin" has a different size, 10 x 10 instead of 120 x 60.
    void SetUp() override {
        platform::core::Reset::all();
        parent = Sprite::create();
        Assets::addTexture("idle", Texture::solid(120, 60, 0x00FF00));
        Assets::addTexture("pressed", Texture::solid(120, 60, 0xFF0000));
        Assets::addTexture("hover", Texture::solid(120, 60, 0x0000FF));
        Assets::addTexture("skin", Texture::solid(10, 10, 0x777777));
    }
    void TearDown() override { platform::core::Reset::all(); }
    SpritePtr parent;
};

// The calls differ in parent and position only, so neither may be part of the cache key. One
// drawing and one cache entry must serve both images.
TEST_F(MakeTest, ShapeImagesOfTheSameParametersShareOneTextureAndOneDrawing) {
    auto a = Make::shapeImage(parent, 0, 0, 80, 40, true, 0x336699, 0xFFFFFF, 2, 10);
    auto b = Make::shapeImage(nullptr, 5, 5, 80, 40, true, 0x336699, 0xFFFFFF, 2, 10);
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(Make::shapeDrawings(), 1u);
    EXPECT_EQ(Make::shapeCacheSize(), 1u);
    // Disposing of one image leaves the shared texture intact for the other.
    a->dispose();
    EXPECT_FALSE(b->texture()->disposed());
}

// Only the last argument, the corner size, differs, so it has to be part of the cache key.
TEST_F(MakeTest, RoundedAndSquareShapesAreDifferentTextures) {
    auto square = Make::shapeImage(nullptr, 0, 0, 80, 40, true, 0x336699, 0xFFFFFF, 0, 0);
    auto round = Make::shapeImage(nullptr, 0, 0, 80, 40, true, 0x336699, 0xFFFFFF, 0, 20);
    EXPECT_NE(square->texture(), round->texture());
    EXPECT_EQ(Make::shapeDrawings(), 2u);
    // pixelAt gives RRGGBBAA, so the lowest byte is the alpha: 255 is opaque, 0 is transparent.
    EXPECT_EQ(square->texture()->pixelAt(0, 0) & 0xFF, 255u);
    EXPECT_EQ(round->texture()->pixelAt(0, 0) & 0xFF, 0u); // the corner is cut away
}

TEST_F(MakeTest, BorderlessUnfilledSquareIsFullyTransparentAndExactlyItsSize) {
    auto img = Make::shapeImage(nullptr, 0, 0, 900, 150, false);
    ASSERT_TRUE(img->texture());
    EXPECT_EQ(img->texture()->width(), 900);
    EXPECT_EQ(img->texture()->height(), 150);
    EXPECT_DOUBLE_EQ(img->quadWidth(), 900);
    // Checks the colour bytes as well as the alpha. ASSERT ends the test at the first byte that is
    // not zero instead of reporting each one.
    for (uint8_t v : img->texture()->data()->pixels()) ASSERT_EQ(v, 0);
}

// The border is centred on the outline, so it adds its width once per axis: 50 + 3 = 53, not 56.
// Column 1 lies within the 3 pixels of the left border, and (26, 26) lies in the fill.
TEST_F(MakeTest, FilledSquareWithBorderGrowsByTheBorder) {
    auto img = Make::shapeImage(nullptr, 0, 0, 50, 50, true, 0xFFFFFF, 0x000000, 3);
    EXPECT_EQ(img->texture()->width(), 53);
    EXPECT_EQ(img->texture()->height(), 53);
    EXPECT_EQ(img->texture()->pixelAt(26, 26), 0xFFFFFFFFu);
    EXPECT_EQ(img->texture()->pixelAt(1, 26), 0x000000FFu);
}

// The texture measures 200 + 40 = 240, with its centre at 120. The 40 wide line follows a circle
// of radius 100, so it covers radii 80 to 120. The point (120, 20) is 100 from the centre, in the
// middle of the line, while (10, 10) is about 156 away and so outside.
TEST_F(MakeTest, CircleFromCornersAsLargeAsTheSide) {
    auto ring = Make::shapeImage(nullptr, 0, 0, 200, 200, false, 0, 0xFFFFFF, 40, 200);
    EXPECT_EQ(ring->texture()->width(), 240);
    // The centre is empty, the ring is drawn, the square's corner is empty.
    EXPECT_EQ(ring->texture()->pixelAt(120, 120) & 0xFF, 0u);
    EXPECT_EQ(ring->texture()->pixelAt(120, 20), 0xFFFFFFFFu);
    EXPECT_EQ(ring->texture()->pixelAt(10, 10) & 0xFF, 0u);
}

// Image and quad drop the fraction, while shapeImage and button keep it. Cutting goes towards
// zero, so -2.7 becomes -2 and not -3. A quad has its size cut as well, 30.7 to 30.
TEST_F(MakeTest, PositionsAreCutOnlyWhereSaid) {
    auto img = Make::image(parent, "skin", 10.9, -2.7);
    EXPECT_DOUBLE_EQ(img->x(), 10);
    EXPECT_DOUBLE_EQ(img->y(), -2);
    auto shape = Make::shapeImage(parent, 10.9, 3.5, 20, 20, true);
    EXPECT_DOUBLE_EQ(shape->x(), 10.9);
    EXPECT_DOUBLE_EQ(shape->y(), 3.5);
    auto q = Make::quad(parent, 1.9, 2.9, 30.7, 40.2, 0x123456, 0.5, 0.25);
    EXPECT_DOUBLE_EQ(q->x(), 1);
    EXPECT_DOUBLE_EQ(q->y(), 2);
    EXPECT_DOUBLE_EQ(q->quadWidth(), 30);
    EXPECT_DOUBLE_EQ(q->quadHeight(), 40);
    EXPECT_EQ(q->color(), 0x123456u);
    EXPECT_DOUBLE_EQ(q->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(q->rotation(), 0.25);
    auto b = Make::button(parent, 4.5, 6.5, "idle");
    EXPECT_DOUBLE_EQ(b->x(), 4.5);
    // NaN becomes 0 and values too large for an int stop at its maximum, so a cut result is always
    // a defined number in these cases.
    EXPECT_DOUBLE_EQ(Make::cut(NAN), 0);
    EXPECT_EQ(Make::cut(1e12), 2147483647);
}

// Each new object goes to the end of the child list, which is drawn last. With a null parent the
// object is returned unattached, so the parent still counts 2 children.
TEST_F(MakeTest, FactoriesAddOnTopOfTheParentOrOnlyReturn) {
    auto first = Make::quad(parent, 0, 0, 5, 5);
    auto second = Make::image(parent, "skin");
    EXPECT_EQ(parent->getChildIndex(first.get()), 0);
    EXPECT_EQ(parent->getChildIndex(second.get()), 1);
    auto loose = Make::image(nullptr, "skin");
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 2);
    EXPECT_DOUBLE_EQ(second->quadWidth(), 10); // at its texture's size
}

// A key that is not registered does not give a null result: the caller gets an image with no
// texture and zero width.
TEST_F(MakeTest, UnknownTextureGivesAnEmptyImage) {
    auto img = Make::image(parent, "nothing-of-that-name");
    EXPECT_EQ(img->texture(), nullptr);
    EXPECT_DOUBLE_EQ(img->quadWidth(), 0);
}

// The keys run idle, pressed, hover. All three are strings, so swapping two of them would still
// compile; the distinct textures make the mix-up visible here.
TEST_F(MakeTest, ButtonTakesThePressedLookFourthAndTheHoverLookFifth) {
    auto b = Make::button(parent, 0, 0, "idle", "pressed", "hover", "Go", "Roboto", 30, 0xFFFFFF, true);
    EXPECT_EQ(b->upState(), Assets::getTexture("idle"));
    EXPECT_EQ(b->downState(), Assets::getTexture("pressed"));
    EXPECT_EQ(b->overState(), Assets::getTexture("hover"));
    ASSERT_TRUE(b->textField());
    EXPECT_EQ(b->text(), "Go");
    EXPECT_EQ(b->textFormat().font, "Roboto");
    EXPECT_DOUBLE_EQ(b->textFormat().size, 30);
    EXPECT_EQ(b->textFormat().color, 0xFFFFFFu);
    EXPECT_TRUE(b->textFormat().bold);
}

// An empty key leaves that state null rather than falling back to the idle texture, and an empty
// text creates no text field at all. Callers have to expect null from textField().
TEST_F(MakeTest, ButtonWithOnlyAnIdleTextureAndNoText) {
    auto b = Make::button(parent, 0, 0, "idle", "", "", "", "Roboto", 99, 0xFF0000, true);
    EXPECT_EQ(b->downState(), nullptr);
    EXPECT_EQ(b->overState(), nullptr);
    EXPECT_EQ(b->textField(), nullptr);
    // The font arguments are ignored: the button keeps its defaults.
    EXPECT_EQ(b->textFormat(), Button::create(nullptr)->textFormat());
}

// Both sizes are cut to 900 x 150, yet the textures differ: unlike shape images, empty buttons do
// not share through a cache. The position is cut too, 1.5 to 1, which Make::button does not do.
TEST_F(MakeTest, EmptyButtonHasATransparentTextureOfItsOwn) {
    auto a = Make::emptyButton(parent, 1.5, 2.5, 900.7, 150.2);
    auto b = Make::emptyButton(parent, 0, 0, 900, 150);
    EXPECT_DOUBLE_EQ(a->x(), 1);
    EXPECT_EQ(a->upState()->width(), 900);
    EXPECT_EQ(a->upState()->height(), 150);
    EXPECT_NE(a->upState(), b->upState());
    for (uint8_t v : a->upState()->data()->pixels()) ASSERT_EQ(v, 0);
}

// Position and box are cut to whole numbers, and the alignment words are turned into enum values.
// Without arguments the text is left aligned but vertically centred, in Verdana 12.
TEST_F(MakeTest, TextFieldOfTheBoxFontAndAlignment) {
    auto tf = Make::text(parent, 10.8, 20.2, 300.9, 80.1, "Hello", "Roboto", 40, 0x049FD9, true, "right", "bottom");
    ASSERT_TRUE(tf);
    EXPECT_DOUBLE_EQ(tf->x(), 10);
    EXPECT_DOUBLE_EQ(tf->y(), 20);
    EXPECT_DOUBLE_EQ(tf->boxWidth(), 300);
    EXPECT_DOUBLE_EQ(tf->boxHeight(), 80);
    EXPECT_EQ(tf->format().font, "Roboto");
    EXPECT_EQ(tf->format().color, 0x049FD9u);
    EXPECT_TRUE(tf->format().bold);
    EXPECT_EQ(tf->format().horizontalAlign, HAlign::Right);
    EXPECT_EQ(tf->format().verticalAlign, VAlign::Bottom);
    auto defaults = Make::text(nullptr, 0, 0, 100, 30);
    EXPECT_EQ(defaults->format().font, "Verdana");
    EXPECT_DOUBLE_EQ(defaults->format().size, 12);
    EXPECT_EQ(defaults->format().horizontalAlign, HAlign::Left);
    EXPECT_EQ(defaults->format().verticalAlign, VAlign::Center);
}

// In this mode the factory returns null and leaves the parent alone, so callers must check the
// result. The flag is global and is put back before the checks.
TEST_F(MakeTest, TextInDisplayListModeIsNone) {
    dravik::base::Application::settings().displayListMode = true;
    auto tf = Make::text(parent, 0, 0, 100, 30, "x");
    dravik::base::Application::settings().displayListMode = false;
    EXPECT_EQ(tf, nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
}

// The flag after the colour means different things in the two factories: password display in
// textFactory, bold in promptFactory, where italic follows it. The padding is cut as well, 10.7 to
// 10.
TEST_F(MakeTest, TextInputWithFactoriesPromptBackgroundAndPadding) {
    auto in = Make::textInput(parent, 5.5, 6.5, 400.9, 80.9, Make::textFactory("Roboto", 48, 0x112233, true, "center"),
                              "User name", Make::promptFactory("Roboto", 40, 0x9E9EA2, true, true, "right"), "skin", 10.7);
    EXPECT_DOUBLE_EQ(in->x(), 5);
    EXPECT_DOUBLE_EQ(in->paddingLeft, 10);
    EXPECT_DOUBLE_EQ(in->paddingTop, 10);
    EXPECT_EQ(in->prompt(), "User name");
    EXPECT_TRUE(in->displayAsPassword());
    EXPECT_EQ(in->textFormat().font, "Roboto");
    EXPECT_DOUBLE_EQ(in->textFormat().size, 48);
    EXPECT_EQ(in->textFormat().color, 0x112233u);
    EXPECT_EQ(in->textFormat().horizontalAlign, HAlign::Center);
    ASSERT_TRUE(in->promptField());
    EXPECT_EQ(in->promptField()->format().color, 0x9E9EA2u);
    EXPECT_TRUE(in->promptField()->format().bold);
    EXPECT_TRUE(in->promptField()->format().italic);
    EXPECT_EQ(in->promptField()->format().horizontalAlign, HAlign::Right);
    ASSERT_TRUE(in->backgroundSkin());
    EXPECT_EQ(std::dynamic_pointer_cast<Image>(in->backgroundSkin())->texture(), Assets::getTexture("skin"));
    EXPECT_EQ(in->parent(), parent.get());

    // Without the optional arguments there is no background skin, and the prompt is an empty
    // string.
    auto plain = Make::textInput(nullptr, 0, 0, 100, 40);
    EXPECT_EQ(plain->backgroundSkin(), nullptr);
    EXPECT_EQ(plain->prompt(), "");
}

// Both results of a comparison stay alive until it ends, so the inequality shows two separate
// objects and not a reused address.
TEST_F(MakeTest, FactoriesMakeANewObjectEachCall) {
    auto f = Make::textFactory("Roboto", 20);
    EXPECT_NE(f(), f());
    auto p = Make::promptFactory("Roboto", 20);
    EXPECT_NE(p(), p());
    EXPECT_FALSE(f()->displayAsPassword());
}

// Gap and padding are cut, 20.9 to 20 and 5.5 to 5. An empty skin key together with a NaN colour
// means no background.
TEST_F(MakeTest, ScrollContainerLayouts) {
    auto v = Make::scrollContainer(parent, 1.5, 2.5, 300.5, 400.5, "vertical", 20.9, 5.5, "", NAN, 0, 0, "bottom");
    EXPECT_DOUBLE_EQ(v->x(), 1);
    EXPECT_DOUBLE_EQ(v->explicitWidth(), 300);
    EXPECT_DOUBLE_EQ(v->explicitHeight(), 400);
    ASSERT_TRUE(v->layout());
    EXPECT_EQ(v->layout()->direction, ui::Layout::Direction::Vertical);
    EXPECT_DOUBLE_EQ(v->layout()->gap, 20);
    EXPECT_DOUBLE_EQ(v->layout()->paddingLeft, 5);
    EXPECT_EQ(v->layout()->verticalAlign, "bottom");
    EXPECT_EQ(v->scrollBarDisplayMode(), ui::ScrollContainer::ScrollBarDisplayMode::Fixed);
    EXPECT_EQ(v->interactionMode(), ui::ScrollContainer::InteractionMode::Mouse);
    EXPECT_TRUE(v->snapScrollPositionsToPixels);
    EXPECT_EQ(v->backgroundSkin(), nullptr);

    // The last two words are the vertical and then the horizontal alignment, whichever direction
    // the layout has.
    auto h = Make::scrollContainer(nullptr, 0, 0, 50, 50, "horizontal", 15, 0, "", NAN, 0, 0, "top", "center");
    ASSERT_TRUE(h->layout());
    EXPECT_EQ(h->layout()->direction, ui::Layout::Direction::Horizontal);
    EXPECT_EQ(h->layout()->horizontalAlign, "center");

    // An unknown direction is no error: the container is made without a layout, so layout() can be
    // null. Leaving the direction out does give a layout, as the defaults below show.
    auto none = Make::scrollContainer(nullptr, 0, 0, 50, 50, "diagonal");
    EXPECT_FALSE(none->layout());
    auto defaults = Make::scrollContainer();
    EXPECT_DOUBLE_EQ(defaults->explicitWidth(), 50);
    EXPECT_DOUBLE_EQ(defaults->layout()->gap, 15);
}

// A skin key wins over a colour, so the red of the first container is not used. A colour alone
// gives a plain quad, and a colour with a border gives a drawn image that grows by the border: 100
// + 4 = 104. Code that reads the background therefore cannot assume one type.
TEST_F(MakeTest, ScrollContainerBackgrounds) {
    auto skin = Make::scrollContainer(nullptr, 0, 0, 100, 100, "vertical", 0, 0, "skin", 0xFF0000);
    EXPECT_EQ(std::dynamic_pointer_cast<Image>(skin->backgroundSkin())->texture(), Assets::getTexture("skin"));
    auto solid = Make::scrollContainer(nullptr, 0, 0, 100, 80, "vertical", 0, 0, "", 0xFF0000);
    auto q = std::dynamic_pointer_cast<Quad>(solid->backgroundSkin());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->color(), 0xFF0000u);
    EXPECT_DOUBLE_EQ(q->quadWidth(), 100);
    EXPECT_EQ(std::dynamic_pointer_cast<Image>(solid->backgroundSkin()), nullptr);
    auto bordered = Make::scrollContainer(nullptr, 0, 0, 100, 80, "vertical", 0, 0, "", 0x00FF00, 0x000000, 4);
    auto img = std::dynamic_pointer_cast<Image>(bordered->backgroundSkin());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->texture()->width(), 104);
    EXPECT_EQ(img->texture()->pixelAt(50, 40), 0x00FF00FFu);
}

// The box size comes before the position here, unlike in the other factories: 40.9, 3.2, 4.8 gives
// a box of 40 at (3, 4). The label starts 5 to the right of the box, at 45, is as high as the box
// and is as wide as its text to within 1.
TEST_F(MakeTest, CheckBoxWithDrawnSkinsAndALabel) {
    auto cb = Make::checkBox(parent, 40.9, 3.2, 4.8, "", "", true, "Remember me", "Roboto", 20, 0x333333, true);
    EXPECT_DOUBLE_EQ(cb->x(), 3);
    EXPECT_DOUBLE_EQ(cb->y(), 4);
    EXPECT_TRUE(cb->isSelected());
    EXPECT_DOUBLE_EQ(cb->boxWidth(), 40);
    auto bg = std::dynamic_pointer_cast<Image>(cb->upSkin());
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->texture()->pixelAt(20, 20), 0xFFFFFFFFu);
    ASSERT_TRUE(cb->checkMark());
    EXPECT_DOUBLE_EQ(cb->checkMark()->x(), 10);
    EXPECT_DOUBLE_EQ(cb->checkMark()->y(), 10);
    EXPECT_TRUE(cb->checkMark()->visible());
    auto label = std::dynamic_pointer_cast<TextField>(cb->label());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Remember me");
    EXPECT_DOUBLE_EQ(label->x(), 45);
    EXPECT_DOUBLE_EQ(label->y(), 0);
    EXPECT_DOUBLE_EQ(label->boxHeight(), 40);
    EXPECT_NEAR(label->boxWidth(), label->textWidth(), 1.0);
    EXPECT_TRUE(label->format().bold);
    // Deselecting only hides the mark; the object stays and can be shown again.
    cb->setSelected(false);
    EXPECT_FALSE(cb->checkMark()->visible());
}

// The first key is the box and the second the mark. The mark exists even while the box is not
// selected, and without a text there is no label.
TEST_F(MakeTest, CheckBoxWithSkins) {
    auto cb = Make::checkBox(nullptr, 50, 0, 0, "skin", "idle");
    EXPECT_EQ(std::dynamic_pointer_cast<Image>(cb->upSkin())->texture(), Assets::getTexture("skin"));
    EXPECT_EQ(std::dynamic_pointer_cast<Image>(cb->checkMark())->texture(), Assets::getTexture("idle"));
    EXPECT_FALSE(cb->isSelected());
    EXPECT_FALSE(cb->checkMark()->visible());
    EXPECT_EQ(cb->label(), nullptr);
}

// The list order becomes the child order, so later entries lie on top. An empty list gives an
// empty sprite, not null.
TEST_F(MakeTest, SpriteTakesItsChildrenInOrder) {
    auto a = Quad::create(1, 1), b = Quad::create(2, 2);
    auto s = Make::sprite({a, b});
    ASSERT_EQ(s->numChildren(), 2);
    EXPECT_EQ(s->getChildAt(0), a);
    EXPECT_EQ(s->getChildAt(1), b);
    EXPECT_EQ(Make::sprite()->numChildren(), 0);
}

// The first two buttons differ only in position and label and share one cache entry; the third has
// the default colours and adds the second. An entry stands for a whole set of looks, so the count
// is 2 and not one per texture.
TEST_F(MakeTest, SpriteButtonsShareTheirColourTextures) {
    auto a = Make::spriteButton(parent, 10, 20, 200, 80, 0x111111, 0x222222, 0x333333, "Roboto", "OK");
    auto b = Make::spriteButton(parent, 0, 0, 200, 80, 0x111111, 0x222222, 0x333333, "Roboto", "Cancel");
    auto c = Make::spriteButton(parent, 0, 0, 200, 80);
    EXPECT_EQ(Make::spriteButtonCacheSize(), 2u);
    EXPECT_DOUBLE_EQ(a->x(), 10);
    auto ba = std::dynamic_pointer_cast<Button>(a->getChildAt(0));
    auto bb = std::dynamic_pointer_cast<Button>(b->getChildAt(0));
    ASSERT_TRUE(ba && bb);
    EXPECT_EQ(ba->upState(), bb->upState());
    // The colours run idle, hover, pressed, which is not the order of the keys in Make::button,
    // where pressed comes before hover.
    EXPECT_EQ(ba->upState()->pixelAt(0, 0), 0x111111FFu);
    EXPECT_EQ(ba->downState()->pixelAt(0, 0), 0x333333FFu);
    EXPECT_EQ(ba->overState()->pixelAt(0, 0), 0x222222FFu);
    auto label = std::dynamic_pointer_cast<TextField>(a->getChildAt(1));
    ASSERT_TRUE(label);
    // The label is child 1 and lies over the button, so it must not take touches itself or it
    // would block the button beneath.
    EXPECT_FALSE(label->touchable());
    EXPECT_EQ(label->text(), "OK");
    EXPECT_DOUBLE_EQ(label->boxWidth(), 200);
    EXPECT_EQ(label->format().horizontalAlign, HAlign::Center);
    // Touches reach the button through the label.
    EXPECT_EQ(a->hitTest({100, 40}, true), ba.get());
}

// The rectangle starts at (30, 40), but the texture is 20 x 10 and its first pixel is already red,
// so the empty space before the drawing is left out. Graphics with nothing drawn give null.
TEST_F(MakeTest, TextureFromShapeIsCroppedToTheDrawing) {
    auto s = Shape::create();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(30, 40, 20, 10);
    auto t = Make::textureFromShape(*s);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 20);
    EXPECT_EQ(t->height(), 10);
    EXPECT_EQ(t->pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(Make::textureFromShape(Graphics{}), nullptr);
}

// The factory keeps the four keys and builds a bar only when it is called with a direction.
TEST_F(MakeTest, ScrollBarFactoryUsesTheFourImages) {
    auto f = Make::scrollBarFactory("idle", "hover", "pressed", "skin");
    auto bar = f(ui::ScrollBar::Direction::Vertical);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->direction(), ui::ScrollBar::Direction::Vertical);
    EXPECT_GT(bar->thumb()->numChildren(), 0);
}

// A small emitter configuration: at most 20 particles, each living 0.5 seconds.
const char* kPex = "<particleEmitterConfig><maxParticles value=\"20\"/><particleLifeSpan value=\"0.5\"/>"
                   "<speed value=\"50\"/></particleEmitterConfig>";

// The steps add up to 1.1 seconds, just past the duration of 1. The timed system has then left its
// parent and been disposed of, and the local pointer keeps it readable for the checks. The endless
// one still has particles 5 seconds later, ten lifetimes on, so it must keep emitting new ones.
TEST_F(MakeTest, ParticleWithDurationRemovesItselfAndOtherwiseRuns) {
    Assets::store()->addXml("sparks", platform::xml::XMLNode::parse(kPex));
    auto timed = Make::particle(parent, "sparks", "skin", 100, 50, 1.0);
    auto endless = Make::particle(parent, "sparks", "skin");
    EXPECT_DOUBLE_EQ(timed->x(), 100);
    EXPECT_EQ(timed->capacity(), 20);
    EXPECT_EQ(timed->texture(), Assets::getTexture("skin"));
    platform::core::Runtime::get().advance(0.5);
    EXPECT_GT(timed->numParticles(), 0u);
    platform::core::Runtime::get().advance(0.6);
    EXPECT_EQ(timed->parent(), nullptr);
    EXPECT_TRUE(timed->isDisposed());
    EXPECT_EQ(endless->parent(), parent.get());
    platform::core::Runtime::get().advance(5);
    EXPECT_TRUE(endless->isEmitting());
    EXPECT_GT(endless->numParticles(), 0u);
}

// Neither key is registered, yet the result is not null and emits, so a missing asset does not
// stop the caller.
TEST_F(MakeTest, ParticleWithoutItsConfigurationStillWorks) {
    auto ps = Make::particle(nullptr, "missing", "missing");
    ASSERT_TRUE(ps);
    platform::core::Runtime::get().advance(0.2);
    EXPECT_TRUE(ps->isEmitting());
}

} // namespace
