#include "dravik/demo/DemoScene.h"
#include "dravik/device/Screen.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <cmath>

namespace dravik::demo {

ZV_CLASS_DEF(DemoScene, "dravik.demo", scene::GpuScene)

using device::Screen;
using platform::display::Quad;

void DemoScene::init() {
    // The visible margins around the design area, in a light tint of the game's blue.
    auto margin = Quad::create(Screen::width(), Screen::height(), 0xD6EEF8);
    margin->setPosition(Screen::left(), Screen::top());
    addChild(margin);
    addChild(Quad::create(1080, 1920, 0xFFFFFF));
    auto header = Quad::create(Screen::width(), 260 - Screen::top(), 0x049FD9);
    header->setPosition(Screen::left(), Screen::top());
    addChild(header);
    using platform::display::TextField;
    using platform::display::TextFormat;
    TextFormat title;
    title.font = "Roboto";
    title.size = 72;
    title.bold = true;
    title.color = 0xFFFFFF;
    title.horizontalAlign = platform::display::HAlign::Center;
    addChild(TextField::create(1080, 180, "Halvex Zorp Vantle", title))->setPosition(0, 60);
    const char* names[] = {"General", "Collaboration", "Data Center", "Routing/Switching", "Security", "Wireless"};
    TextFormat label = title;
    label.size = 40;
    label.color = 0x1D2B36;
    label.bold = false;
    const uint32_t colors[] = {0x049FD9, 0x6CC04A, 0xFBAB18, 0xE2231A, 0x8E44AD, 0x00BCEB};
    for (int i = 0; i < 6; ++i) {
        auto tile = Quad::create(300, 300, colors[i]);
        tile->setName("tile" + std::to_string(i));
        tile->setPivotX(150);
        tile->setPivotY(150);
        tile->setPosition(240 + (i % 2) * 600, 560 + (i / 2) * 440);
        addChild(tile);
        auto caption = TextField::create(440, 70, names[i], label);
        caption->setPosition(tile->x() - 220, tile->y() + 165);
        addChild(caption);
    }
    TextFormat foot = label;
    foot.size = 32;
    foot.color = 0x5A6B78;
    addChild(TextField::create(1080, 80, "A sample screen of the framework", foot))->setPosition(0, 1760);
}

void DemoScene::ready() {
    // The tiles breathe gently, one after the other.
    for (int i = 0; i < 6; ++i) {
        auto tile = componentContainer ? getChildByName("tile" + std::to_string(i)) : nullptr;
        if (!tile) continue;
        auto tw = platform::animation::Juggler::main().tween(tile, 0.8, platform::animation::Easing::sineInOut);
        tw->animate("scale", 0.9).setDelay(0.15 * i).setRepeat(-1).setYoyo(true);
    }
}

} // namespace dravik::demo
