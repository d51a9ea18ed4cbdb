/*
 * Builds one transparent black quad over the whole screen and moves its alpha between 0 and ALPHA,
 * with the component itself visible only from show() until a fade-out has finished.
 */
#include "components/Shadow.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"

namespace components {

ZV_CLASS_DEF(Shadow, "components", dravik::components::Component)

using platform::animation::Juggler;

void Shadow::ready() {
    using dravik::device::Screen;
    auto self = std::static_pointer_cast<Shadow>(shared_from_this());
    quad = dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0, 0);
    setVisible(false);
}

void Shadow::show() {
    auto self = std::static_pointer_cast<Shadow>(shared_from_this());
    setVisible(true);
    // Just above the background, which lies at the bottom of the screen.
    if (auto screen = parentScene()) screen->addChildAt(self, std::min(1, screen->numChildren()));
    // A fade-out still running would otherwise end by hiding the layer just shown.
    Juggler::main().removeTweens(quad.get());
    Juggler::main().tween(quad, SECONDS)->animate("alpha", ALPHA);
}

void Shadow::hide() {
    Juggler::main().removeTweens(quad.get());
    // Bound to this object because the completion uses a raw `this`.
    Juggler::main().tween(quad, SECONDS, platform::core::Owner::of(shared_from_this()))->animate("alpha", 0).onComplete([this] {
        setVisible(false);
    });
}

} // namespace components
