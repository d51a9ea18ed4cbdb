#pragma once
#include "components/ModalPanel.h"
#include "controls/QuiboButton.h"
#include "dravik/components/Component.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>

namespace components {

// The game's one modal message: the screen dims, a white panel with the message slides up, and
// a tap closes it. A message with a target shows "View" instead of "Tap to Continue"; its tap
// closes the box and then opens the target: a web link in the browser, or a screen of the
// game's own by its class name. Any other target opens nothing.
class CustomError : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double WIDTH = 800, HEIGHT = 800, PADDING = 15, WIDTH_PADDING = 770, HEIGHT_PADDING = 770;
    static constexpr double TAP_TEXT_HEIGHT = 50, BUTTON_FROM_BOTTOM = 100;

    struct State {
        // The box whose screen was built last (it may belong to a screen that has been left).
        std::shared_ptr<CustomError> current;
    };
    static State& state();

    void init() override;
    // Shows `text`. `transitionTo` is a web link or a screen's class name, or empty;
    // `onClose` becomes the close callback, replacing any that was set.
    void show(const std::string& text, const std::string& transitionTo = "", std::function<void()> onClose = nullptr);
    // Slides the box away; when it has gone, runs the close callback once.
    void hide();

    // Run once after the box has closed; cleared before it runs. Callers that set it do so
    // after `show`.
    std::function<void()> onDestroy;
    // Run once after "View" has opened the target, in place of the close callback; cleared by
    // every `show` and before it runs. Callers that set it do so after `show`.
    std::function<void()> onView;
    // The target of the message on show, or empty.
    std::string transitionTo;

    // Parts, for tests and tools.
    std::shared_ptr<platform::display::Sprite> error;
    platform::display::TextFieldPtr errorMessage, tapToText;
    controls::QuiboButtonPtr button;
    const ModalPanelPtr& modal() const { return modal_; }
    double centerY() const { return modal_ ? modal_->centerY() : 0; }

    // Opens a message's target: a link when it is one (http or https), else a screen of the
    // game's table by name; an unknown name only writes a debug line.
    static void open(const std::string& target);

    static void reset();

private:
    void view();
    ModalPanelPtr modal_;
};

using CustomErrorPtr = std::shared_ptr<CustomError>;

} // namespace components
