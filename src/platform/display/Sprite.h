#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include <optional>

namespace platform::display {

// The plain container. It may clip its content to a rectangle in its own coordinates.
class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> r) { clipRect_ = r; }

    Rectangle getBounds(const DisplayObject* target) override;
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;

private:
    std::optional<Rectangle> clipRect_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace platform::display
