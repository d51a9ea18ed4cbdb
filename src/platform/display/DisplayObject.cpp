#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include <cmath>
#include <vector>

namespace platform::display {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    if (mask_) --mask_->maskUses_;
}

void DisplayObject::setRotation(double rad) {
    // Normalised to [-pi, pi], as rotations are read back that way.
    while (rad < -M_PI) rad += 2 * M_PI;
    while (rad > M_PI) rad -= 2 * M_PI;
    rotation_ = rad;
}

double DisplayObject::width() { return getBounds(parent_).width; }
double DisplayObject::height() { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
    double old = scaleX_;
    scaleX_ = 1;
    double w = width();
    scaleX_ = w != 0 ? v / w : old;
}

void DisplayObject::setHeight(double v) {
    double old = scaleY_;
    scaleY_ = 1;
    double h = height();
    scaleY_ = h != 0 ? v / h : old;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<DisplayObject*>(o);
}

Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(root()); }

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) parent_->removeChild(this, dispose);
    else if (dispose) this->dispose();
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    double cosR = std::cos(rotation_), sinR = std::sin(rotation_);
    if (rotation_ == 0) { cosR = 1; sinR = 0; }
    m.a = scaleX_ * cosR;
    m.b = scaleX_ * sinR;
    m.c = -scaleY_ * sinR;
    m.d = scaleY_ * cosR;
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    if (target == this) return Matrix{};
    // this -> root
    Matrix toRoot;
    for (const DisplayObject* o = this; o->parent_; o = o->parent_) toRoot = toRoot.then(o->transformationMatrix());
    if (!target) return toRoot;
    Matrix targetToRoot;
    for (const DisplayObject* o = target; o->parent_; o = o->parent_)
        targetToRoot = targetToRoot.then(o->transformationMatrix());
    return toRoot.then(targetToRoot.inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* target) {
    Matrix m = getTransformationMatrix(target);
    Point p = m.transform(0, 0);
    return {p.x, p.y, 0, 0};
}

Point DisplayObject::localToGlobal(Point p) const { return getTransformationMatrix(nullptr).transform(p.x, p.y); }

Point DisplayObject::globalToLocal(Point p) const {
    return getTransformationMatrix(nullptr).inverted().transform(p.x, p.y);
}

DisplayObject* DisplayObject::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible_ || !touchable_)) return nullptr;
    if (!insideMask(local)) return nullptr;
    return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

bool DisplayObject::insideMask(Point local) const {
    if (!mask_) return true;
    Point ml = mask_->globalToLocal(localToGlobal(local));
    return mask_->getBounds(mask_.get()).contains(ml.x, ml.y);
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

std::shared_ptr<void> DisplayObject::keepAlive() { return weak_from_this().lock(); }

void DisplayObject::broadcastStage(const char* type) { dispatchEventWith(type); }

bool DisplayObject::setNumber(const std::string& n, double v) {
    if (n == "x") x_ = v;
    else if (n == "y") y_ = v;
    else if (n == "pivotX") pivotX_ = v;
    else if (n == "pivotY") pivotY_ = v;
    else if (n == "scaleX") scaleX_ = v;
    else if (n == "scaleY") scaleY_ = v;
    else if (n == "scale") scaleX_ = scaleY_ = v;
    else if (n == "rotation") setRotation(v);
    else if (n == "alpha") setAlpha(v);
    else if (n == "z") z_ = v;
    else if (n == "rotationX") rotationX_ = v;
    else if (n == "rotationY") rotationY_ = v;
    else if (n == "width") setWidth(v);
    else if (n == "height") setHeight(v);
    else return false;
    return true;
}

std::optional<double> DisplayObject::getNumber(const std::string& n) {
    if (n == "x") return x_;
    if (n == "y") return y_;
    if (n == "pivotX") return pivotX_;
    if (n == "pivotY") return pivotY_;
    if (n == "scaleX") return scaleX_;
    if (n == "scaleY") return scaleY_;
    if (n == "scale") return scaleX_;
    if (n == "rotation") return rotation_;
    if (n == "alpha") return alpha_;
    if (n == "z") return z_;
    if (n == "rotationX") return rotationX_;
    if (n == "rotationY") return rotationY_;
    if (n == "width") return width();
    if (n == "height") return height();
    return std::nullopt;
}

bool DisplayObject::setProperty(const std::string& n, const core::Value& v) {
    if (n == "visible") { visible_ = v.asFlag(); return true; }
    if (n == "touchable") { touchable_ = v.asFlag(); return true; }
    if (n == "name") { name_ = v.asText(); return true; }
    return setNumber(n, v.asReal());
}

std::optional<core::Value> DisplayObject::getProperty(const std::string& n) {
    if (n == "visible") return core::Value(visible_);
    if (n == "touchable") return core::Value(touchable_);
    if (n == "name") return core::Value(name_);
    if (auto d = getNumber(n)) return core::Value(*d);
    return std::nullopt;
}

} // namespace platform::display
