#pragma once
#include "platform/core/Owner.h"
#include <functional>
#include <memory>

namespace dravik::scene {
class GpuScene;
}
namespace platform::display {
class DisplayObject;
}

namespace architecture {

// Who a request, a delayed call, a timer or a tween belongs to (see platform::core::Owner), with
// the makers for this game's screens and widgets. Its outcome runs only while `holds()`: the
// owner is alive and current; otherwise it is dropped. A default-made owner names nobody.
class RequestOwner : public platform::core::Owner {
public:
    RequestOwner() = default;
    RequestOwner(platform::core::Owner owner) : platform::core::Owner(std::move(owner)) {}

    // `object` owns; `current`, when given, says whether it still is current.
    template <class T>
    static RequestOwner of(const std::shared_ptr<T>& object, std::function<bool()> current = nullptr) {
        return platform::core::Owner::of(object, std::move(current));
    }
    // A screen: alive and the current screen.
    static RequestOwner screen(const std::shared_ptr<dravik::scene::GpuScene>& screen);
    static RequestOwner screen(dravik::scene::GpuScene& screen);
    // The screen behind a weak handle: as `screen`, and already gone when the handle is empty.
    static RequestOwner screenBehind(const std::weak_ptr<dravik::scene::GpuScene>& screen);
    // A widget: alive and on the current screen (the current screen is one of its ancestors).
    static RequestOwner widget(const std::shared_ptr<platform::display::DisplayObject>& widget);
    // The screen that is current now; nobody when there is none.
    static RequestOwner currentScreen();
};

} // namespace architecture
