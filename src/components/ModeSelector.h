#pragma once
#include "controls/QuiboButton.h"
#include "dravik/components/Component.h"
#include "platform/display/Canvas.h"
#include <functional>
#include <memory>

namespace components {

// The menu's choice of how to play: a blue panel rising from the bottom of the menu with three
// round green buttons, Single, Versus and Group. A choice slides the panel away, sets the kind of
// match and opens the next screen of the match's road, keeping the menu alive behind it.
class ModeSelector : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    using Step = std::function<void()>;

    static constexpr double PANEL_COLOR = 0x049FD9;
    static constexpr double SLIDE_SECONDS = 0.75;

    // Builds the panel and the buttons and places the widget 930 units above the bottom of the
    // visible screen, where the menu also slides it to.
    void ready() override;

    // An action that slides the panel 50 units below the visible screen and then, 0.1 s after
    // the slide, runs `callback`.
    Step animateOut(Step callback);

    // The three one-shot buttons.
    controls::QuiboButtonPtr singleMode, versusMode, multiMode;
    platform::display::CanvasPtr panel;

    // Where the widget rests, and where a slide out takes it.
    static double restingY();
    static double hiddenY();

private:
    // `animateOut` that re-arms `button` 1 s after it starts (a choice's own action).
    Step animateOut(Step callback, const controls::QuiboButtonPtr& button);
    controls::QuiboButtonPtr makeButton(const std::string& image, double x, double y, Step step);
};

} // namespace components
