/*
 * Builds the sign-up form and takes a player from a typed name, or from a Facebook log-in, to the
 * menu. A tap on Register checks the name and shows the device warning, and the request leaves
 * only from the callback that runs when the warning closes. The reply then goes through
 * `onRegistered` to `User::create` and on to `openMenu`. The Facebook path gives
 * `SocialSignIn::begin` a set of handlers and joins the same ending in `onFacebookSuccess`.
 * Failures that carry a message for the player end in `backToIdle`, which leaves the form ready
 * for another try.
 */
#include "scenes/Register.h"
#include "scenes/ConnectionFailed.h"
#include "scenes/CurrentScreen.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "components/LoginInfo.h"
#include "components/VorlapLogo.h"
#include "controls/QuiboInput.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/System.h"
#include "dravik/scene/SceneController.h"
#include "dravik/text/ProfanityFilter.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "scenes/Login.h"
#include "scenes/SocialSignIn.h"
#include "scenes/profile/Achievements.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Register, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::ScreenTable;
using architecture::game::User;
using controls::QuiboButton;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using platform::core::Value;

const std::string Register::INVALID_NAME = "Your username appears to be invalid.";
const std::string Register::DEVICE_WARNING =
    "Warning! Accounts created without Facebook are tied to the device you are using.";
const std::string Register::SOCIAL_ADVICE = "Please sign up with Facebook if you want to play on different devices, "
                                            "a custom profile photo, or other social features.";
const std::string Register::SOCIAL_MISMATCH = "Could not sign up with Facebook. Please try again.";

namespace {
constexpr double FORM_BELOW_LOGO = 250, CONTROL_GAP = 40, ICON_INSET = 100, TEXT_INSET = 50, TEXT_HEIGHT = 160;

} // namespace

void Register::init() {
    spinner_ = getComponent<dravik::components::SpinnerRing>();
    message_ = getComponent<components::CustomError>();
    back_ = getComponent<components::BackButton>();
    loginInfo = getComponent<components::LoginInfo>();
    if (back_) back_->transitionTo = ScreenTable::find("Login");
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // `y` is a running cursor down the screen. Without a logo it starts at 300, which puts the
    // form at 300 + 250 = 550.
    double y = 300;
    if (auto logo = getComponent<components::VorlapLogo>()) y = logo->y();
    if (loginInfo) {
        loginInfo->setY(y + FORM_BELOW_LOGO);
        registerButton = loginInfo->addButton("Register", CurrentScreen::bind(*this, [this] { register_click(); }));
        loginInfo->email->addKeyboardListener(CurrentScreen::alive(*this).bind([this] { onRegisterChange(); }));
        // The button's `y` is relative to `loginInfo` and marks its middle, so the form's own `y`
        // and half the button's height are added to reach its bottom edge.
        y = loginInfo->y() + registerButton->y() + registerButton->height() / 2 + CONTROL_GAP;
    }
    // No text has changed yet, so the check is run once by hand to give the button its starting
    // state.
    onRegisterChange();
    facebookButton = QuiboButton::pill(self, y, "   Sign up with Facebook", QuiboButton::DARK_BLUE, CurrentScreen::bind(*this, [this] {
        facebook_click();
    }));
    // The height is known only once the pill exists. Moving it down by half of that puts its top
    // edge, not its middle, at `y`.
    facebookButton->setY(y + facebookButton->height() / 2);
    auto icon = dravik::tools::Make::image(facebookButton, "facebook_icon");
    // The icon is a child of the button, so both coordinates count from the button's corner; the
    // second centres it on the background.
    icon->setPosition(ICON_INSET, (facebookButton->bg->height() - icon->height()) / 2);
    if (dravik::device::System::isDesktop()) {
        facebookButton->setAlpha(DESKTOP_SOCIAL_ALPHA);
        facebookButton->setTouchable(false);
    }
    y = facebookButton->y() + facebookButton->height() / 2 + CONTROL_GAP;
    warningText = tools::QuiboText::create(self, {{"style", "gray_small"}, {"text", SOCIAL_ADVICE}, {"x", TEXT_INSET},
                                                  {"y", y}, {"w", 1080 - 2 * TEXT_INSET}, {"h", TEXT_HEIGHT}});
}

void Register::onRegisterChange() {
    // Without a `LoginInfo` component there is no button, yet `init` still calls this method.
    if (!registerButton) return;
    // Only the length is tested while typing: five or more characters of any kind, line breaks
    // included. "a@b" leaves the button disabled and "abcde" enables it, although `register_click`
    // then still holds the text against the EMAIL pattern.
    const bool enabled = loginInfo && controls::QuiboInput::matches(loginInfo->email->text(), "^[\\s\\S]{5,}$");
    registerButton->setAlpha(enabled ? 1 : DISABLED_ALPHA);
    registerButton->setTouchable(enabled);
}

void Register::showMessage(const std::string& text, std::function<void()> onClose) {
    // The screen's own message component comes first, then the one in the shared state. With
    // neither, the text is dropped and `onClose` never runs, so no registration follows a warning
    // that was not shown.
    auto box = message_ ? message_ : components::CustomError::state().current;
    if (!box) return;
    box->show(text);
    // Assigned on every call, even when `onClose` is empty. Otherwise a box used again for an
    // error message could still hold the warning's callback and send the registration a second
    // time when it closes.
    box->onDestroy = std::move(onClose);
}

void Register::register_click() {
    if (!loginInfo) return;
    if (!loginInfo->email->isValid(controls::QuiboInput::EMAIL)) return showMessage(INVALID_NAME);
    // Nothing is sent before the player has closed the warning.
    showMessage(DEVICE_WARNING, CurrentScreen::bind(*this, [this] { sendRegistration(); }));
}

void Register::sendRegistration() {
    std::vector<platform::display::DisplayObjectPtr> hide{loginInfo, facebookButton, warningText};
    if (back_) hide.push_back(back_);
    if (spinner_) spinner_->show(hide);
    // The cleansed text is what gets sent, and the same string is copied into the failure
    // callback, so the log line names what the service received and not what the field holds by
    // then.
    const std::string name = dravik::text::ProfanityFilter::cleanseText(loginInfo->email->text());
    // A named local, so that it lives until the end of the method and therefore through the
    // `registerUser` call; an unnamed temporary would be destroyed before that call.
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    architecture::Database::registerUser(
        Value(name),
        CurrentScreen::alive(*this).bind([this](platform::xml::XMLNodePtr reply) { onRegistered(std::move(reply)); }),
        CurrentScreen::alive(*this).bind([this, name] { onRegistrationLost(name); }));
}

// The service may have made the account while its reply, the only carrier of the device's
// credential, was lost: that name cannot be signed in to from here. Nothing is kept of it and
// nothing is sent again on the player's behalf; the form stays as it was, so the player may try
// again or choose another name.
void Register::onRegistrationLost(const std::string& name) {
    platform::core::Log::debugLine("Register got no reply for \"" + name + "\": the name may be taken without a credential.");
    backToIdle(CONNECTION_FAILED_TEXT);
}

void Register::onRegistered(platform::xml::XMLNodePtr reply) {
    // The order matters: a missing reply is ruled out before it is searched for an error, and a
    // user is built only from a reply that passed both tests.
    if (!reply) return backToIdle(CONNECTION_FAILED_TEXT);
    if (auto error = architecture::XMLHelper::getError(reply)) return backToIdle(*error);
    Save::data("fromFacebook", false);
    User::create(reply, CurrentScreen::bind(*this, [this] { openMenu(); }), true);
}

void Register::backToIdle(const std::string& text) {
    showMessage(text);
    if (spinner_) spinner_->hide();
}

void Register::openMenu() {
    auto user = User::state().current;
    // With no current user the screen stays where it is, since both the achievements and the
    // counters below need a player.
    if (!user) return;
    // The callback captures nothing of this screen, so the list can arrive after the transition
    // below has replaced it.
    user->loadAchievements([](const Achievements::List& list) { Achievements::onData(list); });
    architecture::game::Achievement::setID(user->id);
    if (const auto* menu = ScreenTable::find("Menu")) SceneController::transition(*menu);
}

void Register::facebook_click() {
    SocialSignIn::Handlers h;
    // `SocialSignIn` calls this after the profile has been read and before the request goes out.
    // The spinner therefore covers only the wait for the service, not the Facebook log-in itself.
    h.onSending = CurrentScreen::bind(*this, [this] {
        if (spinner_) spinner_->show({loginInfo, facebookButton, warningText});
    });
    h.onUser = CurrentScreen::bind(*this, [this](platform::xml::XMLNodePtr reply, const std::string& username, const std::string& repliedName) {
        // A row of another player signs nobody in: neither it nor its credential is kept.
        if (repliedName != username) return backToIdle(SOCIAL_MISMATCH);
        onFacebookSuccess(std::move(reply));
    });
    h.onError = CurrentScreen::bind(*this, [this](const std::string& message) { backToIdle(message); });
    // A failed or cancelled log-in comes before `onSending`, so the spinner is not up and the form
    // is unchanged. That is why these two handlers only log and do not call `backToIdle`.
    h.onFail = CurrentScreen::bind(*this, [this](const std::string& message) { onFacebookFail(message); });
    h.onCancel = CurrentScreen::bind(*this, [this] { onFaceBookCancel(); });
    SocialSignIn::begin(std::move(h));
}

void Register::onFacebookSuccess(platform::xml::XMLNodePtr reply) {
    Save::data("fromFacebook", true);
    User::create(reply, CurrentScreen::bind(*this, [this] {
        // `openMenu` makes the same test, but here it also keeps `Save::flush` from running when
        // no player was built.
        if (!User::state().current) return;
        Save::flush();
        openMenu();
    }), true);
}

void Register::onFacebookFail(const std::string&) { platform::core::Log::debugLine("Facebook failed."); }

void Register::onFaceBookCancel() { platform::core::Log::debugLine("Facebook canceled."); }

} // namespace scenes
