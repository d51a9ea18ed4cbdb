/*
 * Draws a track and a thumb, and turns touches on them into a value between min_ and max_. The
 * setters store their input within limits and then call layoutParts, which derives the thumb's
 * size and place from the value. Touches go the other way: onTouch computes a value from the
 * finger and passes it to moveTo, the path that calls onChange. setValue stays silent, so an owner
 * can mirror its own position here without a loop.
 */
#include "platform/ui/ScrollBar.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include <algorithm>

namespace platform::ui {

using display::DisplayObjectPtr;
using input::TouchEvent;
using input::TouchPhase;

ScrollBar::ScrollBar(Direction d) : dir_(d) {
    auto track = display::Quad::create(1, 1, 0x000000);
    track->setAlpha(0.12);
    track_ = track;
    DisplayObjectContainer::addChild(track_);
    thumb_ = display::Sprite::create();
    DisplayObjectContainer::addChild(thumb_);
    auto idle = display::Quad::create(1, 1, 0x555555);
    idle->setAlpha(0.7);
    idle_ = idle;
    thumb_->addChild(idle_);
    // The listener belongs to this object and only runs while it is alive.
    addEventListener(display::Event::TOUCH, [this](display::Event& e) { onTouch(e); });
    layoutParts();
}

void ScrollBar::setDirection(Direction d) {
    dir_ = d;
    layoutParts();
}

void ScrollBar::setLength(double v) {
    length_ = std::max(0.0, v);
    layoutParts();
}

void ScrollBar::setThickness(double v) {
    thickness_ = std::max(0.0, v);
    layoutParts();
}

void ScrollBar::setRange(double min, double max, double page) {
    min_ = min;
    // std::clamp needs a lower bound no greater than the upper one, so max is raised to min before
    // the value is clamped again.
    max_ = std::max(min, max);
    page_ = std::max(0.0, page);
    value_ = std::clamp(value_, min_, max_);
    layoutParts();
}

void ScrollBar::setValue(double v) {
    value_ = std::clamp(v, min_, max_);
    layoutParts();
}

void ScrollBar::setTrackSkin(DisplayObjectPtr skin) {
    if (track_) removeChild(track_.get());
    track_ = std::move(skin);
    if (track_) addChildAt(track_, 0);
    layoutParts();
}

void ScrollBar::setThumbSkins(DisplayObjectPtr idle, DisplayObjectPtr over, DisplayObjectPtr down) {
    thumb_->removeChildren();
    idle_ = std::move(idle);
    over_ = std::move(over);
    down_ = std::move(down);
    for (auto* s : {&idle_, &over_, &down_})
        if (*s) thumb_->addChild(*s);
    showThumbState(state_);
    layoutParts();
}

double ScrollBar::thumbLength() const {
    double range = max_ - min_;
    double len = range > 0 && page_ > 0 ? length_ * page_ / (range + page_) : length_;
    // A length of 100, a range of 300 and a page of 100 give 100 * 100 / 400 = 25. A page of 10
    // would give about 3, which is raised to the minimum of 20. The inner min keeps the bounds in
    // order on a bar shorter than that minimum.
    return std::clamp(len, std::min(minimumThumbLength, length_), length_);
}

void ScrollBar::layoutParts() {
    double w = dir_ == Direction::Vertical ? thickness_ : length_;
    double h = dir_ == Direction::Vertical ? length_ : thickness_;
    if (track_) {
        track_->setPosition(0, 0);
        track_->setWidth(w);
        track_->setHeight(h);
    }
    double tl = thumbLength();
    double range = max_ - min_;
    // The thumb travels over the length it does not cover: value 150 of 0 to 300, with length 100
    // and thumb 25, gives 0.5 * 75 = 37.5.
    double pos = range > 0 ? (value_ - min_) / range * (length_ - tl) : 0;
    double tw = dir_ == Direction::Vertical ? thickness_ : tl;
    double th = dir_ == Direction::Vertical ? tl : thickness_;
    for (auto* s : {&idle_, &over_, &down_})
        if (*s) {
            (*s)->setPosition(0, 0);
            (*s)->setWidth(tw);
            (*s)->setHeight(th);
        }
    if (dir_ == Direction::Vertical) thumb_->setPosition(0, pos);
    else thumb_->setPosition(pos, 0);
    showThumbState(state_);
}

void ScrollBar::showThumbState(ThumbState s) {
    state_ = s;
    // A missing over or down skin falls back to idle. Skins are compared by pointer, so one object
    // may serve several states.
    DisplayObjectPtr shown = idle_;
    if (s == ThumbState::Over && over_) shown = over_;
    if (s == ThumbState::Down && down_) shown = down_;
    for (auto* k : {&idle_, &over_, &down_})
        if (*k) (*k)->setVisible(*k == shown);
}

display::Rectangle ScrollBar::getBounds(const display::DisplayObject* target) {
    double w = dir_ == Direction::Vertical ? thickness_ : length_;
    double h = dir_ == Direction::Vertical ? length_ : thickness_;
    display::Matrix m = getTransformationMatrix(target);
    // Uses the set length and thickness, whatever the skins themselves measure.
    return m.transformRect({0, 0, w, h});
}

display::DisplayObject* ScrollBar::hitTest(display::Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    auto* hit = DisplayObjectContainer::hitTest(local, forTouch);
    if (hit) return hit;
    // The whole bar takes touches, even where no skin is hit, so a bar without a track skin can
    // still be paged.
    return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

void ScrollBar::moveTo(double v) {
    double old = value_;
    setValue(v);
    if (value_ != old && onChange) {
        // The copy keeps the function alive if the callback clears or replaces onChange while it
        // runs.
        auto cb = onChange;
        cb(value_);
    }
}

void ScrollBar::onTouch(display::Event& e) {
    auto* te = dynamic_cast<TouchEvent*>(&e);
    if (!te || te->touches().empty()) return;
    const auto& t = te->touches().front();
    // onChange may release the last owner of the bar, so a reference is held until the touch is
    // handled.
    auto keep = weak_from_this().lock();
    display::Point local = globalToLocal({t.globalX, t.globalY});
    bool onThumb = t.isTouching(thumb_.get());
    switch (t.phase) {
    case TouchPhase::Hover:
        if (dragId_ < 0) showThumbState(onThumb ? ThumbState::Over : ThumbState::Idle);
        break;
    case TouchPhase::Began:
        if (onThumb) {
            dragId_ = t.id;
            // Remembers where on the thumb the finger landed, so the thumb does not jump under it:
            // finger at 40 and thumb at 30 give 10, and a finger at 60 then asks for position 50.
            dragOffset_ = along(local) - along({thumb_->x(), thumb_->y()});
            showThumbState(ThumbState::Down);
        } else {
            dragId_ = -1;
        }
        break;
    case TouchPhase::Moved:
        if (t.id == dragId_) {
            double travel = length_ - thumbLength();
            double pos = along(local) - dragOffset_;
            double range = max_ - min_;
            // The reverse of the placement in layoutParts: position 50 of a travel of 75 over a
            // range of 300 gives 200. A thumb that fills the bar has no travel and must not be
            // divided by.
            if (travel > 0) moveTo(min_ + std::clamp(pos / travel, 0.0, 1.0) * range);
        }
        break;
    case TouchPhase::Ended:
        if (t.id == dragId_) {
            dragId_ = -1;
            showThumbState(ThumbState::Idle);
        } else if (getBounds(this).contains(local.x, local.y)) {
            // A tap on the track moves one page towards the finger.
            double thumbStart = along({thumb_->x(), thumb_->y()});
            // Without a page size, a tap moves a tenth of the range.
            double step = page_ > 0 ? page_ : (max_ - min_) / 10;
            if (along(local) < thumbStart) moveTo(value_ - step);
            else if (along(local) > thumbStart + thumbLength()) moveTo(value_ + step);
        }
        break;
    default:
        break;
    }
}

} // namespace platform::ui
