/*
 * Supplies the font family names, asking the device for its platform only on the first call for
 * the default.
 */
#include "architecture/Fonts.h"
#include "dravik/device/System.h"

namespace architecture {

const std::string Fonts::ROBOTO = "Roboto";
const std::string Fonts::SF = "SF Compact Text";

const std::string& Fonts::SYSTEM() {
    static const std::string family = dravik::device::System::isIOS() ? SF : ROBOTO;
    return family;
}

} // namespace architecture
