#include "support/PlainScreen.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "tools/QuiboText.h"

namespace testsupport {

void PlainScreen::init() {
    using dravik::device::Screen;
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120},
                                    {"text", className()}});
}

} // namespace testsupport
