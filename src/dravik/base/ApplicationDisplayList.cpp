// The start-up of the display-list mode: the program runs on the native display list, without
// an engine.
#include "dravik/base/Application.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/native/DisplayList.h"
#include "platform/render/Window.h"

namespace dravik::base {

namespace {
int drawHandle = 0;
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] {
    if (drawHandle) platform::core::Runtime::get().removeFrameWork(drawHandle);
    drawHandle = 0;
});
} // namespace

void Application::startDisplayList() {
    auto& list = platform::native::DisplayList::get();
    // The native stage has the design size, scaled onto the window.
    list.setSize(stageWidth.value_or(1080), stageHeight.value_or(1920));
    list.stage()->setColor(color);
    // Every frame shows the native display list alone, over the stage colour.
    if (!drawHandle)
        drawHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Draw, [](double) {
            platform::render::Window::get().present(platform::native::DisplayList::get().stage());
        });
    platform::render::Window::get().setVisible(showNativeWindow);
    // ready() comes a moment later, on the runtime timer.
    auto self = this;
    tools::Quick::call(0.1, [self] {
        if (current() == self) self->ready();
    });
}

void Application::placeDisplayListComponents() {
    auto& native = platform::native::DisplayList::get().stage();
    for (auto& c : displayListComponents) {
        native->addChild(c);
        applyUnscopedCustomizations(*c, c->classInfo());
    }
}

} // namespace dravik::base
