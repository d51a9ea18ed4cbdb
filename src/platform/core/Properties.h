#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform::core {

// Numeric properties by name. A name is resolved once into an accessor (tweens resolve theirs
// when they are made, and then only call it); `setNumber` and `getNumber` resolve and call in one.
class Properties {
public:
    // Reads and writes one property of one object; `set` is empty for a read-only property.
    struct Accessor {
        std::function<double()> get;
        std::function<void(double)> set;
    };

    virtual ~Properties() = default;
    // The accessor of the property called `name`, or nullopt when there is none.
    virtual std::optional<Accessor> numberProperty(const std::string& name) = 0;

    bool setNumber(const std::string& name, double v) {
        auto a = numberProperty(name);
        if (!a || !a->set) return false;
        a->set(v);
        return true;
    }
    std::optional<double> getNumber(const std::string& name) {
        auto a = numberProperty(name);
        if (!a || !a->get) return std::nullopt;
        return a->get();
    }
};

} // namespace platform::core
