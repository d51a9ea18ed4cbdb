#include "platform/display/Sprite.h"
#include "platform/render/RenderContext.h"

namespace platform::display {

Rectangle Sprite::getBounds(const DisplayObject* target) {
    Rectangle b = DisplayObjectContainer::getBounds(target);
    if (!clipRect_) return b;
    // Content is limited to the clip rectangle.
    Matrix m = getTransformationMatrix(target);
    const Rectangle& c = *clipRect_;
    Point p[4] = {m.transform(c.x, c.y), m.transform(c.right(), c.y), m.transform(c.x, c.bottom()),
                  m.transform(c.right(), c.bottom())};
    double l = p[0].x, t = p[0].y, r = p[0].x, bt = p[0].y;
    for (auto& q : p) {
        l = std::min(l, q.x); t = std::min(t, q.y);
        r = std::max(r, q.x); bt = std::max(bt, q.y);
    }
    return b.intersection({l, t, r - l, bt - t});
}

DisplayObject* Sprite::hitTest(Point local, bool forTouch) {
    if (clipRect_ && !clipRect_->contains(local.x, local.y)) return nullptr;
    return DisplayObjectContainer::hitTest(local, forTouch);
}

void Sprite::render(render::RenderContext& ctx, double parentAlpha) {
    if (clipRect_) ctx.pushClip(*clipRect_);
    DisplayObjectContainer::render(ctx, parentAlpha);
    if (clipRect_) ctx.popClip();
}

} // namespace platform::display
