#pragma once
#include "platform/display/Stage.h"

namespace dravik::fullscreen {

// The inner stage of the design size. Its hit test ignores points outside the visible screen.
class Stage : public platform::display::Stage {
public:
    Stage(double w, double h, uint32_t color) : platform::display::Stage(w, h, color) {}
    platform::display::DisplayObject* hitTest(platform::display::Point local, bool forTouch = false) override;
};

} // namespace dravik::fullscreen
