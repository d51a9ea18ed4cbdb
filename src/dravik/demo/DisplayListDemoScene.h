#pragma once
#include "dravik/scene/DisplayListScene.h"

namespace dravik::demo {

// The framework's sample screen of the display-list mode: a title, text and two buttons drawn on
// the native display list. Each button, tapped, changes to the other colour of the screen.
class DisplayListDemoScene : public scene::DisplayListScene {
    ZV_CLASS_DECL()

public:
    void init() override;
};

} // namespace dravik::demo
