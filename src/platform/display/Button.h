#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

namespace platform::display {

enum class ButtonState { Up, Down, Over, Disabled };

// A button of state textures: idle (up), pressed (down), hover (over) and disabled; the idle
// texture is used for every state that has none. It may carry a label (a text field over the
// whole button, or over `textBounds`). A touch that begins on the button presses it; moving
// farther than `maxDragDistance` outside releases it (coming back presses it again); a touch
// that ends while pressed dispatches the bubbling "triggered" event. While pressed the content is
// scaled by `scaleWhenDown` about its centre: 0.9 by default when there is no pressed texture,
// 1 otherwise. The button answers touches over its whole area and keeps its unpressed bounds.
class Button : public DisplayObjectContainer {
public:
    static constexpr double kDefaultMaxDragDistance = 50;

    explicit Button(std::shared_ptr<Texture> upState, std::string text = "", std::shared_ptr<Texture> downState = nullptr,
                    std::shared_ptr<Texture> overState = nullptr, std::shared_ptr<Texture> disabledState = nullptr);
    static std::shared_ptr<Button> create(std::shared_ptr<Texture> upState, std::string text = "",
                                          std::shared_ptr<Texture> downState = nullptr,
                                          std::shared_ptr<Texture> overState = nullptr,
                                          std::shared_ptr<Texture> disabledState = nullptr) {
        return std::make_shared<Button>(std::move(upState), std::move(text), std::move(downState),
                                        std::move(overState), std::move(disabledState));
    }

    ButtonState state() const { return state_; }
    void setState(ButtonState s);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    const std::shared_ptr<Texture>& upState() const { return up_; }
    const std::shared_ptr<Texture>& downState() const { return down_; }
    const std::shared_ptr<Texture>& overState() const { return over_; }
    const std::shared_ptr<Texture>& disabledState() const { return disabled_; }
    void setUpState(std::shared_ptr<Texture> t);
    void setDownState(std::shared_ptr<Texture> t);
    void setOverState(std::shared_ptr<Texture> t);
    void setDisabledState(std::shared_ptr<Texture> t);

    // The label. Its format starts as the text field's default, centred in both directions.
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& f);
    void setFontName(std::string name);
    void setFontSize(double size);
    void setFontColor(uint32_t rgb);
    void setFontBold(bool on);
    // The label's box in the button's units; empty means the whole button.
    const Rectangle& textBounds() const { return textBounds_; }
    void setTextBounds(const Rectangle& r);
    // The label's text field (null while the text is empty).
    const std::shared_ptr<TextField>& textField() const { return label_; }

    double scaleWhenDown() const;
    void setScaleWhenDown(double s) { scaleWhenDown_ = s; refresh(); }
    double scaleWhenOver() const { return scaleWhenOver_; }
    void setScaleWhenOver(double s) { scaleWhenOver_ = s; refresh(); }
    double alphaWhenDown() const { return alphaWhenDown_; }
    void setAlphaWhenDown(double a) { alphaWhenDown_ = a; refresh(); }
    // 0.5 by default when there is no disabled texture, 1 otherwise.
    double alphaWhenDisabled() const;
    void setAlphaWhenDisabled(double a) { alphaWhenDisabled_ = a; refresh(); }
    double maxDragDistance() const { return maxDrag_; }
    void setMaxDragDistance(double d) { maxDrag_ = d; }

    // The button's own size (of the texture of its current state).
    double buttonWidth() const;
    double buttonHeight() const;

    Rectangle getBounds(const DisplayObject* target) override;
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    void dispose() override;

    // "text", "fontName", "fontSize", "fontColor", "fontBold", "enabled", "scaleWhenDown",
    // "scaleWhenOver", "alphaWhenDown", "alphaWhenDisabled".
    // Adds "fontSize", "fontColor", "scaleWhenDown", "scaleWhenOver", "alphaWhenDown" and
    // "alphaWhenDisabled".
    std::optional<Accessor> numberProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const core::Value& v) override;
    std::optional<core::Value> getProperty(const std::string& name) override;

private:
    void onTouch(Event& e);
    void refresh();
    void updateLabel();
    std::shared_ptr<Texture> textureFor(ButtonState s) const;

    std::shared_ptr<Texture> up_, down_, over_, disabled_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> body_;
    std::shared_ptr<TextField> label_;
    std::string text_;
    TextFormat format_;
    Rectangle textBounds_;
    ButtonState state_ = ButtonState::Up;
    bool enabled_ = true;
    double scaleWhenDown_ = -1, scaleWhenOver_ = 1, alphaWhenDown_ = 1, alphaWhenDisabled_ = -1;
    double maxDrag_ = kDefaultMaxDragDistance;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace platform::display
