#pragma once
#include "dravik/components/Component.h"
#include "platform/display/Image.h"

namespace components {

// The firm's logo, centred at the foot of the visible screen.
class HalvexLogo : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double BOTTOM_MARGIN = 125;
    void ready() override;
    platform::display::ImagePtr logo;
};

} // namespace components
