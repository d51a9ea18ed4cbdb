/*
 * Builds one page from two helpers, which make a filled rounded box and a text field, each already
 * positioned. The pieces are added back to front, so the title lies over its band and a label over
 * its button. Each button asks for a transition to this same scene class, with its own kind of
 * effect.
 */
#include "dravik/demo/DisplayListDemoScene.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Quick.h"
#include "platform/native/Shape.h"
#include "platform/native/TextField.h"

namespace dravik::demo {

ZV_CLASS_DEF(DisplayListDemoScene, "dravik.demo", scene::DisplayListScene)

namespace {
constexpr uint32_t kBlue = 0x049FD9, kDark = 0x1D2B36;

std::shared_ptr<platform::native::Shape> box(double x, double y, double w, double h, uint32_t color) {
    auto s = platform::native::Shape::create();
    s->graphics().beginFill(color);
    // Drawn from the shape's own (0, 0), because the position is set apart; a box inside a button
    // is thus placed relative to that button.
    s->graphics().drawRoundRect(0, 0, w, h, 30);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

platform::native::TextFieldPtr text(double x, double y, double w, double h, const std::string& t, double size,
                                    uint32_t color) {
    platform::display::TextFormat f;
    f.font = "Roboto";
    f.size = size;
    f.color = color;
    auto field = platform::native::TextField::create(w, h, t, f);
    field->setPosition(x, y);
    return field;
}
} // namespace

void DisplayListDemoScene::init() {
    auto self = std::static_pointer_cast<DisplayListDemoScene>(shared_from_this());
    // The page is the native stage's own colour.
    addChild(box(0, -40, 1080, 300, kBlue));
    addChild(text(0, 60, 1080, 180, "Halvex Zorp Vantle", 72, 0xFFFFFF));
    addChild(text(0, 400, 1080, 80, "The native display list", 56, kDark));
    addChild(text(0, 500, 1080, 60, "Tap a button to turn to the next screen.", 36, 0x5A6B78));
    const char* labels[] = {"Cube", "Flip"};
    const int kinds[] = {scene::Transitions::CUBE_LEFT, scene::Transitions::FLIP_LEFT};
    for (int i = 0; i < 2; ++i) {
        auto button = platform::native::Sprite::create();
        button->addChild(box(0, 0, 400, 140, i ? 0x2B5592 : 0x6CC04A));
        button->addChild(text(0, 0, 400, 140, labels[i], 52, 0xFFFFFF));
        // Buttons 400 wide at x = 100 and 580 leave a gap of 80 and equal margins of 100 on a page
        // of 1080.
        button->setPosition(100 + i * 480, 800);
        // Makes the button itself the target of a tap, not the box or the label inside it.
        button->setMouseChildren(false);
        addChild(button);
        int kind = kinds[i];
        // The handler holds the scene weakly, so it doesn't keep it alive; a tap after the scene
        // is gone does nothing.
        std::weak_ptr<DisplayListDemoScene> weak = self;
        tools::Quick::click(button, [weak, kind] {
            if (auto s = weak.lock()) s->transition(DisplayListDemoScene::staticClass(), kind);
        });
    }
}

} // namespace dravik::demo
