#pragma once
#include "platform/animation/Animatable.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Tween.h"
#include "platform/input/TouchEvent.h"
#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollBar.h"
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace platform::ui {

// A view port of a given size onto a larger content. Its items (the children added through its
// own add and remove operations) are laid out in a column or a row when it has a layout, and
// clipped to the view port. The content scrolls by the scroll bars, the mouse wheel and, in the
// touch modes, by dragging it with a finger; a released drag keeps moving and slows down (on
// the animation clock), and a drag past an edge gives way elastically and springs back.
//
// The container's own children are its internal layers; the item operations below shadow the
// container's, so hold it as a ScrollContainer to add and remove items.
class ScrollContainer : public Control {
public:
    // Puts the class-wide state back to its start (tests).
    static void resetShared();
    enum class InteractionMode { Touch, Mouse, TouchAndScrollBars };
    enum class ScrollPolicy { Auto, On, Off };
    enum class ScrollBarDisplayMode { Fixed, Float, None };
    using ScrollBarFactory = std::function<ScrollBarPtr(ScrollBar::Direction)>;

    static constexpr const char* SCROLL = "scroll";

    ScrollContainer();
    ~ScrollContainer() override;
    static std::shared_ptr<ScrollContainer> create(double width = 50, double height = 50);

    // -- items
    display::DisplayObjectPtr addChild(display::DisplayObjectPtr child);
    display::DisplayObjectPtr addChildAt(display::DisplayObjectPtr child, int index);
    display::DisplayObjectPtr removeChild(const display::DisplayObjectPtr& child, bool dispose = false);
    display::DisplayObjectPtr removeChild(display::DisplayObject* child, bool dispose = false);
    display::DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    int numChildren() const;
    const std::vector<display::DisplayObjectPtr>& children() const;
    display::DisplayObjectPtr getChildAt(int index) const;
    display::DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const display::DisplayObject* child) const;
    void setChildIndex(display::DisplayObject* child, int index);
    // The layer that holds the items; scrolling moves it.
    const display::SpritePtr& content() const { return content_; }

    // -- size (the whole control, scroll bars included)
    void setSize(double width, double height);
    void setWidth(double v) override { setSize(v, h_); }
    void setHeight(double v) override { setSize(w_, v); }
    double explicitWidth() const { return w_; }
    double explicitHeight() const { return h_; }
    // The visible area of the content (the size less the fixed scroll bars).
    double viewWidth();
    double viewHeight();
    // The size of the laid-out content.
    double contentWidth();
    double contentHeight();

    // -- layout; none: the items stay where they are put
    void setLayout(std::optional<Layout> layout);
    const std::optional<Layout>& layout() const { return layout_; }
    // Lays the items out, sizes the view and the scroll bars, keeps the scroll positions in
    // range. Runs before each drawing and after every change made through this class; call it
    // after resizing an item to see the new layout at once.
    void validate();

    void setBackgroundSkin(display::DisplayObjectPtr skin);
    const display::DisplayObjectPtr& backgroundSkin() const { return background_; }

    // -- scrolling
    double horizontalScrollPosition() const { return hsp_; }
    double verticalScrollPosition() const { return vsp_; }
    void setHorizontalScrollPosition(double v);
    void setVerticalScrollPosition(double v);
    double maxHorizontalScrollPosition();
    double maxVerticalScrollPosition();
    // Scrolls to the positions (NaN keeps an axis), at once or animated over `duration` seconds.
    void scrollToPosition(double horizontal, double vertical, double duration = 0,
                          animation::EaseFn ease = animation::Easing::quadInOut);
    // Stops dragging, momentum and animated scrolls where they are.
    void stopScrolling();
    bool isScrolling() const;
    bool isDragging() const { return dragging_; }

    InteractionMode interactionMode() const { return mode_; }
    void setInteractionMode(InteractionMode m);
    ScrollPolicy horizontalScrollPolicy() const { return hPolicy_; }
    ScrollPolicy verticalScrollPolicy() const { return vPolicy_; }
    void setHorizontalScrollPolicy(ScrollPolicy p);
    void setVerticalScrollPolicy(ScrollPolicy p);
    ScrollBarDisplayMode scrollBarDisplayMode() const { return barMode_; }
    void setScrollBarDisplayMode(ScrollBarDisplayMode m);
    // Makes the two scroll bars (replacing the default ones).
    void setScrollBarFactory(ScrollBarFactory f);
    const ScrollBarPtr& verticalScrollBar() const { return vBar_; }
    const ScrollBarPtr& horizontalScrollBar() const { return hBar_; }

    bool snapScrollPositionsToPixels = true;
    bool hasElasticEdges = true;
    double elasticity = 0.33;          // share of a drag past an edge that moves the content
    double elasticSnapDuration = 0.5;  // seconds to spring back into range
    double minimumDragDistance = 12;   // finger travel before a drag starts
    double decelerationRate = 0.998;   // momentum kept per millisecond
    double mouseWheelScrollStep = 50;  // per notch of the wheel

    // -- touches
    // Hands a touch event to the scroll containers above `from` (innermost first), for handlers
    // that stop touch events from bubbling further.
    static void forwardTouch(display::DisplayObject& from, input::TouchEvent& e);
    // Whether the touch with this id scrolled a container above `target` (its current touch, or
    // the last one with that id): such a touch is no tap on what it began on.
    static bool wasTouchDragged(const display::DisplayObject* target, int touchId);
    bool draggedTouch(int touchId) const { return dragged_.count(touchId) > 0; }

    display::Rectangle getBounds(const display::DisplayObject* target) override;
    display::DisplayObject* hitTest(display::Point local, bool forTouch = false) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;
    void dispose() override;

private:
    friend class ScrollMotion;
    void handleTouch(input::TouchEvent& e);
    void trackWheelTarget(const input::Touch& t);
    void onWheel(double delta);
    void setScroll(double h, double v);
    void applyScroll();
    bool canScrollH();
    bool canScrollV();
    double elastic(double pos, double max) const;
    void beginThrow(double vh, double vv);
    void snapBackIfNeeded();
    // Animates from where the content is now (also out of range) to (h, v).
    void animateTo(double h, double v, double duration, animation::EaseFn ease);
    void cancelMotion();
    void motionEnded();
    void updateBars();
    void makeBars();
    void layoutItems(double viewW, double viewH);
    bool otherContainerDrags(const input::Touch& t) const;

    double w_ = 50, h_ = 50;
    double viewW_ = 50, viewH_ = 50, contentW_ = 0, contentH_ = 0;
    double hsp_ = 0, vsp_ = 0;
    bool showV_ = false, showH_ = false;
    std::optional<Layout> layout_;
    display::DisplayObjectPtr background_;
    display::SpritePtr clip_, content_;
    ScrollBarPtr vBar_, hBar_;
    ScrollBarFactory barFactory_;
    InteractionMode mode_ = InteractionMode::Touch;
    ScrollPolicy hPolicy_ = ScrollPolicy::Auto, vPolicy_ = ScrollPolicy::Auto;
    ScrollBarDisplayMode barMode_ = ScrollBarDisplayMode::Fixed;

    // Drag state.
    int dragId_ = -1;
    bool dragging_ = false;
    display::Point dragStart_;
    double startH_ = 0, startV_ = 0;
    struct Sample {
        double ms;
        display::Point p;
    };
    std::deque<Sample> samples_;
    std::set<int> dragged_;
    // Momentum, springing back and animated scrolls.
    std::shared_ptr<animation::Animatable> motion_;
    std::shared_ptr<animation::Tween> tween_;
    int wheelHandle_ = 0;
    bool validating_ = false;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

} // namespace platform::ui
