/*
 * Keeps the scene tree's two directions in step: a node's parent_ changes together with the child
 * list it sits in, and adding a node first takes it out of its old parent.
 */
#include "platform/native/Object3D.h"
#include <algorithm>

namespace platform::native {

void Object3D::addChild(const std::shared_ptr<Object3D>& child) {
    if (!child || child.get() == this) return;
    // The argument may refer to an element of the old parent's children_, which the next line
    // erases; this copy keeps the node alive until it is stored.
    auto keep = child;
    child->removeFromParent();
    child->parent_ = this;
    children_.push_back(std::move(keep));
}

void Object3D::removeChild(const std::shared_ptr<Object3D>& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

void Object3D::removeFromParent() {
    if (parent_) parent_->removeChild(shared_from_this());
}

// Hidden nodes count here, unlike in View3D's tally of drawn triangles.
size_t Object3D::triangleCount() const {
    size_t n = 0;
    for (const auto& m : meshes) n += m.triangles();
    for (const auto& c : children_) n += c->triangleCount();
    return n;
}

} // namespace platform::native
