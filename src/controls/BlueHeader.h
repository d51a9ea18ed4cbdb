#pragma once
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <memory>
#include <string>

namespace controls {

// The blue title band at the top of most screens: 200 high across the visible width, the title
// centred in it and a subtitle over its last 75 units.
class BlueHeader : public platform::display::Sprite {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    static constexpr uint32_t COLOR = 0x049FD9;
    static constexpr double HEIGHT = 200;
    static constexpr double SUBTITLE_HEIGHT = 75;

    static std::shared_ptr<BlueHeader> create(const Parent& parent, const std::string& text,
                                              const std::string& subtitleText = "");

    platform::display::TextFieldPtr title;
    // The screen may change it.
    platform::display::TextFieldPtr subtitle;

    BlueHeader() = default;
};

} // namespace controls
