/*
 * Owns an ordered list of children and passes bounds, hit tests, drawing, disposal and stage
 * events down to them. List order is drawing order, so drawing runs forwards and hit testing
 * backwards. Adding and removing keep the list and each child's parent link in agreement and send
 * events around the change. Listeners can alter the tree during those events, so the code holds
 * shared pointers and looks positions up again afterwards.
 */
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/render/MaskRenderer.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <limits>

namespace platform::display {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and would otherwise keep a dangling parent
    // pointer. No events are sent.
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    // Negative indices count from the end: with 3 children, -1 is the last, and -4 becomes -1 and
    // gives null.
    if (index < 0) index += int(children_.size());
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

// Looks at direct children only; when names repeat, the lowest in drawing order wins.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* o = child; o; o = o->parent())
        if (o == this) return true;
    return false;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    // For a child already in this container the index is clamped after it is taken out, so adding
    // it again moves it to the top.
    return addChildAt(std::move(child), int(children_.size()));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child;
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    auto keep = child;
    if (child->parent()) child->parent()->removeChild(child.get());
    // Clamped only now, since listeners to the removal from the old parent may have changed this
    // list.
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(children_.begin() + index, child);
    // The parent must be set before the events, so that ADDED can bubble up through this container
    // and listeners can reach the stage.
    child->setParent(this);
    child->dispatchEventWith(Event::ADDED, true);
    if (stage()) child->broadcastStage(Event::ADDED_TO_STAGE);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child, bool dispose) {
    return removeChild(child.get(), dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    auto child = children_[size_t(index)];
    // Holds the container through the events in case a listener drops the last reference to it.
    auto self = weak_from_this().lock();
    // Both events go out while the child is still attached, so they can bubble and listeners still
    // find its parent and stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) child->broadcastStage(Event::REMOVED_FROM_STAGE);
    // Listeners may have moved things: find the child again.
    int now = getChildIndex(child.get());
    // If a listener has already taken the child out, its parent link may point to a new container
    // and must not be cleared.
    if (now >= 0) {
        children_.erase(children_.begin() + now);
        child->setParent(nullptr);
    }
    if (dispose) child->dispose();
    return child;
}

// Runs until the list is empty, so children added by listeners on the way are removed as well.
void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!children_.empty()) removeChildAt(int(children_.size()) - 1, dispose);
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    // The list may hold the only reference, and the erase below would then destroy the child.
    auto keep = children_[size_t(old)];
    children_.erase(children_.begin() + old);
    // The index counts positions with the child already taken out: moving A to 2 in A, B, C leaves
    // B, C, then gives B, C, A. No events are sent, as the parent stays the same.
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i < 0 || j < 0) return;
    std::swap(children_[size_t(i)], children_[size_t(j)]);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* target) {
    if (children_.empty()) return DisplayObject::getBounds(target);
    Rectangle box = children_.front()->getBounds(target);
    // Invisible children and masks count towards the box too.
    for (auto& c : children_) box = box.united(c->getBounds(target));
    return box;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (!insideMask(local)) return nullptr;
    // Goes from the top down, so the child drawn last wins. The container is not returned itself,
    // and a point between children is a miss.
    for (int i = int(children_.size()) - 1; i >= 0; --i) {
        auto& c = children_[size_t(i)];
        // Hit tests use the flat transform: depth and x/y rotations only live while screens
        // change, when the screens are untouchable.
        Point p = c->transformationMatrix().inverted().transform(local.x, local.y);
        if (auto* hit = c->hitTest(p, forTouch)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(render::RenderContext& ctx, double parentAlpha) {
    // Opacity multiplies down the tree: a container at 0.5 inside another at 0.5 hands 0.25 to its
    // children, which apply their own on top.
    double a = parentAlpha * alpha();
    for (size_t i = 0; i < children_.size(); ++i) {
        auto& c = children_[i];
        // Visibility is checked here by the parent, as render does not look at the object's own
        // flag.
        if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0 || c->isMask()) continue;
        // A masked child (a container or not) is drawn through its mask.
        if (c->mask()) {
            render::MaskRenderer::draw(ctx, *c, a);
            continue;
        }
        // Each push needs its pop, or the child's transform would carry over to the siblings after
        // it.
        ctx.push(*c);
        c->render(ctx, a);
        ctx.pop();
    }
}

void DisplayObjectContainer::dispose() {
    // Children are disposed but stay in the list with their parent links intact.
    for (auto& c : children_) c->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastStage(const char* type) {
    auto self = weak_from_this().lock();
    DisplayObject::broadcastStage(type);
    // Iterating over a copy lets listeners add or remove children meanwhile, and its shared
    // pointers keep each child alive until its turn. It is taken after this object's own listeners
    // have run, so it includes their changes.
    auto copy = children_;
    for (auto& c : copy) c->broadcastStage(type);
}

} // namespace platform::display
