/*
 * Builds a hidden message panel once in init, then reuses it for each message. A ModalPanel does
 * the dimming, sliding and tap handling, while this code keeps the text, the target and two
 * callbacks. Control runs from show to the slide in, then to a tap that calls hide, and after the
 * slide out to onDestroy. The View button goes through view, which puts the opening of the target
 * into onDestroy before it calls hide. The box built last is shared through state().
 */
#include "components/CustomError.h"
#include "architecture/AudioMap.h"
#include "architecture/ScreenTable.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/network/Browser.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/core/Log.h"
#include "platform/core/UrlOpener.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(components::CustomError, "components", dravik::components::Component)

namespace components {

using dravik::device::Screen;
using dravik::tools::Make;
using tools::QuiboText;

CustomError::State& CustomError::state() {
    static State s;
    return s;
}

void CustomError::reset() { state() = {}; }

void CustomError::init() {
    auto self = std::static_pointer_cast<CustomError>(shared_from_this());
    // A strong pointer: it keeps this box alive until another box is built or reset is called.
    state().current = self;
    setVisible(false);
    setPosition(Screen::left(), Screen::top());

    error = platform::display::Sprite::create();
    Make::shapeImage(error, 0, 0, WIDTH, HEIGHT, true, 0xFFFFFF, 0x049FD9, 9, 85);
    errorMessage = QuiboText::create(error, {{"style", QuiboText::BLACK_MEDIUM}, {"x", PADDING}, {"y", PADDING},
                                             {"w", WIDTH_PADDING}, {"h", HEIGHT_PADDING}});
    errorMessage->setWordWrap(true);
    // Its top is 15 + 770 - 50 = 735, so its lower edge, 785, meets that of the message area.
    tapToText = QuiboText::create(error, {{"style", QuiboText::BLACK_SMALL}, {"size", 35}, {"text", "Tap to Continue"},
                                          {"x", PADDING}, {"y", PADDING + HEIGHT_PADDING - TAP_TEXT_HEIGHT},
                                          {"w", WIDTH_PADDING}, {"h", TAP_TEXT_HEIGHT}});
    // The box owns the button and the button keeps this action, so a strong capture would be a
    // cycle that never frees either.
    std::weak_ptr<CustomError> weak = self;
    button = controls::QuiboButton::create(error, WIDTH / 2, HEIGHT - BUTTON_FROM_BOTTOM, "smallBluePillButton",
                                           "View", [weak] {
                                               if (auto box = weak.lock()) box->view();
                                           });
    button->setVisible(false);

    error->setX((Screen::width() - WIDTH) / 2);
    addChild(error);
    modal_ = ModalPanel::create(self, error);
    // The panel waits at the bottom edge, where slideIn starts from.
    error->setY(modal_->bottomY());
}

void CustomError::show(const std::string& text, const std::string& target, std::function<void()> onClose) {
    // The panel form is made in init; before that a message is dropped.
    if (!modal_) return;
    // A screen that text may not open leaves a plain message, closed by "Tap to Continue".
    transitionTo = architecture::ScreenTable::needsARoad(target) ? "" : target;
    dravik::media::Audio::play(architecture::AudioMap::NOTIFY_UP);
    // A box already up keeps its one backdrop: the screen does not get darker with each message.
    if (modal_->backdrops().empty()) modal_->addBackdrop();
    errorMessage->setText(text);
    auto self = std::static_pointer_cast<CustomError>(shared_from_this());
    if (auto parent = parentShared()) parent->addChild(self);
    setVisible(true);
    const bool hasTarget = !transitionTo.empty();
    tapToText->setVisible(!hasTarget);
    button->setVisible(hasTarget);
    // A callback left from a message still on show is replaced here without being run.
    onDestroy = std::move(onClose);
    onView = nullptr;
    std::weak_ptr<CustomError> weak = self;
    // Tap-to-close is armed when the slide ends, not when it starts.
    modal_->slideIn([weak] {
        auto box = weak.lock();
        if (!box) return;
        box->modal_->armTapToClose([weak] {
            if (auto b = weak.lock()) b->hide();
        });
    });
}

void CustomError::hide() {
    // A box that is not showing has nothing to close, so a stray call does not run its callback.
    if (!modal_ || !visible()) return;
    std::weak_ptr<CustomError> weak = std::static_pointer_cast<CustomError>(shared_from_this());
    // onDestroy is read when the close finishes, not now, so a callback set while the box slides
    // away still runs.
    modal_->onDestroy = [weak] {
        auto box = weak.lock();
        if (!box) return;
        // Moved out and cleared first, so a callback that shows a new message can set onDestroy
        // again without it being wiped.
        auto callback = std::move(box->onDestroy);
        box->onDestroy = nullptr;
        if (callback) callback();
    };
    // The text is emptied after the slide, so the message stays readable while the panel moves.
    modal_->hide([weak] {
        if (auto box = weak.lock()) box->errorMessage->setText("");
    });
}

void CustomError::view() {
    // The caller's close callback gives way to the opening of the target.
    const std::string target = transitionTo;
    auto after = std::move(onView);
    onView = nullptr;
    // The lambda holds copies and calls a static function, so it needs nothing from the box when
    // it runs.
    onDestroy = [target, after] {
        open(target);
        if (after) after();
    };
    hide();
}

// Links are tested first, so only other text is looked up as a screen name. An empty target, as in
// a plain message, returns at once.
void CustomError::open(const std::string& target) {
    if (target.empty()) return;
    if (platform::core::UrlOpener::isWebLink(target)) {
        dravik::network::Browser::load(target);
        return;
    }
    if (const auto* screen = architecture::ScreenTable::findFromText(target)) {
        dravik::scene::SceneController::transition(*screen);
        return;
    }
    platform::core::Log::debugLine("CustomError: no screen of the game is named '" + target + "'; nothing opened");
}

} // namespace components
