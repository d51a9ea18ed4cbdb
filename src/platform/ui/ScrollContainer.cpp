/*
 * Shows a clipped window onto a content sprite and moves that sprite by finger, wheel, scroll bar
 * or animation. Public child calls go to content_, while the clip, background and bars are added
 * through the base class. validate() measures the items, decides the bars and the view size,
 * clamps the position at rest and places everything; setters, touches and rendering run it.
 * Scrolling ends in setScroll, which stores the position, moves the content and dispatches the
 * event. A released drag hands its speed to ScrollMotion, and an overshoot is sprung back by a
 * tween; both run in the main juggler.
 */
#include "platform/ui/ScrollContainer.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/input/NativeStage.h"
#include <algorithm>

namespace platform::ui {

using display::DisplayObject;
using display::DisplayObjectPtr;
using input::Touch;
using input::TouchEvent;
using input::TouchPhase;

namespace {
// The container the mouse wheel scrolls: the innermost one under the pointer.
std::weak_ptr<ScrollContainer>& wheelTarget() {
    // One slot shared by the containers. It is weak, so lying under the pointer does not keep a
    // container alive.
    static std::weak_ptr<ScrollContainer> w;
    return w;
}

double nowMs() { return core::Runtime::get().now() * 1000.0; }

// Finger speeds below this (units per millisecond) start no momentum; momentum ends below it.
constexpr double kMinVelocity = 0.02;
// Samples older than this (ms) before the release do not count for the release speed.
constexpr double kVelocityWindow = 100;
} // namespace

// Momentum after a released drag: the speed decays by `decelerationRate` per millisecond; the
// motion stops at an edge.
class ScrollMotion : public animation::Animatable {
public:
    // Speeds are in units per millisecond. The rate must lie between 0 and 1, both excluded: at 1
    // its logarithm is zero, and advanceTime divides by it.
    ScrollMotion(std::weak_ptr<ScrollContainer> sc, double h0, double v0, double vh, double vv, double rate)
        : sc_(std::move(sc)), h0_(h0), v0_(v0), vh_(vh), vv_(vv), rate_(rate) {}

    // The position is the start plus the integral of speed * rate^t. It comes from the total time
    // and not from adding up steps, so the frame rate does not change the path. With rate 0.998
    // and speed 1 the content travels about 0.98 / 0.002 = 490 units before the speed falls to
    // 0.02.
    bool advanceTime(double dt) override {
        auto sc = sc_.lock();
        if (!sc || done_) return false;
        // dt is in seconds, while the speeds and the rate count in milliseconds.
        t_ += dt * 1000.0;
        double lnr = std::log(rate_);
        double decay = std::pow(rate_, t_);
        // An axis without speed keeps the container's present position, not the one it had at the
        // release.
        double h = sc->hsp_, v = sc->vsp_;
        bool movingH = vh_ != 0 && std::abs(vh_) * decay >= kMinVelocity;
        bool movingV = vv_ != 0 && std::abs(vv_) * decay >= kMinVelocity;
        // Reaching an edge zeroes the speed of this axis for good, and the other axis may go on
        // alone.
        if (vh_ != 0) {
            h = h0_ + vh_ * (decay - 1) / lnr;
            double mx = sc->maxHorizontalScrollPosition();
            if (h <= 0 || h >= mx) { h = std::clamp(h, 0.0, mx); vh_ = 0; movingH = false; }
        }
        if (vv_ != 0) {
            v = v0_ + vv_ * (decay - 1) / lnr;
            double mx = sc->maxVerticalScrollPosition();
            if (v <= 0 || v >= mx) { v = std::clamp(v, 0.0, mx); vv_ = 0; movingV = false; }
        }
        sc->setScroll(h, v);
        if (!movingH && !movingV) {
            done_ = true;
            sc->motionEnded();
            return false;
        }
        return true;
    }

private:
    std::weak_ptr<ScrollContainer> sc_;
    double h0_, v0_, vh_, vv_, rate_;
    double t_ = 0;
    bool done_ = false;
};

ScrollContainer::ScrollContainer() {
    clip_ = display::Sprite::create();
    content_ = display::Sprite::create();
    clip_->addChild(content_);
    // The base call is needed: this class's own addChild would put the clip inside content_, which
    // the clip contains.
    DisplayObjectContainer::addChild(clip_);
    makeBars();
    // These listeners belong to this object and only run while it is alive.
    addEventListener(display::Event::TOUCH, [this](display::Event& e) {
        if (auto* te = dynamic_cast<TouchEvent*>(&e)) handleTouch(*te);
    });
    addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event&) {
        if (wheelHandle_) return;
        // shared_from_this needs an owning shared_ptr, which does not exist yet in the
        // constructor, so registration waits for the stage. The capture is weak so that the native
        // stage's listener does not keep the container alive.
        std::weak_ptr<ScrollContainer> weak = std::static_pointer_cast<ScrollContainer>(shared_from_this());
        wheelHandle_ = input::NativeStage::get().addEventListener("mouseWheel", [weak](display::Event& e) {
            auto self = weak.lock();
            if (!self || wheelTarget().lock() != self) return;
            if (auto* d = std::any_cast<double>(&e.data())) self->onWheel(*d);
        });
    });
    addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event&) {
        if (wheelHandle_) input::NativeStage::get().removeEventListener("mouseWheel", wheelHandle_);
        // Zero lets the next arrival on a stage register again, and keeps dispose and the
        // destructor from removing the handle twice.
        wheelHandle_ = 0;
        if (wheelTarget().lock().get() == this) wheelTarget().reset();
        dragId_ = -1;
        dragging_ = false;
        samples_.clear();
    });
    // Comes last, because setSize runs validate, which uses the clip, the content and both bars.
    setSize(50, 50);
}

ScrollContainer::~ScrollContainer() {
    // A bar kept by someone else must not call back into this container.
    for (auto* b : {&vBar_, &hBar_})
        if (*b) (*b)->onChange = nullptr;
    if (wheelHandle_) input::NativeStage::get().removeEventListener("mouseWheel", wheelHandle_);
}

std::shared_ptr<ScrollContainer> ScrollContainer::create(double width, double height) {
    auto sc = std::make_shared<ScrollContainer>();
    sc->setSize(width, height);
    return sc;
}

// ---- items

DisplayObjectPtr ScrollContainer::addChild(DisplayObjectPtr child) {
    auto r = content_->addChild(std::move(child));
    validate();
    return r;
}

DisplayObjectPtr ScrollContainer::addChildAt(DisplayObjectPtr child, int index) {
    auto r = content_->addChildAt(std::move(child), index);
    validate();
    return r;
}

DisplayObjectPtr ScrollContainer::removeChild(const DisplayObjectPtr& child, bool dispose) {
    return removeChild(child.get(), dispose);
}

DisplayObjectPtr ScrollContainer::removeChild(DisplayObject* child, bool dispose) {
    auto r = content_->removeChild(child, dispose);
    validate();
    return r;
}

DisplayObjectPtr ScrollContainer::removeChildAt(int index, bool dispose) {
    auto r = content_->removeChildAt(index, dispose);
    validate();
    return r;
}

void ScrollContainer::removeChildren(bool dispose) {
    content_->removeChildren(dispose);
    validate();
}

int ScrollContainer::numChildren() const { return content_->numChildren(); }
const std::vector<DisplayObjectPtr>& ScrollContainer::children() const { return content_->children(); }
DisplayObjectPtr ScrollContainer::getChildAt(int index) const { return content_->getChildAt(index); }
DisplayObjectPtr ScrollContainer::getChildByName(const std::string& name) const {
    return content_->getChildByName(name);
}
int ScrollContainer::getChildIndex(const DisplayObject* child) const { return content_->getChildIndex(child); }
void ScrollContainer::setChildIndex(DisplayObject* child, int index) {
    content_->setChildIndex(child, index);
    validate();
}

// ---- size, layout, skins

void ScrollContainer::setSize(double width, double height) {
    w_ = std::max(0.0, width);
    h_ = std::max(0.0, height);
    validate();
}

// The size getters validate first, since an item can change its size without telling the
// container.
double ScrollContainer::viewWidth() { validate(); return viewW_; }
double ScrollContainer::viewHeight() { validate(); return viewH_; }
double ScrollContainer::contentWidth() { validate(); return contentW_; }
double ScrollContainer::contentHeight() { validate(); return contentH_; }

void ScrollContainer::setLayout(std::optional<Layout> layout) {
    layout_ = std::move(layout);
    validate();
}

void ScrollContainer::setBackgroundSkin(DisplayObjectPtr skin) {
    if (background_) DisplayObjectContainer::removeChild(background_.get());
    background_ = std::move(skin);
    // Index 0 puts the skin behind the clip and the bars.
    if (background_) DisplayObjectContainer::addChildAt(background_, 0);
    validate();
}

void ScrollContainer::setInteractionMode(InteractionMode m) {
    mode_ = m;
    validate();
}

void ScrollContainer::setHorizontalScrollPolicy(ScrollPolicy p) {
    hPolicy_ = p;
    validate();
}

void ScrollContainer::setVerticalScrollPolicy(ScrollPolicy p) {
    vPolicy_ = p;
    validate();
}

void ScrollContainer::setScrollBarDisplayMode(ScrollBarDisplayMode m) {
    barMode_ = m;
    validate();
}

void ScrollContainer::setScrollBarFactory(ScrollBarFactory f) {
    barFactory_ = std::move(f);
    makeBars();
    validate();
}

// Replaces both bars. The old ones lose onChange first, because it captures this container and
// somebody else may still hold the bar. No factory, or one that returns null, gives a plain
// ScrollBar. The new handlers cancel running motion before they scroll, or its next step would
// override the player's move.
void ScrollContainer::makeBars() {
    for (auto* b : {&vBar_, &hBar_})
        if (*b) {
            (*b)->onChange = nullptr;
            DisplayObjectContainer::removeChild(b->get());
        }
    vBar_ = barFactory_ ? barFactory_(ScrollBar::Direction::Vertical) : nullptr;
    hBar_ = barFactory_ ? barFactory_(ScrollBar::Direction::Horizontal) : nullptr;
    if (!vBar_) vBar_ = ScrollBar::create(ScrollBar::Direction::Vertical);
    if (!hBar_) hBar_ = ScrollBar::create(ScrollBar::Direction::Horizontal);
    vBar_->setDirection(ScrollBar::Direction::Vertical);
    hBar_->setDirection(ScrollBar::Direction::Horizontal);
    DisplayObjectContainer::addChild(vBar_);
    DisplayObjectContainer::addChild(hBar_);
    // The bars belong to this container; their handlers only run while it is alive.
    vBar_->onChange = [this](double v) { cancelMotion(); setScroll(hsp_, v); };
    hBar_->onChange = [this](double v) { cancelMotion(); setScroll(v, vsp_); };
}

// Places the items for a view of the given size and sets contentW_ and contentH_. Without a layout
// no item moves, and the content reaches from 0 to the furthest right and bottom edges. Bounds are
// taken in content_'s own space, so the scroll position does not affect them.
void ScrollContainer::layoutItems(double viewW, double viewH) {
    const auto& items = content_->children();
    if (!layout_) {
        double r = 0, b = 0;
        for (auto& it : items) {
            auto bb = it->getBounds(content_.get());
            r = std::max(r, bb.right());
            b = std::max(b, bb.bottom());
        }
        contentW_ = r;
        contentH_ = b;
        return;
    }
    const Layout& L = *layout_;
    bool vertical = L.direction == Layout::Direction::Vertical;
    double mainAvail = vertical ? viewH - L.paddingTop - L.paddingBottom : viewW - L.paddingLeft - L.paddingRight;
    double crossAvail = vertical ? viewW - L.paddingLeft - L.paddingRight : viewH - L.paddingTop - L.paddingBottom;
    double total = 0;
    std::vector<display::Rectangle> bounds;
    bounds.reserve(items.size());
    for (auto& it : items) {
        bounds.push_back(it->getBounds(content_.get()));
        total += vertical ? bounds.back().height : bounds.back().width;
    }
    // Gaps lie between items: three items of 20 with a gap of 5 take 60 + 10 = 70.
    if (!items.empty()) total += L.gap * double(items.size() - 1);
    const std::string& mainAlign = vertical ? L.verticalAlign : L.horizontalAlign;
    const std::string& crossAlign = vertical ? L.horizontalAlign : L.verticalAlign;
    double pos = vertical ? L.paddingTop : L.paddingLeft;
    // With 100 available and a stack of 70, "middle" shifts the start by 15 and "bottom" by 30. A
    // stack that does not fit starts at the padding, so scrolling can reach its first item.
    if (total < mainAvail) {
        if (mainAlign == "middle" || mainAlign == "center") pos += (mainAvail - total) / 2;
        else if (mainAlign == "bottom" || mainAlign == "right") pos += mainAvail - total;
    }
    double crossStart = vertical ? L.paddingLeft : L.paddingTop;
    double crossEnd = vertical ? L.paddingRight : L.paddingBottom;
    double crossMax = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        auto& b = bounds[i];
        double size = vertical ? b.width : b.height;
        double cross = crossStart;
        if (size < crossAvail) {
            if (crossAlign == "center" || crossAlign == "middle") cross += (crossAvail - size) / 2;
            else if (crossAlign == "right" || crossAlign == "bottom") cross += crossAvail - size;
        }
        double tx = vertical ? cross : pos, ty = vertical ? pos : cross;
        // Moves the item by the distance between its wanted and its measured edge, because x need
        // not be the left edge: with x 10, bounds starting at 5 and a target of 20, x becomes 25.
        items[i]->setX(items[i]->x() + tx - b.x);
        items[i]->setY(items[i]->y() + ty - b.y);
        pos += (vertical ? b.height : b.width) + L.gap;
        crossMax = std::max(crossMax, cross + size + crossEnd);
    }
    // The alignment shift is left out: it applies when the stack is shorter than the space, and
    // then there is nothing to scroll.
    double mainEnd = (vertical ? L.paddingTop : L.paddingLeft) + total + (vertical ? L.paddingBottom : L.paddingRight);
    if (items.empty()) crossMax = crossStart + crossEnd;
    contentW_ = vertical ? crossMax : mainEnd;
    contentH_ = vertical ? mainEnd : crossMax;
}

void ScrollContainer::validate() {
    // A call that comes back in while the work is under way returns at once instead of recursing.
    if (validating_) return;
    validating_ = true;
    bool fixed = barMode_ == ScrollBarDisplayMode::Fixed;
    double tv = vBar_->thickness(), th = hBar_->thickness();
    showV_ = vPolicy_ == ScrollPolicy::On;
    showH_ = hPolicy_ == ScrollPolicy::On;
    // Two passes, because a fixed bar takes room and can make the other one necessary. In a box of
    // 100 by 100 with bars 10 thick and content of 95 by 150, the first pass shows the vertical
    // bar; the view is then 90 wide, so the second pass shows the horizontal one as well.
    for (int pass = 0; pass < 2; ++pass) {
        viewW_ = std::max(0.0, w_ - (fixed && showV_ ? tv : 0));
        viewH_ = std::max(0.0, h_ - (fixed && showH_ ? th : 0));
        layoutItems(viewW_, viewH_);
        if (vPolicy_ == ScrollPolicy::Auto) showV_ = contentH_ > viewH_;
        if (hPolicy_ == ScrollPolicy::Auto) showH_ = contentW_ > viewW_;
    }
    // The last pass may have switched a bar, so the view and the items are settled once more with
    // the final choice.
    viewW_ = std::max(0.0, w_ - (fixed && showV_ ? tv : 0));
    viewH_ = std::max(0.0, h_ - (fixed && showH_ ? th : 0));
    layoutItems(viewW_, viewH_);
    clip_->setClipRect(display::Rectangle{0, 0, viewW_, viewH_});
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(w_);
        background_->setHeight(h_);
    }
    // During a drag or an animation the position may lie beyond an edge, and clamping it here
    // would undo the elastic pull at the next touch or frame. At rest it is clamped, without a
    // scroll event.
    if (!isScrolling()) {
        hsp_ = std::clamp(hsp_, 0.0, maxHorizontalScrollPosition());
        vsp_ = std::clamp(vsp_, 0.0, maxVerticalScrollPosition());
    }
    applyScroll();
    validating_ = false;
}

// Works on the sizes from the last validate, so callers validate first when items may have
// changed. Content of 300 in a view of 100 gives 200.
double ScrollContainer::maxHorizontalScrollPosition() {
    if (hPolicy_ == ScrollPolicy::Off) return 0;
    return std::max(0.0, contentW_ - viewW_);
}

double ScrollContainer::maxVerticalScrollPosition() {
    if (vPolicy_ == ScrollPolicy::Off) return 0;
    return std::max(0.0, contentH_ - viewH_);
}

bool ScrollContainer::canScrollH() {
    // With the policy On, the axis counts as scrollable even when the content fits; a drag can
    // then do no more than stretch the edges.
    return hPolicy_ == ScrollPolicy::On || (hPolicy_ == ScrollPolicy::Auto && maxHorizontalScrollPosition() > 0);
}

bool ScrollContainer::canScrollV() {
    return vPolicy_ == ScrollPolicy::On || (vPolicy_ == ScrollPolicy::Auto && maxVerticalScrollPosition() > 0);
}

void ScrollContainer::applyScroll() {
    // Rounding touches the drawn position alone. hsp_ and vsp_ keep their fractions, so small
    // steps still add up.
    double h = snapScrollPositionsToPixels ? std::round(hsp_) : hsp_;
    double v = snapScrollPositionsToPixels ? std::round(vsp_) : vsp_;
    content_->setPosition(-h, -v);
    updateBars();
}

void ScrollContainer::updateBars() {
    // In Touch mode the bars show the position but take no touches, so a finger on them drags the
    // content.
    bool interactive = mode_ != InteractionMode::Touch;
    double tv = vBar_->thickness(), th = hBar_->thickness();
    bool fixed = barMode_ == ScrollBarDisplayMode::Fixed;
    // Bars that are not fixed appear while something scrolls, so a change of drag, tween or
    // momentum must be stored before this runs.
    bool shown = barMode_ != ScrollBarDisplayMode::None && (fixed || isScrolling());
    if (fixed) {
        vBar_->setPosition(viewW_, 0);
        vBar_->setLength(viewH_);
        hBar_->setPosition(0, viewH_);
        hBar_->setLength(viewW_);
    } else {
        vBar_->setPosition(w_ - tv, 0);
        // Stops short of the corner when the other bar is needed too, so the two do not overlap.
        vBar_->setLength(std::max(0.0, h_ - (showH_ ? th : 0)));
        hBar_->setPosition(0, h_ - th);
        hBar_->setLength(std::max(0.0, w_ - (showV_ ? tv : 0)));
    }
    // The range goes in before the value, because the bar clamps the value to it. During an
    // overshoot the thumb therefore rests at the end of its track.
    vBar_->setRange(0, maxVerticalScrollPosition(), viewH_);
    vBar_->setValue(vsp_);
    hBar_->setRange(0, maxHorizontalScrollPosition(), viewW_);
    hBar_->setValue(hsp_);
    vBar_->setVisible(shown && showV_);
    hBar_->setVisible(shown && showH_);
    vBar_->setTouchable(interactive);
    hBar_->setTouchable(interactive);
}

// ---- scrolling

void ScrollContainer::setHorizontalScrollPosition(double v) {
    cancelMotion();
    // Runs after the motion is cancelled, so that it also clamps an overshoot on the other axis,
    // and before the limit is read, so that the limit fits the present items.
    validate();
    setScroll(std::clamp(v, 0.0, maxHorizontalScrollPosition()), vsp_);
}

void ScrollContainer::setVerticalScrollPosition(double v) {
    cancelMotion();
    validate();
    setScroll(hsp_, std::clamp(v, 0.0, maxVerticalScrollPosition()));
}

void ScrollContainer::setScroll(double h, double v) {
    // The position is not clamped here, since an elastic drag passes values beyond the edges;
    // callers that must stay in range clamp first. The fields are set before the event goes out,
    // so a listener reads the new position.
    bool changed = h != hsp_ || v != vsp_;
    hsp_ = h;
    vsp_ = v;
    applyScroll();
    if (changed) dispatchEventWith(SCROLL);
}

void ScrollContainer::scrollToPosition(double horizontal, double vertical, double duration, animation::EaseFn ease) {
    cancelMotion();
    validate();
    // NaN leaves that axis where it is.
    double h = std::isnan(horizontal) ? hsp_ : std::clamp(horizontal, 0.0, maxHorizontalScrollPosition());
    double v = std::isnan(vertical) ? vsp_ : std::clamp(vertical, 0.0, maxVerticalScrollPosition());
    // Written as a negation, the test also treats a NaN duration as an immediate jump.
    if (!(duration > 0)) {
        setScroll(h, v);
        return;
    }
    animateTo(h, v, duration, std::move(ease));
}

void ScrollContainer::animateTo(double h, double v, double duration, animation::EaseFn ease) {
    // The container holds the tween, so strong captures in its functions would form a cycle and
    // keep both alive. Each axis has its own function and reads the other axis live, so neither
    // undoes the other's step.
    std::weak_ptr<ScrollContainer> weak = std::static_pointer_cast<ScrollContainer>(shared_from_this());
    tween_ = animation::Tween::create(nullptr, duration, ease ? ease : animation::EaseFn(animation::Easing::linear));
    tween_->animateFn(
        [weak] { auto s = weak.lock(); return s ? s->hsp_ : 0.0; },
        [weak](double x) { if (auto s = weak.lock()) s->setScroll(x, s->vsp_); }, h);
    tween_->animateFn(
        [weak] { auto s = weak.lock(); return s ? s->vsp_ : 0.0; },
        [weak](double y) { if (auto s = weak.lock()) s->setScroll(s->hsp_, y); }, v);
    // The end lands exactly on the target, whatever the last step's rounding.
    tween_->onComplete([weak, h, v] {
        if (auto s = weak.lock()) {
            s->setScroll(h, v);
            s->motionEnded();
        }
    });
    animation::Juggler::main().add(tween_);
    // Follows the add, so that isScrolling sees the tween and bars that are not fixed appear.
    updateBars();
}

// Leaves the position as it is, even beyond an edge; the caller decides what follows.
void ScrollContainer::cancelMotion() {
    auto& j = animation::Juggler::main();
    if (motion_) j.remove(motion_.get());
    if (tween_) j.remove(tween_.get());
    motion_.reset();
    tween_.reset();
}

void ScrollContainer::stopScrolling() {
    cancelMotion();
    dragging_ = false;
    dragId_ = -1;
    samples_.clear();
    // With nothing scrolling any more, this pulls an overshoot back at once, without the spring.
    validate();
}

bool ScrollContainer::isScrolling() const {
    auto& j = animation::Juggler::main();
    // The juggler is asked too, because a tween or momentum removed from it no longer runs
    // although the pointer is still set.
    return dragging_ || (motion_ && j.contains(motion_.get())) || (tween_ && j.contains(tween_.get()));
}

void ScrollContainer::motionEnded() {
    // Dropped first, so the finished animation no longer counts as scrolling when updateBars
    // decides whether the bars stay visible.
    motion_.reset();
    tween_.reset();
    snapBackIfNeeded();
    updateBars();
}

// Turns the position the finger asks for into the one shown: with max 200 and elasticity 0.5, 240
// becomes 220 and -30 becomes -15.
double ScrollContainer::elastic(double pos, double max) const {
    if (pos < 0) return hasElasticEdges ? pos * elasticity : 0;
    if (pos > max) return hasElasticEdges ? max + (pos - max) * elasticity : max;
    return pos;
}

void ScrollContainer::snapBackIfNeeded() {
    double mh = maxHorizontalScrollPosition(), mv = maxVerticalScrollPosition();
    double h = std::clamp(hsp_, 0.0, mh), v = std::clamp(vsp_, 0.0, mv);
    // Starting nothing when in range also ends the chain, since the spring's own tween calls
    // motionEnded, which leads back here.
    if (h == hsp_ && v == vsp_) return;
    cancelMotion();
    animateTo(h, v, elasticSnapDuration, animation::Easing::quadOut);
}

// Takes scroll speeds in units per millisecond, whose sign is opposite to the finger's. The caller
// has cleared dragging_ by now, so if neither momentum nor a spring starts, updateBars hides the
// bars that are not fixed.
void ScrollContainer::beginThrow(double vh, double vv) {
    cancelMotion();
    if (std::abs(vh) < kMinVelocity) vh = 0;
    if (std::abs(vv) < kMinVelocity) vv = 0;
    double mh = maxHorizontalScrollPosition(), mv = maxVerticalScrollPosition();
    // Out of range: spring back instead.
    if (hsp_ < 0 || hsp_ > mh || vsp_ < 0 || vsp_ > mv || (vh == 0 && vv == 0)) {
        snapBackIfNeeded();
        updateBars();
        return;
    }
    std::weak_ptr<ScrollContainer> weak = std::static_pointer_cast<ScrollContainer>(shared_from_this());
    motion_ = std::make_shared<ScrollMotion>(weak, hsp_, vsp_, vh, vv, decelerationRate);
    animation::Juggler::main().add(motion_);
}

void ScrollContainer::onWheel(double delta) {
    if (!stage() || delta == 0) return;
    validate();
    cancelMotion();
    double step = delta * mouseWheelScrollStep;
    // The vertical axis goes first; the wheel moves the content sideways when only that axis can
    // scroll. A positive delta leads back to the start: delta 3 with a step of 10 takes position
    // 50 to 20.
    if (canScrollV()) setScroll(hsp_, std::clamp(vsp_ - step, 0.0, maxVerticalScrollPosition()));
    else if (canScrollH()) setScroll(std::clamp(hsp_ - step, 0.0, maxHorizontalScrollPosition()), vsp_);
}

// ---- touches

void ScrollContainer::forwardTouch(DisplayObject& from, TouchEvent& e) {
    // The strong references are collected before a handler runs, because a scroll listener may
    // remove or destroy containers further up. The innermost container is served first, which
    // gives it the first chance to claim the drag.
    std::vector<std::shared_ptr<ScrollContainer>> chain;
    for (DisplayObject* p = from.parent(); p; p = p->parent())
        if (auto* sc = dynamic_cast<ScrollContainer*>(p))
            chain.push_back(std::static_pointer_cast<ScrollContainer>(sc->shared_from_this()));
    for (auto& sc : chain) sc->handleTouch(e);
}

// Checks the target itself and its ancestors, so an item can tell a tap from the end of a drag.
bool ScrollContainer::wasTouchDragged(const DisplayObject* target, int touchId) {
    for (const DisplayObject* p = target; p; p = p->parent())
        if (auto* sc = dynamic_cast<const ScrollContainer*>(p); sc && sc->draggedTouch(touchId)) return true;
    return false;
}

// Keeps nested containers from dragging with the same finger: once one on the target's parent
// chain has started, the others hold back.
bool ScrollContainer::otherContainerDrags(const Touch& t) const {
    auto target = t.target.lock();
    for (DisplayObject* p = target.get(); p; p = p->parent())
        if (auto* sc = dynamic_cast<ScrollContainer*>(p); sc && sc != this && sc->dragging_ && sc->dragId_ == t.id)
            return true;
    return false;
}

// The innermost container around the target claims the wheel. An outer one that sees the same
// touch finds another container nearest and gives up its own claim, but leaves a claim by somebody
// else alone.
void ScrollContainer::trackWheelTarget(const Touch& t) {
    auto target = t.target.lock();
    ScrollContainer* nearest = nullptr;
    for (DisplayObject* p = target.get(); p && !nearest; p = p->parent()) nearest = dynamic_cast<ScrollContainer*>(p);
    bool inside = getBounds(nullptr).contains(t.globalX, t.globalY);
    if (nearest == this && inside) wheelTarget() = std::static_pointer_cast<ScrollContainer>(shared_from_this());
    else if (wheelTarget().lock().get() == this) wheelTarget().reset();
}

void ScrollContainer::handleTouch(TouchEvent& e) {
    if (e.touches().empty()) return;
    const Touch& t = e.touches().front();
    // A scroll listener may release the last owner while the touch is being handled.
    auto keep = shared_from_this();
    if (t.phase == TouchPhase::Hover || t.phase == TouchPhase::Began) trackWheelTarget(t);
    // The bars handle their own touches. This comes after the wheel tracking, so the wheel also
    // works with the pointer over a bar.
    if (t.isTouching(vBar_.get()) || t.isTouching(hBar_.get())) return;
    if (mode_ == InteractionMode::Mouse) return;
    validate();
    // Measured in the container's space, which stays put while the content moves, so differences
    // between two touches are the finger's travel alone.
    display::Point local = globalToLocal({t.globalX, t.globalY});
    switch (t.phase) {
    case TouchPhase::Began:
        if (dragId_ >= 0 && dragId_ != t.id && dragging_) return; // another finger drives the drag
        // Pressing stops momentum or a running tween where it is.
        cancelMotion();
        // The id stays in dragged_ after a release and is cleared by the next press, so handlers
        // of the release can still ask about it.
        dragged_.erase(t.id);
        dragId_ = t.id;
        dragging_ = false;
        dragStart_ = local;
        startH_ = hsp_;
        startV_ = vsp_;
        samples_.clear();
        samples_.push_back({nowMs(), local});
        break;
    case TouchPhase::Moved: {
        if (t.id != dragId_) return;
        double dx = local.x - dragStart_.x, dy = local.y - dragStart_.y;
        if (!dragging_) {
            // An axis must be scrollable and pass the distance on its own: with a minimum of 10, a
            // move of 30 sideways and 4 down does not start a drag in a purely vertical list.
            bool wantH = canScrollH() && std::abs(dx) >= minimumDragDistance;
            bool wantV = canScrollV() && std::abs(dy) >= minimumDragDistance;
            if (!(wantH || wantV) || otherContainerDrags(t)) {
                samples_.push_back({nowMs(), local});
                break;
            }
            dragging_ = true;
            dragged_.insert(t.id);
            // The drag starts here, so the content does not jump by the start distance.
            dragStart_ = local;
            // If the press was at 100 and the drag starts at 112, a finger at 120 moves the
            // content by 8, not 20.
            startH_ = hsp_;
            startV_ = vsp_;
            dx = dy = 0;
        }
        // Computed from the start of the drag and not from the last position, so the elastic
        // factor applies once to the whole overshoot instead of building up with each move.
        double h = canScrollH() ? elastic(startH_ - dx, maxHorizontalScrollPosition()) : hsp_;
        double v = canScrollV() ? elastic(startV_ - dy, maxVerticalScrollPosition()) : vsp_;
        samples_.push_back({nowMs(), local});
        while (samples_.size() > 32) samples_.pop_front();
        setScroll(h, v);
        break;
    }
    case TouchPhase::Ended: {
        if (t.id != dragId_) return;
        dragId_ = -1;
        if (!dragging_) {
            samples_.clear();
            break;
        }
        // Cleared before beginThrow, so that from here on isScrolling depends on the momentum or
        // the spring.
        dragging_ = false;
        double end = nowMs();
        samples_.push_back({end, local});
        // The release speed: the finger's travel over the last moments before it left.
        const Sample& last = samples_.back();
        const Sample* ref = &last;
        // Finds the oldest sample inside the window. With samples at 0, 150 and 200 ms and a
        // release at 240, the one at 150 counts; a travel of 45 since then gives 45 / 90 = 0.5
        // units per millisecond. After a longer rest only the release sample itself fits, so dt is
        // 0 and so is the speed.
        for (auto& s : samples_)
            if (last.ms - s.ms <= kVelocityWindow) { ref = &s; break; }
        double dt = last.ms - ref->ms;
        double vx = dt > 0 ? (last.p.x - ref->p.x) / dt : 0;
        double vy = dt > 0 ? (last.p.y - ref->p.y) / dt : 0;
        samples_.clear();
        // The sign turns because a finger moving up raises the scroll position.
        beginThrow(canScrollH() ? -vx : 0, canScrollV() ? -vy : 0);
        break;
    }
    default:
        break;
    }
}

// ---- display

display::Rectangle ScrollContainer::getBounds(const DisplayObject* target) {
    // Reports the set size, so content beyond the view does not enlarge the container for its
    // parent.
    display::Matrix m = getTransformationMatrix(target);
    return m.transformRect({0, 0, w_, h_});
}

DisplayObject* ScrollContainer::hitTest(display::Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // Rejects points outside the view before the children are tried, so items scrolled out of
    // sight cannot be hit.
    if (!display::Rectangle{0, 0, w_, h_}.contains(local.x, local.y)) return nullptr;
    validate();
    if (auto* hit = Control::hitTest(local, forTouch)) return hit;
    // The whole view takes touches, also where no item lies, so the content can be dragged.
    return this;
}

void ScrollContainer::render(render::RenderContext& ctx, double parentAlpha) {
    // Picks up items that were resized or moved directly since the last frame, before they are
    // drawn.
    validate();
    Control::render(ctx, parentAlpha);
}

void ScrollContainer::dispose() {
    // The juggler holds the tween and the momentum too, so they are taken out of it here.
    cancelMotion();
    if (wheelHandle_) input::NativeStage::get().removeEventListener("mouseWheel", wheelHandle_);
    wheelHandle_ = 0;
    Control::dispose();
}


void ScrollContainer::resetShared() { wheelTarget().reset(); }
} // namespace platform::ui
