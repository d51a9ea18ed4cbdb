/*
 * Draws a two-word logo from two text boxes that meet at their shared edge, the left one aligned
 * right and the right one aligned left. `init` builds it; `ready` then picks height and scale by
 * the class name of the screen, with a default for names not listed.
 */
#include "components/VorlapLogo.h"
#include "architecture/Fonts.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"

namespace components {

ZV_CLASS_DEF(VorlapLogo, "components", dravik::components::Component)

using dravik::device::Screen;
using dravik::tools::Make;

namespace {
void centreOnStage(VorlapLogo& logo) { logo.setX((Screen::stageWidth() - logo.width()) / 2); }
} // namespace

void VorlapLogo::init() {
    auto self = std::static_pointer_cast<VorlapLogo>(shared_from_this());
    const auto& font = architecture::Fonts::SYSTEM();
    first = Make::text(self, 0, 0, WORD_WIDTH, WORD_HEIGHT, "Zorp", font, FONT_SIZE, 0x049FD9, false, "right");
    second = Make::text(self, WORD_WIDTH, 0, WORD_WIDTH, WORD_HEIGHT, "Vantle", font, FONT_SIZE, 0x2B5592, false, "left");
    centreOnStage(*this);
}

void VorlapLogo::ready() {
    auto screen = parentScene();
    const std::string name = screen ? screen->className() : "";
    if (name == "Loading" || name == "ForgotPassword" || name == "Register" || name == "Login") {
        setY(300);
    } else if (name == "Game" || name == "Results") {
        setScale(0.5);
        setY(Screen::top() + 20);
    } else if (name == "Friends" || name == "Settings" || name == "Leaderboards") {
        setScale(0.5);
        setY(Screen::top() + 80);
    } else {
        setY(25);
    }
    // Scaling changes the width, so the logo is centred again: on a stage 1080 wide, 600 units
    // start at 240, but 300 at half scale start at 390.
    centreOnStage(*this);
}

} // namespace components
