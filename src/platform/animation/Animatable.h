#pragma once
#include <memory>

namespace platform::animation {

// Anything a juggler advances each frame.
class Animatable : public std::enable_shared_from_this<Animatable> {
public:
    virtual ~Animatable() = default;
    // Advances by `dt` seconds; returns false once finished (the juggler then drops it).
    virtual bool advanceTime(double dt) = 0;
    // The object this animation works on, for "stop every tween of X" (null: none).
    virtual const void* target() const { return nullptr; }
    // Whether this animation (or one it contains) works on `t`.
    virtual bool animates(const void* t) const { return t && target() == t; }
    // Drops the parts that work on `t` (timelines); returns true when nothing is left.
    virtual bool removeTarget(const void* t) { return animates(t); }
};

using AnimatablePtr = std::shared_ptr<Animatable>;

} // namespace platform::animation
