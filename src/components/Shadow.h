#pragma once
#include "dravik/components/Component.h"
#include "platform/display/Quad.h"

namespace components {

// A black layer over the visible screen that fades in to half opacity and out again.
class Shadow : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double ALPHA = 0.5, SECONDS = 0.5;

    void ready() override;
    // Shows the layer just above the background and fades it in.
    void show();
    // Fades it out and then hides it.
    void hide();

    std::shared_ptr<platform::display::Quad> quad;
};

} // namespace components
