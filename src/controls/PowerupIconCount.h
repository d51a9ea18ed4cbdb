#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <memory>
#include <string>

namespace controls {

// The green badge with a power-up's count; 100 or more shows as 99 and below 0 as 0.
class PowerupIconCount : public platform::display::Sprite {
public:
    static std::shared_ptr<PowerupIconCount> create(int32_t count);
    // The text a count shows as.
    static std::string shown(int32_t count);
    void setCount(int32_t count);
    platform::display::ImagePtr disc;
    platform::display::TextFieldPtr field;
};

} // namespace controls
