#pragma once
#include "platform/display/Sprite.h"
#include <functional>

namespace platform::ui {

// A scroll bar: a track and a thumb whose length shows the visible part of the content. The
// player drags the thumb, or taps the track to move by one page. Skins are display objects
// stretched to the track and the thumb; the thumb may have a hover and a pressed skin.
class ScrollBar : public display::Sprite {
public:
    enum class Direction { Vertical, Horizontal };

    explicit ScrollBar(Direction d = Direction::Vertical);
    static std::shared_ptr<ScrollBar> create(Direction d = Direction::Vertical) {
        return std::make_shared<ScrollBar>(d);
    }

    Direction direction() const { return dir_; }
    void setDirection(Direction d);

    // Length along the bar and thickness across it.
    double length() const { return length_; }
    double thickness() const { return thickness_; }
    void setLength(double v);
    void setThickness(double v);

    // Values run from `min` to `max`; `page` is how much of the content one view shows.
    void setRange(double min, double max, double page);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double page() const { return page_; }
    double value() const { return value_; }
    // Sets the value (kept in range) without calling `onChange`.
    void setValue(double v);

    // Called with the new value when the player moves the bar.
    std::function<void(double)> onChange;

    void setTrackSkin(display::DisplayObjectPtr skin);
    // Any of the three may be null: hover and pressed fall back to the idle skin.
    void setThumbSkins(display::DisplayObjectPtr idle, display::DisplayObjectPtr over = nullptr,
                       display::DisplayObjectPtr down = nullptr);
    const display::SpritePtr& thumb() const { return thumb_; }

    // The thumb's size along the bar (never below `minimumThumbLength`, never above the track).
    double thumbLength() const;
    double minimumThumbLength = 20;

    display::Rectangle getBounds(const display::DisplayObject* target) override;
    display::DisplayObject* hitTest(display::Point local, bool forTouch = false) override;

private:
    enum class ThumbState { Idle, Over, Down };
    void layoutParts();
    void showThumbState(ThumbState s);
    void onTouch(display::Event& e);
    double along(display::Point p) const { return dir_ == Direction::Vertical ? p.y : p.x; }
    void moveTo(double v);

    Direction dir_;
    double length_ = 100, thickness_ = 10;
    double min_ = 0, max_ = 0, page_ = 0, value_ = 0;
    display::DisplayObjectPtr track_;
    display::SpritePtr thumb_;
    display::DisplayObjectPtr idle_, over_, down_;
    ThumbState state_ = ThumbState::Idle;
    int dragId_ = -1;
    double dragOffset_ = 0;
};

using ScrollBarPtr = std::shared_ptr<ScrollBar>;

} // namespace platform::ui
