#include "dravik/demo/DemoScene.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

namespace dravik::demo {

ZV_CLASS_DEF(DemoScene, "dravik.demo", scene::GpuScene)

using device::Screen;
using tools::Make;

namespace {
constexpr uint32_t kBlue = 0x049FD9, kDark = 0x1D2B36, kGrey = 0x5A6B78;
const char* const kFont = "Roboto";
} // namespace

void DemoScene::init() {
    auto self = std::static_pointer_cast<DemoScene>(shared_from_this());
    // The visible margins around the design area, in a light tint of the game's blue.
    Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xD6EEF8);
    Make::quad(self, 0, 0, 1080, 1920, 0xFFFFFF);
    Make::quad(self, Screen::left(), Screen::top(), Screen::width(), 260 - Screen::top(), kBlue);
    Make::text(self, 0, 60, 1080, 180, "Halvex Zorp Vantle", kFont, 72, 0xFFFFFF, true, "center", "center");

    // Text in a few styles.
    Make::text(self, 60, 300, 960, 70, "Framework sample", kFont, 56, kDark, true, "left", "center");
    Make::text(self, 60, 370, 960, 60, "Text, shapes, buttons and controls drawn by the framework.", kFont, 34,
               kGrey, false, "left", "center");

    // A text input with a prompt, and a check box.
    Make::shapeImage(self, 60, 470, 960, 110, true, 0xF1F4F6, 0xC9D3DA, 3, 30);
    Make::textInput(self, 90, 475, 900, 100, Make::textFactory(kFont, 44, kDark),
                    "Your user name", Make::promptFactory(kFont, 44, 0x9AA7B0, false, true));
    Make::checkBox(self, 50, 70, 620, "", "", true, "Notifications", kFont, 38, kDark);

    // A ring and two buttons.
    Make::shapeImage(self, 60, 720, 120, 120, false, 0, kBlue, 18, 120);
    Make::spriteButton(self, 240, 720, 360, 120, 0x6CC04A, 0x5DAE3D, 0x7DCC5C, kFont, "Play", 0xFFFFFF, 48);
    Make::spriteButton(self, 660, 720, 360, 120, 0x2B5592, 0x244A80, 0x3562A6, kFont, "Store", 0xFFFFFF, 48);

    // The six categories in a list that scrolls.
    Make::text(self, 60, 890, 960, 60, "Categories", kFont, 40, kDark, true, "left", "center");
    auto list = Make::scrollContainer(self, 60, 960, 960, 800, "vertical", 20, 0);
    list->setName("categories");
    // Dragged by touch as well as by its bar and the wheel.
    list->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::TouchAndScrollBars);
    const char* names[] = {"General", "Collaboration", "Data Center", "Routing/Switching", "Security", "Wireless"};
    const uint32_t colors[] = {0x049FD9, 0x6CC04A, 0xFBAB18, 0xE2231A, 0x8E44AD, 0x00BCEB};
    for (int i = 0; i < 6; ++i) {
        auto row = Make::sprite();
        Make::quad(row, 0, 0, 940, 200, colors[i]);
        Make::text(row, 40, 0, 860, 200, names[i], kFont, 52, 0xFFFFFF, true, "left", "center");
        list->addChild(row);
    }
    Make::text(self, 0, 1800, 1080, 80, "A sample screen of the framework", kFont, 32, kGrey, false, "center",
               "center");
}

} // namespace dravik::demo
