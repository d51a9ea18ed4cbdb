#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace controls {

// The game's pill-shaped and circular buttons: a skin image with a label (the texture named by
// the text when there is one, else the text in "white_medium"), anchored at its centre. A tap
// plays "analogue_click", squeezes the button to 0.95 and back (0.1 s each way) and then runs the
// action. A one-shot button runs its action on its first tap only, until `listen` arms it again.
class QuiboButton : public platform::display::Sprite {
public:
    using Action = std::function<void()>;
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;

    static constexpr uint32_t GREEN = 0xABC233;
    static constexpr uint32_t DARK_BLUE = 0x2B5592;
    static constexpr uint32_t HALVEX_BLUE = 0x049FD9;
    static constexpr uint32_t GOLD = 0xF8E71C;
    // The colour argument that means green.
    static constexpr int64_t DEFAULT_COLOR = -1;
    // The height of a text label.
    static constexpr double LABEL_HEIGHT = 135;

    // A button at (x, y) on the skin `skin`, added to `parent` when there is one. Without an
    // action it registers no tap of its own.
    static std::shared_ptr<QuiboButton> create(const Parent& parent, double x, double y, const std::string& skin,
                                               const std::string& textOrImage, Action action = nullptr,
                                               bool removeOnComplete = false);
    // A pill centred on the design width, in the skin of `color` (green, dark blue, else blue).
    static std::shared_ptr<QuiboButton> pill(const Parent& parent, double y, const std::string& text,
                                             int64_t color = DEFAULT_COLOR, Action onClick = nullptr,
                                             bool small = false, bool removeOnComplete = false);
    // A circular button: "greenCircle" for green, "goldMedalLarge" for 0xF8E71C.
    static std::shared_ptr<QuiboButton> circle(const Parent& parent, const std::string& textOrImage, double x = 0,
                                               double y = 0, int64_t color = DEFAULT_COLOR, Action onClick = nullptr,
                                               bool removeOnComplete = false);
    // The skin names of a pill and of a circle of `color`.
    static std::string pillSkin(int64_t color, bool small);
    static std::string circleSkin(int64_t color);

    QuiboButton() = default;

    // Arms a one-shot button again: it takes touches and its next tap runs the action.
    void listen();

    // One-shot mode.
    bool removeOnComplete = false;
    // Whether the button has been tapped since it was last armed.
    bool clicked = false;
    // The skin image.
    platform::display::ImagePtr bg;
    // The label: an image, or else a text field.
    platform::display::ImagePtr iconImage;
    platform::display::TextFieldPtr label;

private:
    void build(const std::string& skin, const std::string& textOrImage);
    void arm(Action action);
    void pressed(const Action& action);
    double restScale_ = 1;
    int pressing_ = 0;
};

using QuiboButtonPtr = std::shared_ptr<QuiboButton>;

} // namespace controls
