#pragma once
#include "platform/display/Sprite.h"
#include "platform/native/NativeObject.h"
#include "platform/native/PerspectiveProjection.h"
#include <memory>
#include <optional>

namespace platform::native {

// The container of the native display list. Besides the mouse switch of every native object it
// can keep clicks from its children (`mouseChildren` off: a click on them is its own), show a hand cursor over
// itself (`buttonMode`), and see its content through a perspective projection of its own.
class Sprite : public NativeObject<display::Sprite> {
public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on) { mouseChildren_ = on; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool on) { buttonMode_ = on; }

    const std::optional<PerspectiveProjection>& perspectiveProjection() const { return projection_; }
    void setPerspectiveProjection(std::optional<PerspectiveProjection> p) { projection_ = p; }

    void render(render::RenderContext& ctx, double parentAlpha) override;

private:
    bool mouseChildren_ = true, buttonMode_ = false;
    std::optional<PerspectiveProjection> projection_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace platform::native
