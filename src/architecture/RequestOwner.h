#pragma once
#include <functional>
#include <memory>

namespace dravik::scene {
class GpuScene;
}
namespace platform::display {
class DisplayObject;
}

namespace architecture {

// Who a request belongs to: an object held through a weak handle, and optionally a test of
// whether it is still current. The reply, refusal or failure of an owned request runs only while
// `holds()`: the owner is alive and current; otherwise it is dropped. The decision is made here,
// once, for every request (see `Database::OwnedBy`), instead of by checks at each call site.
// A default-made owner names nobody and always holds.
class RequestOwner {
public:
    RequestOwner() = default;

    // `object` owns; `current`, when given, says whether it still is current.
    template <class T>
    static RequestOwner of(const std::shared_ptr<T>& object, std::function<bool()> current = nullptr) {
        RequestOwner o;
        o.object_ = std::shared_ptr<const void>(object);
        o.named_ = object != nullptr;
        o.current_ = std::move(current);
        return o;
    }
    // A screen: alive and the current screen.
    static RequestOwner screen(const std::shared_ptr<dravik::scene::GpuScene>& screen);
    // A widget: alive and on the current screen (the current screen is one of its ancestors).
    static RequestOwner widget(const std::shared_ptr<platform::display::DisplayObject>& widget);
    // The screen that is current now; nobody when there is none.
    static RequestOwner currentScreen();

    // Whether an owner was named.
    bool named() const { return named_; }
    // Whether an outcome may run now: nobody named, or the owner alive and current.
    bool holds() const;

private:
    std::weak_ptr<const void> object_;
    std::function<bool()> current_;
    bool named_ = false;
};

} // namespace architecture
