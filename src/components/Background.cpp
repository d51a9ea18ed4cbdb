/*
 * Draws the quad once the component is ready, then moves the component to the bottom of its
 * screen. `color` is read at that moment only, so it must be set before.
 */
#include "components/Background.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"

namespace components {

ZV_CLASS_DEF(Background, "components", dravik::components::Component)

void Background::ready() {
    using dravik::device::Screen;
    auto self = std::static_pointer_cast<Background>(shared_from_this());
    auto quad = dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), color);
    quad->setBlendMode(platform::display::BlendMode::None);
    // The backdrop covers the whole visible screen and must not catch touches.
    setTouchable(false);
    if (auto screen = parentScene()) screen->addChildAt(self, 0);
}

std::optional<platform::core::Value> Background::getProperty(const std::string& name) {
    if (name == "color") return platform::core::Value(int64_t(color));
    return Component::getProperty(name);
}

bool Background::setProperty(const std::string& name, const platform::core::Value& v) {
    if (name == "color") {
        // Keeps the low 24 bits: 0xFF123456 becomes 0x123456.
        color = uint32_t(v.asInt()) & 0xFFFFFF;
        return true;
    }
    return Component::setProperty(name, v);
}

} // namespace components
