#pragma once
#include <concepts>
#include <functional>
#include <memory>

namespace platform::core {

// Who a late callback belongs to: an object held through a weak handle, and optionally a test of
// whether it is still current. A reply, a delayed call, a timer or a tween that names an owner
// runs only while `holds()`: the owner is alive and current; otherwise it is dropped. The
// decision is made where the callback fires, once, instead of by checks in every callback.
// A default-made owner names nobody and always holds.
class Owner {
public:
    Owner() = default;

    // `object` owns; `current`, when given, says whether it still is current. The test runs only
    // while the object is alive.
    template <class T>
    static Owner of(const std::shared_ptr<T>& object, std::function<bool()> current = nullptr) {
        Owner o;
        o.object_ = std::shared_ptr<const void>(object);
        o.named_ = object != nullptr;
        o.current_ = std::move(current);
        return o;
    }

    // An owner that is already gone: nothing bound to it runs.
    static Owner gone() {
        Owner o;
        o.named_ = true;
        return o;
    }

    // Whether an owner was named.
    bool named() const { return named_; }
    // Whether a callback may run now: nobody named, or the owner alive and current.
    bool holds() const;
    // What keeps the owner alive while its callback runs: null when it does not hold (the
    // callback is then dropped); a handle of nothing when nobody is named.
    std::shared_ptr<const void> hold() const;
    // `fn` bound to this owner: the function returned runs `fn` (with whatever it is given) only
    // while the owner holds, keeping the owner alive meanwhile; otherwise it does nothing. For
    // callbacks that no timer or request of their own carries (taps, a model's reply handlers).
    template <class F>
    auto bind(F fn) const {
        return [owner = *this, fn = std::move(fn)]<class... A>(A&&... args) -> void
                   requires std::invocable<const F&, A...>
        {
            if (auto keep = owner.hold()) fn(std::forward<A>(args)...);
        };
    }

private:
    std::weak_ptr<const void> object_;
    std::function<bool()> current_;
    bool named_ = false;
};

} // namespace platform::core
