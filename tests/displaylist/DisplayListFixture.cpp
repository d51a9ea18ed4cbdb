/*
 * Supplies the screens and widgets of the display-list tests and sets up a fresh runtime before
 * each test. The lifecycle methods append a line to one shared journal, which lets a test compare
 * the exact order in which the scene code called them. The init methods also draw plain boxes
 * through two local helpers, so that a screen has content to stack, hit and photograph.
 */
#include "DisplayListFixture.h"
#include "platform/display/TextFormat.h"
#include "platform/native/TextField.h"

namespace dltest {

ZV_CLASS_DEF(dltest::Badge, "dltest", dravik::components::DisplayListComponent)
ZV_CLASS_DEF(dltest::Banner, "dltest", dravik::components::DisplayListComponent)
ZV_CLASS_DEF(dltest::RedScreen, "dltest", dravik::scene::DisplayListScene)
ZV_CLASS_DEF(dltest::BlueScreen, "dltest", dravik::scene::DisplayListScene)

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

namespace {
// The rectangle is drawn from the shape's own origin and the shape is then moved, so x and y are
// its position in the parent.
void box(platform::display::DisplayObjectContainer& parent, double x, double y, double w, double h, uint32_t color) {
    auto s = platform::native::Shape::create();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    parent.addChild(s);
}

// Calls run from back to front: the full background first, then the white title box, then the
// title in the screen's colour, which would vanish if drawn straight on the background.
void screen(dravik::scene::DisplayListScene& s, uint32_t color, const std::string& title) {
    box(s, 0, 0, 1080, 1920, color);
    box(s, 140, 300, 800, 200, 0xFFFFFF);
    platform::display::TextFormat f;
    f.font = "Roboto";
    f.size = 90;
    f.color = color;
    auto t = platform::native::TextField::create(800, 200, title, f);
    t->setPosition(140, 300);
    s.addChild(t);
    box(s, 140, 1500, 360, 160, 0xFFD23F);
    box(s, 580, 1500, 360, 160, 0x1D2B36);
}
} // namespace

void Badge::init() {
    journal().push_back("Badge init on " + (parentScene() ? parentScene()->className() : std::string("none")));
    box(*this, 40, 1750, 120, 120, 0x6CC04A);
}
void Badge::ready() { journal().push_back("Badge ready"); }
void Banner::init() {
    journal().push_back("Banner init");
    box(*this, 0, 0, 1080, 120, 0x1D2B36);
}
void Banner::ready() { journal().push_back("Banner ready"); }

void RedScreen::init() {
    journal().push_back("RedScreen init");
    screen(*this, 0xE2231A, "Red screen");
}
void RedScreen::ready() { journal().push_back("RedScreen ready"); }
void RedScreen::terminate() { journal().push_back("RedScreen terminate"); }
void BlueScreen::init() {
    journal().push_back("BlueScreen init");
    screen(*this, 0x049FD9, "Blue screen");
}
void BlueScreen::ready() { journal().push_back("BlueScreen ready"); }
void BlueScreen::terminate() { journal().push_back("BlueScreen terminate"); }

void DisplayListTest::SetUp() {
    // The reset goes first, so that the mode set below is the one the test runs with.
    platform::core::Reset::all();
    journal().clear();
    dravik::base::Application::settings().displayListMode = true;
    ASSERT_TRUE(platform::render::Window::get().open(1080, 1920, true));
    platform::native::DisplayList::get().setSize(1080, 1920);
}

} // namespace dltest
