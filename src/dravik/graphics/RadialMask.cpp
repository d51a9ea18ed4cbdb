#include "dravik/graphics/RadialMask.h"
#include <algorithm>
#include <cmath>

namespace dravik::graphics {

using platform::display::Canvas;
using platform::display::DisplayObject;
using platform::display::Point;

ZV_CLASS_DEF_ABSTRACT(dravik::graphics::RadialMask, "dravik.graphics", dravik::components::Component)

std::shared_ptr<RadialMask> RadialMask::create(const std::shared_ptr<DisplayObject>& target) {
    auto mask = std::make_shared<RadialMask>(target);
    if (target)
        if (auto parent = target->parentShared()) parent->addChild(mask);
    return mask;
}

RadialMask::RadialMask(const std::shared_ptr<DisplayObject>& target) : target_(target) {
    if (target) setPosition(target->x(), target->y());
    // A mask shapes what its target shows; it is no part of what is touched.
    setTouchable(false);
}

void RadialMask::init() {
    canvas_ = Canvas::create();
    addChild(canvas_);
    if (auto t = target_.lock()) t->setMask(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    redraw();
}

void RadialMask::setValue(double v) {
    value_ = v;
    redraw();
}

void RadialMask::setSides(int n) {
    sides_ = std::max(3, n);
    redraw();
}

void RadialMask::redraw() {
    polygon_.clear();
    if (!canvas_) return;
    canvas_->clear();
    auto target = target_.lock();
    if (!target) return;
    // The target's circle: half its width as it is shown (its scale included).
    double r = target->width() / 2;
    if (!(r > 0)) return;
    int n = std::max(3, sides_);
    // The polygon's corners lie on the circle of radius R, so its sides touch the target's circle
    // from outside and nothing of the target is cut where the slice is full.
    double R = r / std::cos(M_PI / n);
    // Shares beyond a whole turn (or below none) show the whole target (or nothing).
    double share = value_ >= 0 ? std::min(value_, 1.0) : 0.0;
    double turns = share * n;
    int whole = int(std::floor(turns));
    polygon_.push_back({r, r});
    // Angles grow clockwise on screen (y grows downwards), from straight below the centre.
    for (int k = 0; k <= whole; ++k) {
        double a = M_PI / 2 + k * 2 * M_PI / n;
        polygon_.push_back({r + R * std::cos(a), r + R * std::sin(a)});
    }
    if (turns != whole) {
        double a = M_PI / 2 + share * 2 * M_PI;
        polygon_.push_back({r + R * std::cos(a), r + R * std::sin(a)});
    }
    canvas_->beginFill(0xFFFFFF);
    canvas_->drawPolygon(polygon_);
    canvas_->endFill();
}

} // namespace dravik::graphics
