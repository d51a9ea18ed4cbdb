#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include <memory>

namespace dravik::scene {

// `addChild` of a screen: the widget container itself (or anything before it exists) is
// appended by `Base`; any other child goes just below the widget container, so the screen's own
// content lies under its widgets. A child already there moves to that place.
template <class Base, class Screen>
platform::display::DisplayObjectPtr addBelowWidgets(Screen& screen, platform::display::DisplayObjectPtr child,
                                                    const platform::display::DisplayObjectPtr& widgets) {
    if (!child) return child;
    int ci = widgets ? screen.getChildIndex(widgets.get()) : -1;
    if (child == widgets || ci < 0) return screen.Base::addChild(std::move(child));
    if (child->parent() == &screen) {
        int cur = screen.getChildIndex(child.get());
        screen.setChildIndex(child.get(), cur < ci ? ci - 1 : ci);
        return child;
    }
    return screen.addChildAt(std::move(child), ci);
}

} // namespace dravik::scene
