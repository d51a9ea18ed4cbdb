// The start-up of the display-list mode: the program runs on the native display list, without
// an engine.
#include "dravik/base/Application.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Runtime.h"
#include "platform/native/DisplayList.h"
#include "platform/render/Window.h"

namespace dravik::base {

namespace {
struct DisplayListState {
    int drawHandle = 0; // the frame work that shows the native display list
};
DisplayListState& displayList() {
    static DisplayListState s;
    return s;
}
} // namespace

void Application::resetDisplayList() {
    if (displayList().drawHandle) platform::core::Runtime::get().removeFrameWork(displayList().drawHandle);
    displayList() = {};
}

void Application::startDisplayList() {
    auto& list = platform::native::DisplayList::get();
    // The native stage has the design size, scaled onto the window.
    list.setSize(settings().stageWidth.value_or(1080), settings().stageHeight.value_or(1920));
    list.stage()->setColor(settings().color);
    // Every frame shows the native display list alone, over the stage colour.
    if (!displayList().drawHandle)
        displayList().drawHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Draw, [](double) {
            platform::render::Window::get().present(platform::native::DisplayList::get().stage());
        });
    platform::render::Window::get().setVisible(settings().showNativeWindow);
    // ready() comes a moment later, on the runtime timer.
    tools::Quick::call(0.1, [owner = owner()] {
        if (Application* app = alive(owner)) app->ready();
    });
}

void Application::placeDisplayListComponents() {
    auto& native = platform::native::DisplayList::get().stage();
    for (auto& c : settings().displayListComponents) {
        native->addChild(c);
        applyUnscopedCustomizations(*c, c->classInfo());
    }
}

} // namespace dravik::base
