/*
 * Turns touches into button states and draws each state by changing one inner sprite, `contents_`,
 * which holds the image and the label. `onTouch` picks the next state, `setState` stores it, and
 * `refresh` then applies texture, scale, alpha and label box together. Texture and look setters
 * call `refresh` directly, since the state itself does not change. Size, bounds and hit area come
 * from the unscaled image quad, so the press effect does not move the edges that touches are
 * tested against.
 */
#include "platform/display/Button.h"
#include "platform/input/TouchEvent.h"
#include <algorithm>
#include <cmath>

namespace platform::display {

using input::TouchEvent;
using input::TouchPhase;

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState,
               std::shared_ptr<Texture> overState, std::shared_ptr<Texture> disabledState)
    : up_(std::move(upState)), down_(std::move(downState)), over_(std::move(overState)),
      disabled_(std::move(disabledState)), contents_(std::make_shared<Sprite>()), body_(std::make_shared<Image>(up_)) {
    contents_->addChild(body_);
    addChild(contents_);
    // The listener lives in this object's own table, so it never outlives the button.
    addEventListener(Event::TOUCH, [this](Event& e) { onTouch(e); });
    setText(std::move(text));
    refresh();
}

// A negative stored value means "not set". The default is worked out on every call, so adding a
// down texture later changes it from 0.9 to 1.
double Button::scaleWhenDown() const { return scaleWhenDown_ >= 0 ? scaleWhenDown_ : (down_ ? 1.0 : 0.9); }

double Button::alphaWhenDisabled() const { return alphaWhenDisabled_ >= 0 ? alphaWhenDisabled_ : (disabled_ ? 1.0 : 0.5); }

std::shared_ptr<Texture> Button::textureFor(ButtonState s) const {
    switch (s) {
    case ButtonState::Down: return down_ ? down_ : up_;
    case ButtonState::Over: return over_ ? over_ : up_;
    case ButtonState::Disabled: return disabled_ ? disabled_ : up_;
    default: return up_;
    }
}

double Button::buttonWidth() const { return body_->quadWidth(); }
double Button::buttonHeight() const { return body_->quadHeight(); }

void Button::refresh() {
    auto tex = textureFor(state_);
    body_->setTexture(tex);
    body_->readjustSize();
    // `textureFor` falls back to `up_`, so a null `tex` means there is no up texture either and
    // the quad is set to 0 by 0.
    if (!tex) body_->setQuadSize(up_ ? up_->width() : 0, up_ ? up_->height() : 0);
    double s = 1, a = 1;
    if (state_ == ButtonState::Down) {
        s = scaleWhenDown();
        a = alphaWhenDown_;
    } else if (state_ == ButtonState::Over) {
        s = scaleWhenOver_;
    } else if (state_ == ButtonState::Disabled) {
        a = alphaWhenDisabled();
    }
    // A NaN or infinite scale would also spoil the position computed below.
    if (!std::isfinite(s)) s = 1;
    double w = buttonWidth(), h = buttonHeight();
    contents_->setScale(s);
    // Half the lost size goes on each side, which keeps the centre still: at width 100 and scale
    // 0.9 the content is 90 wide and starts at x = 5.
    contents_->setPosition(w * (1 - s) / 2, h * (1 - s) / 2);
    contents_->setAlpha(a);
    updateLabel();
}

void Button::updateLabel() {
    if (!label_) return;
    // Without explicit bounds the label follows the current state's texture size, so `refresh`
    // must set the texture before it calls `updateLabel`.
    Rectangle r = textBounds_.isEmpty() ? Rectangle{0, 0, buttonWidth(), buttonHeight()} : textBounds_;
    label_->setBoxSize(r.width, r.height);
    label_->setPosition(r.x, r.y);
    label_->setFormat(format_);
}

void Button::setState(ButtonState s) {
    if (s == state_) return;
    state_ = s;
    refresh();
}

// Disabling during a press leaves the Down state, so the end of that touch triggers nothing.
// Enabling goes to Up even if the pointer is over the button; the next hover event corrects that.
void Button::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    setState(on ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setUpState(std::shared_ptr<Texture> t) {
    up_ = std::move(t);
    refresh();
}
void Button::setDownState(std::shared_ptr<Texture> t) {
    down_ = std::move(t);
    refresh();
}
void Button::setOverState(std::shared_ptr<Texture> t) {
    over_ = std::move(t);
    refresh();
}
void Button::setDisabledState(std::shared_ptr<Texture> t) {
    disabled_ = std::move(t);
    refresh();
}

void Button::setText(std::string t) {
    text_ = std::move(t);
    // A label once made is kept and only blanked; before the first non-empty text none is created.
    if (text_.empty()) {
        if (label_) label_->setText("");
        return;
    }
    if (!label_) {
        label_ = TextField::create(buttonWidth(), buttonHeight(), "", format_);
        label_->setTouchable(false);
        contents_->addChild(label_);
    }
    label_->setText(text_);
    updateLabel();
}

void Button::setTextFormat(const TextFormat& f) {
    format_ = f;
    updateLabel();
}
void Button::setFontName(std::string name) {
    format_.font = std::move(name);
    updateLabel();
}
void Button::setFontSize(double size) {
    format_.size = size;
    updateLabel();
}
void Button::setFontColor(uint32_t rgb) {
    // Keeps the low 24 bits: 0xFF336699 becomes 0x336699.
    format_.color = rgb & 0xFFFFFF;
    updateLabel();
}
void Button::setFontBold(bool on) {
    format_.bold = on;
    updateLabel();
}
void Button::setTextBounds(const Rectangle& r) {
    textBounds_ = r;
    updateLabel();
}

void Button::onTouch(Event& e) {
    auto* te = dynamic_cast<TouchEvent*>(&e);
    if (!te || !enabled_) return;
    const input::Touch* t = te->getTouch(this);
    // No touch on this button in the event ends a hover; a pressed state is left as it is.
    if (!t) {
        // The pointer has left the button.
        if (state_ == ButtonState::Over) setState(ButtonState::Up);
        return;
    }
    switch (t->phase) {
    case TouchPhase::Hover:
        // Hover acts only from Up, so it cannot undo a press.
        if (state_ == ButtonState::Up) setState(ButtonState::Over);
        break;
    case TouchPhase::Began:
        if (state_ == ButtonState::Up || state_ == ButtonState::Over) setState(ButtonState::Down);
        break;
    case TouchPhase::Moved: {
        Rectangle b = getBounds(root());
        // The box is in the root's coordinates, like the touch. For a 100 by 40 button at the
        // root's origin and a drag limit of 50, it runs from -50 to 150 across and -50 to 90 down;
        // x = 160 releases the press.
        b = {b.x - maxDrag_, b.y - maxDrag_, b.width + 2 * maxDrag_, b.height + 2 * maxDrag_};
        bool inside = b.contains(t->globalX, t->globalY);
        if (state_ == ButtonState::Down && !inside) setState(ButtonState::Up);
        else if (state_ != ButtonState::Down && inside) setState(ButtonState::Down);
        break;
    }
    case TouchPhase::Ended:
        if (state_ == ButtonState::Down) {
            // The state goes back to Up before the event is sent, so a handler that disables the
            // button is not overwritten afterwards. A touch dragged outside has already left Down
            // and triggers nothing.
            setState(ButtonState::Up);
            dispatchEventWith(Event::TRIGGERED, true);
        }
        break;
    default: break;
    }
}

Rectangle Button::getBounds(const DisplayObject* target) {
    // The unpressed area, whatever the state's scale.
    Rectangle own = getTransformationMatrix(target).transformRect({0, 0, buttonWidth(), buttonHeight()});
    // Other children added to the button count too.
    for (auto& c : children_)
        if (c != contents_) own = own.united(c->getBounds(target));
    // `contents_` is left out of the union because its scale changes with the state and would make
    // the bounds change too.
    return own;
}

DisplayObject* Button::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // A point cut off by the mask misses even inside the button's rectangle, so this test comes
    // first.
    if (!insideMask(local)) return nullptr;
    // The whole unpressed area belongs to the button, whatever its content shows.
    if (Rectangle{0, 0, buttonWidth(), buttonHeight()}.contains(local.x, local.y)) return this;
    // Reached only outside the rectangle: content sticking out, such as a label with wide bounds,
    // still counts as the button, while another added child is returned as itself.
    auto* h = DisplayObjectContainer::hitTest(local, forTouch);
    if (h && (h == contents_.get() || contents_->contains(h))) return this;
    return h;
}

void Button::dispose() {
    // Textures belong to whoever made them (they are usually shared).
    DisplayObjectContainer::dispose();
}

// The two look values with defaults read back as their effective value, not the stored -1, so a
// tween of "scaleWhenDown" can start from 0.9. Writing one replaces the default until a negative
// value is set.
std::optional<core::Properties::Accessor> Button::numberProperty(const std::string& n) {
    if (n == "fontSize") return Accessor{[this] { return format_.size; }, [this](double v) { setFontSize(v); }};
    if (n == "fontColor")
        return Accessor{[this] { return double(format_.color); },
                        [this](double v) { setFontColor(uint32_t(std::isfinite(v) && v > 0 ? v : 0)); }};
    if (n == "scaleWhenDown") return Accessor{[this] { return scaleWhenDown(); }, [this](double v) { setScaleWhenDown(v); }};
    if (n == "scaleWhenOver") return Accessor{[this] { return scaleWhenOver_; }, [this](double v) { setScaleWhenOver(v); }};
    if (n == "alphaWhenDown") return Accessor{[this] { return alphaWhenDown_; }, [this](double v) { setAlphaWhenDown(v); }};
    if (n == "alphaWhenDisabled")
        return Accessor{[this] { return alphaWhenDisabled(); }, [this](double v) { setAlphaWhenDisabled(v); }};
    return DisplayObjectContainer::numberProperty(n);
}

// An absent value reads as empty text or false, so it clears the text or disables the button.
bool Button::setProperty(const std::string& n, const core::Value& v) {
    if (n == "text") setText(v.asText());
    else if (n == "fontName") setFontName(v.asText());
    else if (n == "fontBold") setFontBold(v.asFlag());
    else if (n == "enabled") setEnabled(v.asFlag());
    else return DisplayObjectContainer::setProperty(n, v);
    return true;
}

std::optional<core::Value> Button::getProperty(const std::string& n) {
    if (n == "text") return core::Value(text_);
    if (n == "fontName") return core::Value(format_.font);
    if (n == "fontBold") return core::Value(format_.bold);
    if (n == "enabled") return core::Value(enabled_);
    return DisplayObjectContainer::getProperty(n);
}

} // namespace platform::display
