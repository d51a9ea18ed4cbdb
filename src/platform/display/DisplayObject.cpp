/*
 * Keeps the state common to everything on the scene graph and derives matrices, sizes, hit tests
 * and named properties from it. Matrices are computed on demand by walking up the parent chain, so
 * no cached transform needs refreshing after a setter. Size, bounds and coordinate conversion all
 * rest on that walk, while parent links are changed by the container. Named access goes through
 * the same setters as direct calls, so clamping and normalising apply there too.
 */
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include <cmath>
#include <vector>

namespace platform::display {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // The mask can outlive this object, and its use count decides whether it is drawn in its own
    // right.
    if (mask_) --mask_->maskUses_;
}

void DisplayObject::setRotation(double rad) {
    // Normalised to [-pi, pi], as rotations are read back that way.
    while (rad < -M_PI) rad += 2 * M_PI;
    while (rad > M_PI) rad -= 2 * M_PI;
    // Both ends of the range are kept as they are, while 3 pi / 2 is stored as -pi / 2.
    rotation_ = rad;
}

double DisplayObject::width() { return getBounds(parent_).width; }
double DisplayObject::height() { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
    double old = scaleX_;
    // Measuring at scale 1 gives the unscaled size, even if the scale was 0 before. A width of 50
    // and a request for 100 give scale 2; with no width to divide by, the old scale is put back.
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
    // The parent must itself be held by a shared_ptr, otherwise shared_from_this throws.
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<DisplayObject*>(o);
}

// The cast gives null when the topmost object is not a stage, which is how a detached tree is told
// apart.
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
    // Chosen so that the pivot lands exactly on (x, y) after scaling and rotating. With x 100,
    // pivotX 10, scale 2 and no rotation, tx is 80, and local x 10 maps to 100.
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    if (target == this) return Matrix{};
    // this -> root
    Matrix toRoot;
    // Stops before the root, whose own transform is therefore not applied: root space means the
    // coordinates inside the root.
    for (const DisplayObject* o = this; o->parent_; o = o->parent_) toRoot = toRoot.then(o->transformationMatrix());
    if (!target) return toRoot;
    Matrix targetToRoot;
    for (const DisplayObject* o = target; o->parent_; o = o->parent_)
        targetToRoot = targetToRoot.then(o->transformationMatrix());
    // Goes up to the root and back down to the target, so the two may sit in different branches
    // but must share a root.
    return toRoot.then(targetToRoot.inverted());
}

// A plain object has no extent, so its bounds are an empty box at its origin; subclasses with
// content override this.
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
    // Asking for bounds relative to itself gives an identity matrix, so the box and the point are
    // in the same coordinates.
    return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

bool DisplayObject::insideMask(Point local) const {
    if (!mask_) return true;
    // The point travels through root space because the mask may have a different parent. Only the
    // mask's bounding box is tested here, not its shape.
    Point ml = mask_->globalToLocal(localToGlobal(local));
    return mask_->getBounds(mask_.get()).contains(ml.x, ml.y);
}

// Parent link, mask and transform are left alone; removal from the tree is a separate step.
void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

// Locking the weak pointer gives null for an object not held by a shared_ptr, where
// shared_from_this would throw.
std::shared_ptr<void> DisplayObject::keepAlive() { return weak_from_this().lock(); }

// Reaches this object alone; containers override it to pass the event down to their children.
void DisplayObject::broadcastStage(const char* type) { dispatchEventWith(type); }

std::optional<core::Properties::Accessor> DisplayObject::numberProperty(const std::string& n) {
    using Get = double (*)(DisplayObject&);
    using Set = void (*)(DisplayObject&, double);
    struct Entry {
        const char* name;
        Get get;
        Set set;
    };
    // Lambdas without captures convert to plain function pointers, so the table is built once and
    // shared by all objects. "scale" reads scaleX but writes both axes, and "width" and "height"
    // reach the virtual setters.
    static const Entry table[] = {
        {"x", [](DisplayObject& o) { return o.x_; }, [](DisplayObject& o, double v) { o.setX(v); }},
        {"y", [](DisplayObject& o) { return o.y_; }, [](DisplayObject& o, double v) { o.setY(v); }},
        {"pivotX", [](DisplayObject& o) { return o.pivotX_; }, [](DisplayObject& o, double v) { o.setPivotX(v); }},
        {"pivotY", [](DisplayObject& o) { return o.pivotY_; }, [](DisplayObject& o, double v) { o.setPivotY(v); }},
        {"scaleX", [](DisplayObject& o) { return o.scaleX_; }, [](DisplayObject& o, double v) { o.setScaleX(v); }},
        {"scaleY", [](DisplayObject& o) { return o.scaleY_; }, [](DisplayObject& o, double v) { o.setScaleY(v); }},
        {"scale", [](DisplayObject& o) { return o.scaleX_; }, [](DisplayObject& o, double v) { o.setScale(v); }},
        {"rotation", [](DisplayObject& o) { return o.rotation_; }, [](DisplayObject& o, double v) { o.setRotation(v); }},
        {"alpha", [](DisplayObject& o) { return o.alpha_; }, [](DisplayObject& o, double v) { o.setAlpha(v); }},
        {"z", [](DisplayObject& o) { return o.z_; }, [](DisplayObject& o, double v) { o.setZ(v); }},
        {"rotationX", [](DisplayObject& o) { return o.rotationX_; }, [](DisplayObject& o, double v) { o.setRotationX(v); }},
        {"rotationY", [](DisplayObject& o) { return o.rotationY_; }, [](DisplayObject& o, double v) { o.setRotationY(v); }},
        {"width", [](DisplayObject& o) { return o.width(); }, [](DisplayObject& o, double v) { o.setWidth(v); }},
        {"height", [](DisplayObject& o) { return o.height(); }, [](DisplayObject& o, double v) { o.setHeight(v); }},
    };
    for (const Entry& e : table) {
        if (n != e.name) continue;
        Get get = e.get;
        Set set = e.set;
        // The accessor holds a bare pointer to this object and does not keep it alive, so it must
        // not be used after the object is gone.
        return Accessor{[this, get] { return get(*this); }, [this, set](double v) { set(*this, v); }};
    }
    return std::nullopt;
}

bool DisplayObject::setProperty(const std::string& n, const core::Value& v) {
    if (n == "visible") { visible_ = v.asFlag(); return true; }
    if (n == "touchable") { touchable_ = v.asFlag(); return true; }
    if (n == "name") { name_ = v.asText(); return true; }
    // Any other name is taken as numeric, so the value is converted before the lookup.
    return setNumber(n, v.asReal());
}

std::optional<core::Value> DisplayObject::getProperty(const std::string& n) {
    if (n == "visible") return core::Value(visible_);
    if (n == "touchable") return core::Value(touchable_);
    if (n == "name") return core::Value(name_);
    if (auto d = getNumber(n)) return core::Value(*d);
    // An empty result means there is no such property, as opposed to one whose value is false or
    // 0.
    return std::nullopt;
}

} // namespace platform::display
