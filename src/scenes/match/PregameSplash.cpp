/*
 * Shows the splash between the choice of a match and the game, and carries the change of screen at
 * both ends. init() builds the backdrop and the play button and, after the entry time, completes
 * the change that led here; ready() then adds the photo, the logo and the contents for the room's
 * mode, or starts at once when details are hidden. The way out is either backClicked() or start()
 * with runStart(); both set leaving_ and clear onStart so that the other can no longer act, and
 * both end in exitAnimation(). WaitingRoomStart, Room and Results hold state shared with other
 * screens.
 */
#include "scenes/match/PregameSplash.h"
#include "architecture/AudioMap.h"
#include "architecture/Fonts.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "components/PlayerList.h"
#include "components/VersusProfiles.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/SplashBackdrop.h"
#include "scenes/match/Results.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/WaitingRoomStart.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::PregameSplash, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Room;
using architecture::game::User;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::display::DisplayObjectPtr;

namespace {

// Fades `o` out while it shrinks to half its size about its middle.
void fadeAndShrink(const DisplayObjectPtr& o, double seconds, double delay) {
    if (!o) return;
    // An object that already has a pivot, such as the centred photo or the logo, keeps it; others
    // get theirs in the middle so that they do not shrink towards a corner.
    if (o->pivotX() == 0 && o->pivotY() == 0) Quick::pivot(o, 0.5, 0.5, true);
    // Half of the present scale, not a fixed 0.5: an object at 0.8 ends at 0.4.
    const double half = o->scaleX() / 2;
    Juggler::main().tween(o, seconds)->setDelay(delay).animate("alpha", 0).animate("scale", half);
}

} // namespace

void PregameSplash::centreOnPicture(const controls::ProfilePhotoPtr& photo) {
    // About the picture's middle, not the middle of the picture with its texts.
    photo->setPivotX(photo->centerX());
    photo->setPivotY(photo->centerY());
    // Moves the object by the scaled pivot so that the picture stays where it was: at x 100 with
    // centre 80 and scale 1 the new x is 180, which draws the left edge at 100 again. This holds
    // for a photo whose pivot was 0 before, so call it once per photo.
    photo->setPosition(photo->x() + photo->centerX() * photo->scaleX(), photo->y() + photo->centerY() * photo->scaleY());
}

namespace {
void fadeOut(const DisplayObjectPtr& o, double delay = 0) {
    if (o) Juggler::main().tween(o, 0.5)->setDelay(delay).animate("alpha", 0);
}
} // namespace

double PregameSplash::playY() { return Screen::bottom() - 110; }

PregameSplash::PregameSplash() = default;
// Defaulted here, where SplashBackdrop is a complete type, as a unique_ptr needs in order to
// delete it.
PregameSplash::~PregameSplash() = default;

void PregameSplash::reset() {
    // Replaces the whole shared state with defaults, so no field from an earlier waiting room
    // survives.
    WaitingRoomStart::state() = {};
}

void PregameSplash::init() {
    // The opponent and the notify flag belong to the previous match. A flag left set would keep
    // the rank dialog of a later ranked group match from opening.
    components::VersusProfiles::state().oppUser.reset();
    Results::state().willNotify = false;
    if (User::state().current) User::state().current->storeXP();

    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    backdrop = std::make_unique<match::SplashBackdrop>(self);
    spinner = getComponent<dravik::components::SpinnerRing>();
    backButton = getComponent<components::BackButton>();
    playerList = getComponent<components::PlayerList>();

    auto event = architecture::game::ZVEvent::current();
    // The label is made only for a match with others inside an event, and not when the splash
    // hides its details. Later uses have to allow for null.
    if (event && Room::state().mode != Room::MODE_SINGLE && WaitingRoomStart::state().showDetails) {
        eventLabel = tools::QuiboText::create(self, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                                     {"x", Screen::left()},
                                                     {"y", Screen::bottom() - 115},
                                                     {"w", Screen::width()},
                                                     {"h", 100},
                                                     {"text", "Event: " + event->name()}});
        eventLabel->setAlpha(0);
    }
    buildPlay();
    // The host's start shows nothing but the splash itself.
    if (!WaitingRoomStart::state().showDetails && backButton) backButton->setVisible(false);

    backdrop->animateIn();
    if (eventLabel) Juggler::main().tween(eventLabel, 0.5)->setDelay(1.5).animate("alpha", 1);

    // The screen that opened the waiting room is hidden (or disposed) once the splash covers it.
    // (Only while the change of screen waits for it: another may have ended it meanwhile.)
    Quick::call(ENTRY_SECONDS, [] {
        if (SceneController::manualPending()) SceneController::transitionComplete();
    }, 0, CurrentScreen::owner(*this));
}

void PregameSplash::buildPlay() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // The tap looks at onStart when it happens, so the callback may be set after the button is
    // built, and clearing it turns the button off.
    play = controls::QuiboButton::pill(self, playY(), "Play", controls::QuiboButton::DEFAULT_COLOR, CurrentScreen::bind(*this, [this] {
        if (onStart) onStart();
    }));
    if (Room::state().mode == Room::MODE_SINGLE && WaitingRoomStart::state().showDetails) {
        play->setScale(0);
        play->setAlpha(0);
        Juggler::main()
            .tween(play, 0.5, Easing::backOut())
            ->setDelay(ENTRY_SECONDS)
            .animate("scale", 1)
            .animate("alpha", 1);
    } else {
        // The button is created in the other modes too, because ready() and start() use it without
        // a null check.
        play->setVisible(false);
        play->setAlpha(0);
    }
}

void PregameSplash::ready() {
    if (!WaitingRoomStart::state().showDetails) {
        if (spinner) spinner->hide();
        play->setVisible(false);
        // The flag is shared and outlives this splash, so it is set back for the next one. This
        // path returns before the photo, the logo and the back button are set up, and the exit
        // animation copes with those that stay null.
        WaitingRoomStart::state().showDetails = true;
        start();
        return;
    }
    const std::string from = architecture::AudioMap::state().lastSong.value_or("");
    dravik::media::Audio::crossFade(from, architecture::AudioMap::SEARCH_MUSIC(), 0.5, dravik::media::Audio::kEndless);
    showOwnPhoto();
    buildLogo();

    const Room::Mode mode = Room::state().mode;
    if (mode == Room::MODE_SINGLE) {
        singleMode();
    } else if (mode == Room::MODE_VERSUS || mode == Room::MODE_VERSUS_REMATCH) {
        versusMode();
    } else if (mode == Room::MODE_INVITE) {
        if (eventLabel) eventLabel->setVisible(false);
        // The invitee's own list of invited players is of no use any more.
        CreateGroup::clearSavedInvites();
        auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
        invitePlayers = tools::QuiboText::create(self, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                                        {"size", 60},
                                                        {"x", Screen::left()},
                                                        {"w", Screen::width()},
                                                        {"h", 100},
                                                        {"text", WAITING_FOR_HOST}});
        groupMode(true);
    } else {
        groupMode(false);
    }
    // Comes last, so the back button takes taps only after the contents of the mode are in place.
    armBack();
}

void PregameSplash::showOwnPhoto() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // Without a current user the photo stays null, which the exit animation skips.
    if (!User::state().current) return;
    profile = controls::ProfilePhoto::create(self, User::state().current, Screen::left() + 100, Screen::top() + 175);
    profile->setOptions(false, false, true, false, false);
    centreOnPicture(profile);
    profile->setAlpha(0);
    Juggler::main().tween(profile, 0.25)->animate("alpha", 1);
}

void PregameSplash::buildLogo() {
    const bool single = Room::state().mode == Room::MODE_SINGLE;
    logoContainer = std::make_shared<platform::display::Sprite>();
    addChild(logoContainer);
    auto circle = dravik::tools::Make::image(logoContainer, single ? "orangeSplashCircle" : "blueSplashCircle");
    const Room::Mode mode = Room::state().mode;
    const std::string text = single ? "SINGLE\nPLAYER"
                             : (mode == Room::MODE_VERSUS || mode == Room::MODE_VERSUS_REMATCH) ? "VERSUS"
                                                                                                  : "MULTI\nPLAYER";
    // The text box has the size of the circle and the font a fifth of its width: a circle 400 wide
    // gets size 80.
    const double side = circle->width();
    tools::QuiboText::create(logoContainer, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                             {"font", architecture::Fonts::ROBOTO},
                                             {"bold", true},
                                             {"italic", true},
                                             {"size", side * 0.2},
                                             {"w", side},
                                             {"h", side},
                                             {"text", text}});
    // The pivot in the middle of the circle makes the logo grow from its centre, which the next
    // line puts at x 540 and y 910.
    logoContainer->setPivotX(side / 2);
    logoContainer->setPivotY(circle->height() / 2);
    logoContainer->setPosition(1080 / 2.0, 1920 / 2.0 - 50);
    logoContainer->setScale(0);
    Juggler::main().tween(logoContainer, 0.5, Easing::backOut())->animate("scale", 1);
    // The logo works as a second play button, with the same check of onStart at the time of the
    // tap.
    Quick::click(
        logoContainer,
        CurrentScreen::bind(*this, [this] { if (onStart) onStart(); }),
        false);
}

void PregameSplash::armBack() {
    // Once the splash is leaving, the button must not be armed again, for instance by a ready()
    // that arrives late.
    if (!backButton || leaving_) return;
    Quick::click(backButton, CurrentScreen::bind(*this, [this] { backClicked(); }));
}

void PregameSplash::backClicked() {
    if (leaving_) return;
    const auto* menu = architecture::ScreenTable::find("Menu");
    if (!menu) return;
    dravik::media::Audio::play("analogue_click");
    // A manual change waits for transitionComplete(), so this splash can stay in view and animate
    // out over the new scene.
    SceneController::transition(*menu, dravik::scene::Transitions::MANUAL);
    auto now = SceneController::state().currentScene;
    // Whether the change was accepted shows in the current scene: if it is null or still this
    // splash, nothing has been given up yet and the player stays here.
    if (!now || now.get() == this) {
        // Refused: the button takes the next tap.
        armBack();
        return;
    }
    leaving_ = true;
    // From here on a tap on Play or the logo must not start a game in the room that is about to be
    // left.
    onStart = nullptr;
    // Puts the menu at the bottom of the display order, so it appears from behind the splash as
    // that fades.
    Quick::index(now, 0);
    if (Room::state().current) Room::state().current->leave();
    exitAnimation();
}

void PregameSplash::start() {
    // Several ways lead here, such as a closed message box or the path without details; the first
    // one wins and later calls do nothing.
    if (leaving_) return;
    leaving_ = true;
    onStart = nullptr;
    // The start is delayed, and a tap on Back in that time would otherwise compete with it.
    if (backButton) Quick::removeClick(backButton);
    play->setAlpha(0.5);
    // The timer is owned by the splash as the current screen, so a change of screen during the
    // delay cancels the start.
    Quick::call(START_DELAY, [this] { runStart(); }, 0, CurrentScreen::owner(*this));
}

void PregameSplash::runStart() {
    const auto* game = architecture::ScreenTable::find("Game");
    if (!game) return;
    // Follows the steps of backClicked(), except that the room is not left, because the game is
    // played in it.
    SceneController::transition(*game, dravik::scene::Transitions::MANUAL);
    auto now = SceneController::state().currentScene;
    if (!now || now.get() == this) return;
    Quick::index(now, 0);
    exitAnimation();
}

void PregameSplash::exitAnimation() {
    // The splash leaves while the next screen is already current: its steps need it alive only.
    const auto alive = CurrentScreen::alive(*this);
    // The fades begin 0.75 s after the call and the closing step follows 1.85 s later, so the
    // change completes after 2.6 s. The longest fade started here directly, that of the invited
    // players' text, takes 0.3 + 0.5 = 0.8 s and is over by then.
    Quick::call(0.75, [this, alive] {
        if (playerList) playerList->animateOut();
        // Which of these exist depends on the mode and on the path through ready(); fadeOut()
        // passes over the null ones.
        for (const DisplayObjectPtr& o : std::initializer_list<DisplayObjectPtr>{
                 categoryTitle, categoryName, eventLabel, backButton, spinner})
            fadeOut(o);
        fadeOut(invitePlayers, 0.3);
        fadeAndShrink(categoryIcon, 0.5, 0);
        fadeAndShrink(logoContainer, 0.5, 0.15);
        fadeAndShrink(opponentProfile, 0.5, 0.1);
        fadeAndShrink(profile, 0.4, 0.15);
        fadeAndShrink(play, 0.5, 0);
        backdrop->animateOut(1, 1.15);
        Quick::call(1.85, [] {
            // Only while the change of screen waits for it: another may have ended it meanwhile.
            if (!SceneController::manualPending()) return;
            SceneController::transitionComplete();
            // Read again after completion, since the scene may have changed during the animation.
            auto now = SceneController::state().currentScene;
            const bool inGame = now && now->className() == "Game";
            // The game goes on using the room's polling. On any other screen it would run on with
            // nobody to serve, so it is stopped.
            if (!inGame && Room::state().current) Room::state().current->stopPing();
        }, 0, alive);
    }, 0, alive);
}

void PregameSplash::offerToPlayAlone(const std::string& message) {
    // Set as soon as the offer is made, so the results of this match know that the player may
    // finish before the others.
    Results::state().willNotify = true;
    auto closed = CurrentScreen::bind(*this, [this] {
        // The player may have tapped Back while the box was open, and closing it must not start a
        // game then.
        if (leaving_) return;
        // Asks the room for the notification before start(), while the splash still has its room.
        if (Room::state().current) Room::state().current->notifyOnComplete(nullptr);
        start();
    });
    if (spinner) spinner->pause();
    auto box = getComponent<components::CustomError>();
    // With no box to show, the game starts straight away instead of leaving the player waiting.
    if (!box) return closed();
    box->show(message);
    // The end of the box is the signal to go on: the offer has no separate answer to refuse it,
    // and the way out is the back button.
    box->onDestroy = closed;
}

} // namespace scenes
