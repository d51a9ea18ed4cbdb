#pragma once
#include "dravik/components/Component.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include <cstdint>
#include <memory>
#include <string>

namespace controls {

// A two-digit number field (digits only, prompt "0") with its caption under it.
class NumberDongle : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double WIDTH = 150, HEIGHT = 75;
    static constexpr double CAPTION_WIDTH = 200, CAPTION_HEIGHT = 100;

    explicit NumberDongle(const std::string& caption = "");

    // The number in the field; an empty field reads 0.
    int32_t value() const;
    // 0 empties the field so that the prompt shows; any other number shows in decimal.
    void setValue(int32_t v);

    platform::ui::TextInputPtr field;
    platform::display::TextFieldPtr caption;
};

} // namespace controls
