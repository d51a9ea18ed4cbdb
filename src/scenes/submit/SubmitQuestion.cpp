/*
 * Lays out one page in two forms, chosen by a flag that outlives the scene object. `init` reads
 * the flag once to pick the first text and the pill's label and action, and `terminate` clears it.
 * Whoever wants the thanks shown must therefore set the flag before the transition to this screen.
 */
#include "scenes/submit/SubmitQuestion.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "scenes/CurrentScreen.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::SubmitQuestion, "scenes", dravik::scene::GpuScene)

namespace scenes {

using dravik::device::Screen;
using dravik::scene::SceneController;

const std::string SubmitQuestion::TITLE = "Submit a Question";
const std::string SubmitQuestion::INVITATION = "Think of a good question that might stump others?";
const std::string SubmitQuestion::THANKS = "Thank you for your submission!";
const std::string SubmitQuestion::CREDIT_NOTE = "If your question is chosen, your name will show up here!";
const std::string SubmitQuestion::SUBMIT_LABEL = "Submit it Here";
const std::string SubmitQuestion::RETURN_LABEL = "Return to Game";

// The state is a function's static, not a member, so another screen can set it before this scene
// exists.
SubmitQuestion::State& SubmitQuestion::state() {
    static State s;
    return s;
}

namespace {
// The first text's top under the header, and the height each text is given (two lines).
constexpr double TEXT_BELOW_HEADER = 150, TEXT_HEIGHT = 150;

// A name the screen table does not know leaves the current screen in place.
void open(const std::string& name) {
    if (const auto* screen = architecture::ScreenTable::find(name)) SceneController::transition(*screen);
}
} // namespace

void SubmitQuestion::reset() { state() = {}; }

void SubmitQuestion::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    header = controls::BlueHeader::create(self, TITLE);
    const double width = 1080 * 0.75, x = (1080 - width) / 2;
    const double firstY = Screen::top() + controls::BlueHeader::HEIGHT + TEXT_BELOW_HEADER;
    const double secondY = firstY + TEXT_GAP;
    auto text = [&](double y, const std::string& words) {
        return tools::QuiboText::create(self, {{"style", tools::QuiboText::BLACK_SMALL}, {"text", words}, {"x", x},
                                               {"y", y}, {"w", width}, {"h", TEXT_HEIGHT}});
    };
    firstText = text(firstY, state().submitted ? THANKS : INVITATION);
    secondText = text(secondY, CREDIT_NOTE);

    // Halfway between the top of the first text and the foot of the second: with tops at 300 and
    // 800, the pill is at (300 + 800 + 150) / 2 = 625.
    const double pillY = (firstY + secondY + TEXT_HEIGHT) / 2;
    if (state().submitted) {
        pill = controls::QuiboButton::pill(self, pillY, RETURN_LABEL, PILL_COLOR, CurrentScreen::bind(*this, [this] {
            goHome();
        }));
    } else {
        pill = controls::QuiboButton::pill(self, pillY, SUBMIT_LABEL, PILL_COLOR, CurrentScreen::bind(*this, [this] {
            submitQuestion();
        }));
    }

    // The picture across the screen under the second text, down to the screen's foot at least.
    picture = dravik::tools::Make::image(self, architecture::ImageMap::SUBMIT_QUESTION);
    // The width is a divisor below, so a picture without one is left unscaled and unplaced.
    if (picture && picture->width() > 0) {
        const double scale = Screen::width() / picture->width();
        picture->setScale(scale);
        double y = secondY + TEXT_HEIGHT;
        const double bottom = Screen::top() + Screen::height();
        // A short picture is moved down to meet the foot: on a screen from 0 to 1920, one 800 high
        // due at 950 would end at 1750, so it goes to 1120. A taller one keeps its place and runs
        // past the foot.
        if (y + picture->height() < bottom) y = bottom - picture->height();
        picture->setPosition(Screen::left(), y);
    }
}

// Clearing the flag here makes the thanks appear for one visit; the next one shows the invitation
// again.
void SubmitQuestion::terminate() { state().submitted = false; }

void SubmitQuestion::submitQuestion() { open("SubmitQuestionFields"); }

void SubmitQuestion::goHome() { open("Menu"); }

} // namespace scenes
