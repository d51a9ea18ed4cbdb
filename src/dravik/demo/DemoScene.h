#pragma once
#include "dravik/scene/GpuScene.h"

namespace dravik::demo {

// A small sample screen of the framework: the design area with the visible margins around it,
// text in several styles, shapes, buttons, a text input with a prompt, a check box and a list
// that scrolls. The application opens it when it has no game screen to show.
class DemoScene : public scene::GpuScene {
    ZV_CLASS_DECL()

public:
    void init() override;
};

} // namespace dravik::demo
