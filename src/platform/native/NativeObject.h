#pragma once
#include "platform/display/DisplayObject.h"
#include <numbers>
#include <optional>
#include <string>

namespace platform::native {

// What every object of the native display list adds to the drawing classes it is made of:
// angles in degrees (also for tweens and customizations, which reach them by name) and mouse
// input that can be switched off per object.
// Whether an object takes mouse clicks itself; one that does not passes them to its parent (its
// children still take their own).
class MouseTarget {
public:
    virtual ~MouseTarget() = default;
    virtual bool mouseEnabled() const = 0;
};

template <class Base>
class NativeObject : public Base, public MouseTarget {
public:
    using Base::Base;

    static constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

    double rotationDegrees() const { return Base::rotation() / kRadiansPerDegree; }
    void setRotationDegrees(double deg) { Base::setRotation(deg * kRadiansPerDegree); }
    double rotationXDegrees() const { return Base::rotationX() / kRadiansPerDegree; }
    void setRotationXDegrees(double deg) { Base::setRotationX(deg * kRadiansPerDegree); }
    double rotationYDegrees() const { return Base::rotationY() / kRadiansPerDegree; }
    void setRotationYDegrees(double deg) { Base::setRotationY(deg * kRadiansPerDegree); }

    bool mouseEnabled() const override { return mouseEnabled_; }
    void setMouseEnabled(bool on) { mouseEnabled_ = on; }

    std::optional<core::Properties::Accessor> numberProperty(const std::string& name) override {
        if (name == "mouseEnabled")
            return core::Properties::Accessor{[this] { return mouseEnabled_ ? 1.0 : 0.0; },
                                              [this](double v) { mouseEnabled_ = v != 0; }};
        auto a = Base::numberProperty(name);
        if (!a || !isAngle(name)) return a;
        // The same property, read and written in degrees.
        core::Properties::Accessor deg;
        if (a->get) deg.get = [get = a->get] { return get() / kRadiansPerDegree; };
        if (a->set) deg.set = [set = a->set](double v) { set(v * kRadiansPerDegree); };
        return deg;
    }

private:
    bool mouseEnabled_ = true;
    static bool isAngle(const std::string& n) { return n == "rotation" || n == "rotationX" || n == "rotationY"; }
};

} // namespace platform::native
