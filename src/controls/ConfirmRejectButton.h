#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include <functional>
#include <memory>

namespace controls {

// The pair of round buttons at the right of a list row: an orange reject (only when there is a
// reject action) and a green accept, or add when there is no reject. Each part answers its first
// tap: both fade away and the part's action runs.
class ConfirmRejectButton : public platform::display::Sprite {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    using Action = std::function<void()>;
    static constexpr double FADE_SECONDS = 0.25;

    static std::shared_ptr<ConfirmRejectButton> create(const Parent& parent, double x, double y, Action onAccept,
                                                       Action onReject = nullptr);

    // The side of a part: 2.5 times the width of the "decline" mark.
    double partSize() const { return size_; }
    // Both parts shown and answering their first tap again (after an action that failed).
    void rearm();

    platform::display::SpritePtr acceptPart, rejectPart;

    ConfirmRejectButton() = default;

private:
    platform::display::SpritePtr part(const std::string& circle, const std::string& mark, double x);
    void tapped(const Action& action);
    void arm();
    double size_ = 0;
    Action onAccept_, onReject_;
};

using ConfirmRejectButtonPtr = std::shared_ptr<ConfirmRejectButton>;

} // namespace controls
