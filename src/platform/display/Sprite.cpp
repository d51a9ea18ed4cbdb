/*
 * Adds an optional clip rectangle to a container: bounds, hit tests and drawing are limited to it,
 * and without one the container's own behaviour applies.
 */
#include "platform/display/Sprite.h"
#include "platform/render/RenderContext.h"

namespace platform::display {

Rectangle Sprite::getBounds(const DisplayObject* target) {
    Rectangle b = DisplayObjectContainer::getBounds(target);
    if (!clipRect_) return b;
    // Content is limited to the clip rectangle.
    return b.intersection(getTransformationMatrix(target).transformRect(*clipRect_));
}

DisplayObject* Sprite::hitTest(Point local, bool forTouch) {
    if (clipRect_ && !clipRect_->contains(local.x, local.y)) return nullptr;
    return DisplayObjectContainer::hitTest(local, forTouch);
}

void Sprite::render(render::RenderContext& ctx, double parentAlpha) {
    // The clip must surround the children's drawing and be popped afterwards, or it would affect
    // later objects.
    if (clipRect_) ctx.pushClip(*clipRect_);
    DisplayObjectContainer::render(ctx, parentAlpha);
    if (clipRect_) ctx.popClip();
}

} // namespace platform::display
