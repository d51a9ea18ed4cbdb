/*
 * Shows two sets of controls, the name with the settings list and the name field with its Update
 * button, and fades between them. init builds both, with the editing set hidden; ready lets a tap
 * on the photo or the name open it, and showEditControls does each swap while editing_ tells which
 * set is on. update sends the new name and closes the editor on success. Handing the profile over
 * runs beside this: ProfileTransfer supplies a code, the message box shows it, and closing that
 * box cancels the transfer.
 */
#include "scenes/profile/Settings.h"
#include "scenes/ConnectionFailed.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "components/ProfileSelector.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/text/ProfanityFilter.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/Menu.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Settings, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::ProfileTransfer;
using architecture::game::User;
using controls::QuiboButton;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;

const std::string Settings::CODE_PREFIX = "Your code is:\n";
const std::string Settings::CONNECTION_FAILED = CONNECTION_FAILED_TEXT;

namespace {
constexpr double NAME_HEIGHT = 100, NAME_GAP = 10, INPUT_INSET = 50;
} // namespace

std::vector<platform::display::DisplayObjectPtr> Settings::standardGroup() const { return {txtFullName, settingsScroller}; }
std::vector<platform::display::DisplayObjectPtr> Settings::editGroup() const { return {txtChangeName, btnUpdate}; }

void Settings::init() {
    auto me = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    header = controls::BlueHeader::create(me, "Settings");
    if (auto back = getComponent<components::BackButton>()) back->transitionTo = architecture::ScreenTable::find("Menu");

    auto user = User::state().current;
    const std::string name = user && user->displayName ? *user->displayName : "";
    photo = controls::ProfilePhoto::create(me, user, 0, Menu::PROFILE_Y(), controls::ProfilePhoto::LARGE, true);
    double nameY = Menu::PROFILE_Y() + controls::ProfilePhoto::AREA + NAME_GAP;
    if (photo && photo->parent()) {
        photo->setX((Screen::stageWidth() - photo->photoWidth()) / 2.0);
        nameY = photo->y() + photo->photoWidth() + NAME_GAP;
    } else {
        // An unattached photo is dropped, and nameY keeps the value that reserves the standard
        // photo area; editTop below tests the same pointer.
        photo.reset();
    }
    txtFullName = tools::QuiboText::create(me, {{"style", "gray_large"}, {"text", name}, {"x", Screen::left()},
                                                {"y", nameY}, {"w", Screen::width()}, {"h", NAME_HEIGHT}});

    transferProfile = QuiboButton::pill(me, 0, "Transfer Profile", PILL_COLOR, CurrentScreen::bind(*this, [this] {
        transfer();
    }));
    // The pill is made at y 0 first because its own height is needed here. The Update pill takes
    // the same pillY.
    const double pillY = Screen::bottom() - PILL_FROM_BOTTOM - transferProfile->height() / 2;
    transferProfile->setY(pillY);
    if (dravik::utilities::Save::data("fromFacebook") == platform::core::Value(true)) {
        // A social-network account has no device credential to hand over.
        transferProfile->setAlpha(SOCIAL_ALPHA);
        transferProfile->setTouchable(false);
    }

    createSettingSliders(nameY + NAME_HEIGHT + LIST_BELOW_NAME);

    const double editTop = photo ? photo->y() : Menu::PROFILE_Y();
    // One button spans the stage from the photo's top to the name's bottom: with a top of 200 and
    // a nameY of 500 it is 500 + 100 - 200 = 400 high.
    btnEdit = Make::emptyButton(me, 0, editTop, Screen::stageWidth(), nameY + NAME_HEIGHT - editTop);
    txtChangeName = controls::QuiboInput::create(me, nameY + NAME_HEIGHT / 2, "Display Name", name,
                                                 Screen::width() - INPUT_INSET);
    btnUpdate = QuiboButton::pill(me, pillY, "Update", PILL_COLOR, CurrentScreen::bind(*this, [this] { update(); }));
    for (const auto& o : editGroup()) o->setVisible(false);
}

void Settings::createSettingSliders(double top) {
    auto me = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const double bottom = Screen::stageHeight() - LIST_FROM_BOTTOM;
    // On a short stage the list's top may lie below its bottom limit; max then gives a height of 0
    // instead of a negative one.
    settingsScroller = Make::scrollContainer(me, Screen::left(), top, Screen::width(), std::max(0.0, bottom - top),
                                             "vertical", 0);
    settingsScroller->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    settingsScroller->setHorizontalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    settings = controls::Setting::loadAll(settingsScroller);
}

void Settings::ready() {
    Quick::click(btnEdit, CurrentScreen::bind(*this, [this] { showEditControls(true); }), false);
}

void Settings::showEditControls(bool enter) {
    // btnEdit belongs to neither group and stays in place, so a tap on it while editing asks for
    // the state already set and must not restart the fades.
    if (enter == editing_) return;
    editing_ = enter;
    auto self = std::static_pointer_cast<Settings>(shared_from_this());
    if (enter) {
        // While editing, the back button closes the editor instead of leaving the screen.
        components::BackButton::setOnClick(self, CurrentScreen::bind(*this, [this] { showEditControls(false); }));
    } else {
        components::BackButton::clearOnClick();
    }
    // Taps are off for the whole swap: the old set fades out in 0.25 s, the new one waits that
    // long and then fades in for another 0.25 s, which together make the 0.5 of SWAP_SECONDS. A
    // change to FADE_SECONDS needs a matching change there.
    setTouchable(false);
    auto& juggler = Juggler::main();
    for (const auto& o : enter ? standardGroup() : editGroup()) {
        // Running tweens are removed first, since an older fade could still change the alpha or
        // hide an object that is being shown.
        juggler.removeTweens(o.get());
        juggler.tween(o, FADE_SECONDS)->animate("alpha", 0).onComplete([o] { o->setVisible(false); });
    }
    for (const auto& o : enter ? editGroup() : standardGroup()) {
        juggler.removeTweens(o.get());
        o->setAlpha(0);
        o->setVisible(true);
        juggler.tween(o, FADE_SECONDS)->setDelay(FADE_SECONDS).animate("alpha", 1);
    }
    juggler.delayCall([this] { setTouchable(true); }, SWAP_SECONDS, CurrentScreen::alive(*this));
}

void Settings::update() {
    auto user = User::state().current;
    if (!user) return;
    setTouchable(false);
    // The cleansed name, not the typed one, is both sent and later shown. Taps stay off until one
    // of the two callbacks turns them on again.
    const std::string name = dravik::text::ProfanityFilter::cleanseText(txtChangeName->text());
    user->updateDisplayName(
        name,
        CurrentScreen::bind(*this, [this, name] {
            setTouchable(true);
            txtFullName->setText(name);
            showEditControls(false);
        }),
        CurrentScreen::bind(*this, [this](const std::string& reason) { updateRefused(reason); }));
}

void Settings::updateRefused(const std::string& reason) {
    // The editor stays open with the typed name, so the player can change it and try again.
    setTouchable(true);
    auto box = getComponent<components::CustomError>();
    // transfer passes an empty reason, which ends as the connection message.
    if (box) box->show(reason.empty() ? CONNECTION_FAILED : reason);
}

void Settings::transfer() {
    // This callback has work to do even when the screen is gone, so it checks the owner itself;
    // keep then holds the screen until transferStart returns.
    ProfileTransfer::start(&Settings::transferSuccess, [this, owner = CurrentScreen::owner(*this)](const std::string& code) {
        auto keep = owner.hold();
        if (!keep) {
            // Nobody is left to read the code: give it up at once rather than poll for it.
            if (auto t = ProfileTransfer::state().current) t->cancel();
            return;
        }
        transferStart(code);
    }, CurrentScreen::bind(*this, [this] { updateRefused(""); }));
}

void Settings::transferStart(const std::string& code) {
    auto box = getComponent<components::CustomError>();
    if (!box) return;
    box->show(CODE_PREFIX + code);
    // Closing the box gives the code up: the transfer is cancelled and its polling stops.
    box->onDestroy = [] {
        if (auto t = ProfileTransfer::state().current) t->cancel();
    };
}

// Static, so it needs no Settings object to run. Without a "Login" entry in the screen table it
// does nothing.
void Settings::transferSuccess() {
    if (const auto* login = architecture::ScreenTable::find("Login"))
        SceneController::transition(*login, dravik::scene::Transitions::FADE);
}

void Settings::selectIcon() {
    dravik::media::Audio::play("analogue_click");
    auto user = User::state().current;
    if (user && (!user->photo || user->photo->empty())) {
        if (auto picker = getComponent<components::ProfileSelector>()) picker->fadeIn();
    }
}

} // namespace scenes
