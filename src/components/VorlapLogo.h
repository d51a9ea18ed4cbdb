#pragma once
#include "dravik/components/Component.h"
#include "platform/display/TextField.h"

namespace components {

// The product name in two colours, "Zorp" meeting "Vantle" at the middle, placed by screen.
class VorlapLogo : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double WORD_WIDTH = 300, WORD_HEIGHT = 150, FONT_SIZE = 80;
    void init() override;
    void ready() override;
    platform::display::TextFieldPtr first, second;
};

} // namespace components
