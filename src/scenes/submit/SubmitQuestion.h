#pragma once
#include "controls/BlueHeader.h"
#include "controls/QuiboButton.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include <string>

namespace scenes {

// The page in front of the question form: an invitation that leads to the form, or, right after
// an upload, the thanks that lead back to the menu.
class SubmitQuestion : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string TITLE;
    static const std::string INVITATION, THANKS, CREDIT_NOTE;
    static const std::string SUBMIT_LABEL, RETURN_LABEL;
    static constexpr uint32_t PILL_COLOR = controls::QuiboButton::HALVEX_BLUE;
    // From the top of the first text to the top of the second.
    static constexpr double TEXT_GAP = 500;

    struct State {
        // The next page shows the thanks. Set by the form after an upload; cleared whenever a page
        // of this screen is left.
        bool submitted = false;
    };
    static State& state();

    void init() override;
    void terminate() override;

    // Parts, for tests and tools.
    std::shared_ptr<controls::BlueHeader> header;
    platform::display::TextFieldPtr firstText, secondText;
    controls::QuiboButtonPtr pill;
    platform::display::ImagePtr picture;

    static void reset();

private:
    void submitQuestion();
    void goHome();
};

} // namespace scenes
