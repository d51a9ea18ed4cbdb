#pragma once
#include "controls/ProfilePhoto.h"
#include "dravik/components/Component.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <array>
#include <cstdint>
#include <memory>

namespace components {

// The overlay on which a player without a photo picks one of three default icons. Closing it
// (a tap on the overlay) sends the icon picked, and nothing when none was.
class ProfileSelector : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double OVERLAY_ALPHA = 0.6, FADE_SECONDS = 0.25;
    // The side the three icons are drawn at, so that they stand apart in one row.
    static constexpr double ICON_SIZE = 250;

    void init() override;
    void ready() override;
    void fadeIn();
    void fadeOut();

    // 0 until an icon is tapped, then 1, 2 or 3.
    int32_t chosen() const { return chosen_; }

    std::shared_ptr<platform::display::Quad> overlay;
    controls::ProfilePhotoPtr photo;
    platform::display::TextFieldPtr caption;
    std::array<platform::display::ButtonPtr, 3> buttons;

private:
    void pick(int32_t icon);
    int32_t chosen_ = 0;
};

} // namespace components
