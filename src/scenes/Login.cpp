/*
 * Lays out the sign-in form and signs a player in by one of two routes: a typed name with the
 * credential saved on this device, or the social sign-in. Both routes build the current user with
 * User::create and meet in signedIn(), which opens the menu after a delay. A failure shows a
 * message and makes the button answer again. A finished transfer only fills in the name, so the
 * player still has to press Log In.
 */
#include "scenes/Login.h"
#include "scenes/ConnectionFailed.h"
#include "scenes/CurrentScreen.h"
#include "architecture/AudioMap.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Ad.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/Powerup.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/CustomError.h"
#include "components/LoginInfo.h"
#include "components/TransferDialog.h"
#include "components/VorlapLogo.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/System.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "scenes/SocialSignIn.h"
#include "scenes/store/Store.h"
#include "scenes/store/StorePrices.h"
#include "scenes/profile/Achievements.h"
#include "tools/Encrypt.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Login, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::ScreenTable;
using architecture::game::User;
using controls::QuiboButton;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using dravik::utilities::Save;
using platform::core::Value;

const std::string Login::CONNECTION_FAILED = CONNECTION_FAILED_TEXT;
const std::string Login::TRANSFER_DONE = "Transfer Successful!\nYou may now log-in with this device.";
const std::string Login::SAVED_SIGN_IN_UNREADABLE =
    "The sign-in saved on this device could not be read. Use Transfer Profile to bring your profile back.";

namespace {
constexpr double FORM_BELOW_LOGO = 250, CONTROL_GAP = 40, TEXT_HEIGHT = 70, ICON_INSET = 100;

// A name that the screen table does not hold opens nothing.
void openScreen(const std::string& name) {
    if (const auto* screen = ScreenTable::find(name)) SceneController::transition(*screen);
}
} // namespace

// Places the controls from top to bottom, with `y` carrying the next free position, so moving one
// block shifts all that follow it.
void Login::init() {
    using architecture::game::PlayerLevelThreshold;
    // The list outlives this screen, so a later visit does not load it again.
    if (PlayerLevelThreshold::state().list.empty()) PlayerLevelThreshold::load();
    using dravik::media::Audio;
    if (!Audio::isPlaying(architecture::AudioMap::LOADING)) {
        // Read before LOADING_MUSIC() picks a song, because that pick becomes the last song and
        // the fade would then start from the wrong one.
        const std::string from = architecture::AudioMap::state().lastSong.value_or("");
        Audio::crossFade(from, architecture::AudioMap::LOADING_MUSIC(), 0.5, -1);
    }
    store::StorePrices::load();

    spinner_ = getComponent<dravik::components::SpinnerRing>();
    message_ = getComponent<components::CustomError>();
    transferDialog_ = getComponent<components::TransferDialog>();
    loginInfo = getComponent<components::LoginInfo>();
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    double y = 300;
    if (auto logo = getComponent<components::VorlapLogo>()) y = logo->y();
    if (loginInfo) {
        // With no logo, `y` is still 300 and the form starts at 550.
        loginInfo->setY(y + FORM_BELOW_LOGO);
        // The name is filled in only when the last sign-in was by name; a social sign-in sets the
        // flag to true.
        if (Save::data("fromFacebook") == Value(false)) loginInfo->email->setText(Save::data("username").asText());
        loginInfo->email->addKeyboardListener(CurrentScreen::alive(*this).bind([this] { onLoginChange(); }));
        auto last = loginInfo->objects.back();
        // Leaves three quarters of the last field's height free below it. With the form at 550 and
        // a last field at 100 that is 80 high, `y` becomes 550 + 100 + 140 = 790, 60 below the
        // field's bottom edge. `objects` must not be empty here.
        y = loginInfo->y() + last->y() + last->height() * 1.75;
    }
    loginButton = QuiboButton::pill(self, y, "Log In", QuiboButton::HALVEX_BLUE, CurrentScreen::bind(*this, [this] {
        login_click();
    }), false, true);
    y += loginButton->height() + CONTROL_GAP;
    facebookButton = QuiboButton::pill(self, y, "   Log In with Facebook", QuiboButton::DARK_BLUE, CurrentScreen::bind(*this, [this] {
        facebook_click();
    }), false, true);
    auto icon = dravik::tools::Make::image(facebookButton, "facebook_icon");
    icon->setPosition(ICON_INSET, (facebookButton->bg->height() - icon->height()) / 2);
    y += facebookButton->height() / 2 + CONTROL_GAP;
    registerText = tools::QuiboText::create(self, {{"style", "gray_small"}, {"text", "Register"}, {"x", 0}, {"y", y},
                                                   {"w", 1080}, {"h", TEXT_HEIGHT}});
    y += TEXT_HEIGHT + CONTROL_GAP / 2;
    transferText = tools::QuiboText::create(self, {{"style", "gray_small"}, {"text", "Transfer Profile"}, {"x", 0},
                                                   {"y", y}, {"w", 1080}, {"h", TEXT_HEIGHT}});
    // Sets the button's first state for an empty or filled-in name. It has to follow the creation
    // of loginButton, without which the call does nothing.
    onLoginChange();
    if (dravik::device::System::isDesktop()) {
        // On desktop the social button keeps its place in the layout but is dimmed and takes no
        // taps.
        facebookButton->setAlpha(DESKTOP_SOCIAL_ALPHA);
        facebookButton->setTouchable(false);
    }
    architecture::game::Ad::preloadBanner();
}

void Login::ready() {
    // The menu can be kept alive behind other screens, and it takes its user for the profile photo
    // in init(). Disposing it here makes the next sign-in build a menu for the new user.
    if (const auto* menu = ScreenTable::find("Menu")) SceneController::disposeScene(*menu);
    Quick::click(registerText, CurrentScreen::bind(*this, [this] { register_click(); }));
    Quick::click(transferText, CurrentScreen::bind(*this, [this] { transfer_click(); }), false);
}

// Matches the Log In button to the length of the name. With a minimum of 5, "anna" leaves it
// dimmed and untouchable while "annab" enables it; spaces count as characters too.
void Login::onLoginChange() {
    // The keyboard listener is attached before the button is created.
    if (!loginButton) return;
    // Counted in characters, not bytes.
    const bool enabled = loginInfo && controls::QuiboInput::matches(loginInfo->email->text(),
                                                                  "^[\\s\\S]{" + std::to_string(MIN_NAME) + ",}$");
    loginButton->setAlpha(enabled ? 1 : DISABLED_ALPHA);
    loginButton->setTouchable(enabled);
}

// Gives the spinner the controls to hide while a request runs. Without a spinner they stay as they
// are.
void Login::busy() {
    if (!spinner_) return;
    std::vector<platform::display::DisplayObjectPtr> hide{registerText, transferText, facebookButton, loginButton};
    if (loginInfo) hide.insert(hide.begin(), loginInfo);
    spinner_->show(hide);
}

void Login::showMessage(const std::string& text) {
    // The screen's own box comes first, then the one currently shared; with neither, the text is
    // dropped.
    auto box = message_ ? message_ : components::CustomError::state().current;
    if (box) box->show(text);
}

// Signs in with the name alone: the player types no password, since the credential comes from the
// local store.
void Login::login_click() {
    const std::string name = loginInfo ? loginInfo->email->text() : "";
    // Sending no credential would only earn the service's "wrong name or password".
    if (Save::unreadable("password" + name)) return onLoginFail(SAVED_SIGN_IN_UNREADABLE);
    busy();
    // The key is "password" followed by the name, so each name used on this device has its own
    // credential.
    const Value password = tools::Encrypt::password(Save::data("password" + name));
    architecture::Database::login(
        Value(name), password,
        CurrentScreen::bind(*this, [this](platform::xml::XMLNodePtr reply) { onLoginSuccess(std::move(reply)); }),
        CurrentScreen::bind(*this, [this] { onLoginFail(CONNECTION_FAILED); }));
}

// Runs for any answer from the service, including a refusal. The checks go from no reply, to a
// reported error, to a missing player, and only then is anything saved.
void Login::onLoginSuccess(platform::xml::XMLNodePtr reply) {
    if (!reply) return onLoginFail(CONNECTION_FAILED);
    if (auto error = architecture::XMLHelper::getError(reply)) return onLoginFail(*error);
    // A reply that names no player (no user row with an id) signs nobody in.
    if (!User::describesUser(reply) || architecture::game::RowValue::toInt(User::getAttribute(reply, "ID")) <= 0)
        return onLoginFail(CONNECTION_FAILED);
    Save::data("fromFacebook", false);
    const std::string name = loginInfo ? loginInfo->email->text() : "";
    // The name is taken from the field now but stored only once the user has been built.
    User::create(reply, CurrentScreen::bind(*this, [this, name] {
        Save::data("username", name);
        signedIn(false);
    }), true);
}

void Login::onLoginFail(const std::string& message) {
    showMessage(message);
    if (spinner_) spinner_->hide();
    loginButton->listen();
    // Comes last so that the button's alpha and touchability follow the name again, whatever
    // hide() and listen() left behind.
    onLoginChange();
}

// Common end of both sign-in routes. Without a current user it stops at once and no menu opens.
void Login::signedIn(bool social) {
    auto user = User::state().current;
    if (!user) return;
    user->loadAchievements([](const Achievements::List& list) { Achievements::onData(list); });
    architecture::game::Achievement::setID(user->id);
    if (social) Save::flush();
    // The delayed call is tied to this screen as its owner, because the callback belongs to this
    // visit.
    platform::animation::Juggler::main().delayCall([this] {
        openScreen("Menu");
    }, MENU_DELAY, CurrentScreen::owner(*this));
    // Requested ahead of the menu, which asks for the current event once its mode selector has
    // landed.
    architecture::game::ZVEvent::load();
}

// Each outcome that keeps the player here calls listen() on the button. onError also hides the
// spinner that onSending started and refreshes Log In; onFail and onCancel leave both alone.
void Login::facebook_click() {
    SocialSignIn::Handlers h;
    h.onSending = CurrentScreen::bind(*this, [this] { busy(); });
    h.onUser = CurrentScreen::bind(*this, [this](platform::xml::XMLNodePtr reply, const std::string&, const std::string&) {
        // Keeps init() from filling in a user name on the next visit.
        Save::data("fromFacebook", true);
        User::create(reply, CurrentScreen::bind(*this, [this] { signedIn(true); }), true);
    });
    h.onError = CurrentScreen::bind(*this, [this](const std::string& message) {
        showMessage(message);
        if (spinner_) spinner_->hide();
        facebookButton->listen();
        onLoginChange();
    });
    h.onFail = CurrentScreen::bind(*this, [this](const std::string& message) {
        showMessage(message);
        facebookButton->listen();
    });
    h.onCancel = CurrentScreen::bind(*this, [this] { facebookButton->listen(); });
    SocialSignIn::begin(std::move(h));
}

void Login::transfer_click() {
    dravik::media::Audio::play("analogue_click");
    if (!transferDialog_) return;
    // The dialog closes by Submit or by a tap beside it; either way the transfer is attempted.
    transferDialog_->show(CurrentScreen::bind(*this, [this](bool) { attemptTransfer(); }));
}

// Copies the name out of the dialog first, so that the success callback uses the name that was
// submitted even if the dialog's field changes meanwhile.
void Login::attemptTransfer() {
    const std::string name = transferDialog_->username();
    architecture::game::ProfileTransfer::complete(name, transferDialog_->code(), CurrentScreen::bind(*this, [this, name] {
        if (loginInfo) loginInfo->email->setText(name);
        // Called directly so that Log In matches the name just put in the field.
        onLoginChange();
        showMessage(TRANSFER_DONE);
    }), CurrentScreen::bind(*this, [this] {
        // Nothing was saved: the old credential stands and the dialog may be opened again.
        showMessage(CONNECTION_FAILED);
    }));
}

void Login::register_click() {
    dravik::media::Audio::play("analogue_click");
    openScreen("Register");
}

} // namespace scenes
