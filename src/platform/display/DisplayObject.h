#pragma once
#include "platform/core/Properties.h"
#include "platform/core/Value.h"
#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include <memory>
#include <optional>
#include <string>

namespace platform::render {
class RenderContext;
}

namespace platform::display {

class DisplayObjectContainer;
class Stage;

enum class BlendMode { Auto, Normal, None, Add };

// Base of everything on the scene graph: position, pivot, scale, rotation (radians), opacity,
// visibility, touchability, and depth with rotations about the x and y axes (drawn with a
// perspective camera). Held by shared_ptr; a container owns its children, a child knows its parent.
class DisplayObject : public EventDispatcher,
                      public core::Properties,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // -- transform
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double x, double y) { x_ = x; y_ = y; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v) { pivotX_ = v; }
    void setPivotY(double v) { pivotY_ = v; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    double scale() const { return scaleX_; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    double rotation() const { return rotation_; }
    void setRotation(double rad);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Depth and rotations about the x and y axes (radians).
    double z() const { return z_; }
    void setZ(double v) { z_ = v; }
    double rotationX() const { return rotationX_; }
    double rotationY() const { return rotationY_; }
    void setRotationX(double v) { rotationX_ = v; }
    void setRotationY(double v) { rotationY_ = v; }
    bool is3D() const { return z_ != 0 || rotationX_ != 0 || rotationY_ != 0; }

    // Size in the parent's coordinates (after scale); writing changes the scale (objects with a
    // box of their own, such as text fields, resize the box instead).
    double width();
    double height();
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    // -- tree
    DisplayObjectContainer* parent() const { return parent_; }
    std::shared_ptr<DisplayObjectContainer> parentShared() const;
    // The stage this object is on, or null.
    Stage* stage() const;
    DisplayObject* root() const;
    void removeFromParent(bool dispose = false);

    // -- geometry
    Matrix transformationMatrix() const;
    // Matrix from this object's space to `target`'s (null: the root's space).
    Matrix getTransformationMatrix(const DisplayObject* target) const;
    virtual Rectangle getBounds(const DisplayObject* target);
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // The object hit at a point in local coordinates, or null. A touch test skips invisible and
    // untouchable objects.
    virtual DisplayObject* hitTest(Point local, bool forTouch = false);

    // Whether a point in local coordinates lies inside this object's mask (always, with none).
    bool insideMask(Point local) const;
    // Rectangle or shape that clips what this object draws (a display object, not drawn itself).
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m) {
        if (mask_) --mask_->maskUses_;
        mask_ = std::move(m);
        if (mask_) ++mask_->maskUses_;
    }
    // Whether some object uses this one as its mask: a mask shapes what others draw and is not
    // drawn itself where it sits in the tree.
    bool isMask() const { return maskUses_ > 0; }

    // -- drawing
    virtual void render(render::RenderContext& ctx, double parentAlpha) {}

    // Releases textures and listeners. The object stays usable but empty.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // -- properties by name, for tweens and customizations
    // x, y, pivotX, pivotY, scaleX, scaleY, scale, rotation, alpha, z, rotationX, rotationY,
    // width and height; subclasses add their own.
    std::optional<Accessor> numberProperty(const std::string& name) override;
    // Any typed property; returns false when the object has no such property.
    virtual bool setProperty(const std::string& name, const core::Value& v);
    virtual std::optional<core::Value> getProperty(const std::string& name);

protected:
    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<void> keepAlive() override;
    // Called by containers.
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }
    virtual void broadcastStage(const char* type);

private:
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1, z_ = 0, rotationX_ = 0, rotationY_ = 0;
    bool visible_ = true, touchable_ = true, disposed_ = false;
    BlendMode blend_ = BlendMode::Auto;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    int maskUses_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace platform::display
