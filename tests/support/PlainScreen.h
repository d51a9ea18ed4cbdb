#pragma once
#include "dravik/scene/GpuScene.h"

namespace testsupport {

// A screen a test opens without testing it: the visible screen in one colour with the screen's
// class name in the middle.
class PlainScreen : public dravik::scene::GpuScene {
public:
    void init() override;
};

} // namespace testsupport
