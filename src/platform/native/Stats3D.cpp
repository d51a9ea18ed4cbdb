/*
 * Builds a text panel on a dark rectangle and refreshes it from a 3D view's render callback, so
 * the figures change only when that view renders. The panel and its children take no clicks.
 */
#include "platform/native/Stats3D.h"
#include "platform/core/Runtime.h"
#include "platform/native/Shape.h"

namespace platform::native {

std::shared_ptr<Stats3D> Stats3D::create() { return std::make_shared<Stats3D>(); }

Stats3D::Stats3D() {
    auto back = Shape::create();
    back->graphics().beginFill(0x000000, 0.7);
    back->graphics().drawRect(0, 0, 240, 110);
    back->graphics().endFill();
    addChild(back);
    display::TextFormat f;
    f.font = "Roboto";
    f.size = 24;
    f.color = 0x7CFC00;
    f.horizontalAlign = display::HAlign::Left;
    f.verticalAlign = display::VAlign::Top;
    text_ = TextField::create(220, 100, "3D", f);
    text_->setWordWrap(true);
    text_->setPosition(10, 5);
    addChild(text_);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Stats3D::watch(View3D& view) {
    // The view holds only a weak reference, so its callback does not keep the panel alive and does
    // nothing once the panel is gone. This needs a panel already owned by a shared_ptr, so it
    // cannot happen in the constructor.
    std::weak_ptr<Stats3D> weak = std::static_pointer_cast<Stats3D>(shared_from_this());
    view.onRendered = [weak](View3D& v) {
        if (auto self = weak.lock()) self->update(v);
    };
}

void Stats3D::update(View3D& view) {
    double now = core::Runtime::get().now();
    if (windowStart_ < 0) windowStart_ = now;
    ++framesInWindow_;
    // The rate is averaged over at least a second and shows 0 until then: 30 frames in 1.2 seconds
    // give 25.
    if (now - windowStart_ >= 1) {
        fps_ = int(framesInWindow_ / (now - windowStart_) + 0.5);
        windowStart_ = now;
        framesInWindow_ = 0;
    }
    text_->setText("FPS " + std::to_string(fps_) + "\nFRAMES " + std::to_string(view.renders()) + "\nTRIS " +
                   std::to_string(view.lastTriangles()));
}

} // namespace platform::native
