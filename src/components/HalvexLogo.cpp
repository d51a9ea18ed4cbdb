/*
 * Creates the logo image when the component is ready, then uses the image's own size to centre it
 * on the stage and stand it above the bottom edge.
 */
#include "components/HalvexLogo.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"

namespace components {

ZV_CLASS_DEF(HalvexLogo, "components", dravik::components::Component)

void HalvexLogo::ready() {
    using dravik::device::Screen;
    auto self = std::static_pointer_cast<HalvexLogo>(shared_from_this());
    logo = dravik::tools::Make::image(self, "halvex_logo");
    logo->setPosition((Screen::stageWidth() - logo->width()) / 2, Screen::bottom() - BOTTOM_MARGIN - logo->height());
}

} // namespace components
