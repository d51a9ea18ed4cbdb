#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include <memory>

namespace controls {

// An animated check mark: "checkEmpty" and "checkFull" on top of each other, the hidden one at
// scale 0. A change shrinks the one on show (0.25 s) and then grows the other (0.25 s).
class Check : public platform::display::Sprite {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    static constexpr double SECONDS = 0.25;

    static std::shared_ptr<Check> create(const Parent& parent, double x, double y, bool enabled = false);

    // True when the full mark stands at scale 1 (so false while a change runs).
    bool enabled() const;
    void setEnabled(bool on);

    platform::display::ImagePtr empty, full;

    Check() = default;

private:
    bool target_ = false;
};

using CheckPtr = std::shared_ptr<Check>;

} // namespace controls
