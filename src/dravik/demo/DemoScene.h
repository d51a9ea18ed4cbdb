#pragma once
#include "dravik/scene/GpuScene.h"

namespace dravik::demo {

// A small sample screen of the framework: the design area, the visible margins around it and a
// few animated tiles. The application opens it when it has no game screen to show.
class DemoScene : public scene::GpuScene {
    ZV_CLASS_DECL()

public:
    void init() override;
    void ready() override;
};

} // namespace dravik::demo
