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
#include "platform/core/Reset.h"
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
const bool registered = platform::core::Reset::add([] { PregameSplash::reset(); });

// Fades `o` out while it shrinks to half its size about its middle.
void fadeAndShrink(const DisplayObjectPtr& o, double seconds, double delay) {
    if (!o) return;
    if (o->pivotX() == 0 && o->pivotY() == 0) Quick::pivot(o, 0.5, 0.5, true);
    const double half = o->scaleX() / 2;
    Juggler::main().tween(o, seconds)->setDelay(delay).animate("alpha", 0).animate("scale", half);
}

} // namespace

void PregameSplash::centreOnPicture(const controls::ProfilePhotoPtr& photo) {
    // About the picture's middle, not the middle of the picture with its texts.
    photo->setPivotX(photo->centerX());
    photo->setPivotY(photo->centerY());
    photo->setPosition(photo->x() + photo->centerX() * photo->scaleX(), photo->y() + photo->centerY() * photo->scaleY());
}

namespace {
void fadeOut(const DisplayObjectPtr& o, double delay = 0) {
    if (o) Juggler::main().tween(o, 0.5)->setDelay(delay).animate("alpha", 0);
}
} // namespace

double PregameSplash::playY() { return Screen::bottom() - 110; }

PregameSplash::PregameSplash() = default;
PregameSplash::~PregameSplash() = default;

void PregameSplash::reset() {
    (void)registered;
    WaitingRoomStart::showDetails = true;
}

std::weak_ptr<PregameSplash> PregameSplash::weak() { return CurrentScreen::handle(this); }

void PregameSplash::init() {
    components::VersusProfiles::oppUser.reset();
    Results::willNotify = false;
    if (User::current) User::current->storeXP();

    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    backdrop = std::make_unique<match::SplashBackdrop>(self);
    spinner = getComponent<dravik::components::SpinnerRing>();
    backButton = getComponent<components::BackButton>();
    playerList = getComponent<components::PlayerList>();

    auto event = architecture::game::ZVEvent::current();
    if (event && Room::mode != Room::MODE_SINGLE && WaitingRoomStart::showDetails) {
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
    if (!WaitingRoomStart::showDetails && backButton) backButton->setVisible(false);

    backdrop->animateIn();
    if (eventLabel) Juggler::main().tween(eventLabel, 0.5)->setDelay(1.5).animate("alpha", 1);

    // The screen that opened the waiting room is hidden (or disposed) once the splash covers it.
    auto w = weak();
    Quick::call(ENTRY_SECONDS, [w] {
        auto s = w.lock();
        if (!s || SceneController::currentScene != s || !SceneController::manualPending()) return;
        SceneController::transitionComplete();
    });
}

void PregameSplash::buildPlay() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    auto w = weak();
    play = controls::QuiboButton::pill(self, playY(), "Play", controls::QuiboButton::DEFAULT_COLOR, [w] {
        auto s = CurrentScreen::of(w);
        if (s && s->onStart) s->onStart();
    });
    if (Room::mode == Room::MODE_SINGLE && WaitingRoomStart::showDetails) {
        play->setScale(0);
        play->setAlpha(0);
        Juggler::main()
            .tween(play, 0.5, Easing::backOut())
            ->setDelay(ENTRY_SECONDS)
            .animate("scale", 1)
            .animate("alpha", 1);
    } else {
        play->setVisible(false);
        play->setAlpha(0);
    }
}

void PregameSplash::ready() {
    if (!WaitingRoomStart::showDetails) {
        if (spinner) spinner->hide();
        play->setVisible(false);
        WaitingRoomStart::showDetails = true;
        start();
        return;
    }
    const std::string from = architecture::AudioMap::lastSong.value_or("");
    dravik::media::Audio::crossFade(from, architecture::AudioMap::SEARCH_MUSIC(), 0.5, dravik::media::Audio::kEndless);
    showOwnPhoto();
    buildLogo();

    const std::string& mode = Room::mode;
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
    armBack();
}

void PregameSplash::showOwnPhoto() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    if (!User::current) return;
    profile = controls::ProfilePhoto::create(self, User::current, Screen::left() + 100, Screen::top() + 175);
    profile->setOptions(false, false, true, false, false);
    centreOnPicture(profile);
    profile->setAlpha(0);
    Juggler::main().tween(profile, 0.25)->animate("alpha", 1);
}

void PregameSplash::buildLogo() {
    const bool single = Room::mode == Room::MODE_SINGLE;
    logoContainer = std::make_shared<platform::display::Sprite>();
    addChild(logoContainer);
    auto circle = dravik::tools::Make::image(logoContainer, single ? "orangeSplashCircle" : "blueSplashCircle");
    const std::string& mode = Room::mode;
    const std::string text = single ? "SINGLE\nPLAYER"
                             : (mode == Room::MODE_VERSUS || mode == Room::MODE_VERSUS_REMATCH) ? "VERSUS"
                                                                                                  : "MULTI\nPLAYER";
    const double side = circle->width();
    tools::QuiboText::create(logoContainer, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                             {"font", architecture::Fonts::ROBOTO},
                                             {"bold", true},
                                             {"italic", true},
                                             {"size", side * 0.2},
                                             {"w", side},
                                             {"h", side},
                                             {"text", text}});
    logoContainer->setPivotX(side / 2);
    logoContainer->setPivotY(circle->height() / 2);
    logoContainer->setPosition(1080 / 2.0, 1920 / 2.0 - 50);
    logoContainer->setScale(0);
    Juggler::main().tween(logoContainer, 0.5, Easing::backOut())->animate("scale", 1);
    auto w = weak();
    Quick::click(
        logoContainer,
        [w] {
            auto s = CurrentScreen::of(w);
            if (s && s->onStart) s->onStart();
        },
        false);
}

void PregameSplash::armBack() {
    if (!backButton || leaving_) return;
    auto w = weak();
    Quick::click(backButton, [w] {
        if (auto s = CurrentScreen::of(w)) s->backClicked();
    });
}

void PregameSplash::backClicked() {
    if (leaving_) return;
    const auto* menu = architecture::ScreenTable::find("Menu");
    if (!menu) return;
    dravik::media::Audio::play("analogue_click");
    SceneController::transition(*menu, dravik::scene::Transitions::MANUAL);
    auto now = SceneController::currentScene;
    if (!now || now.get() == this) {
        // Refused: the button takes the next tap.
        armBack();
        return;
    }
    leaving_ = true;
    onStart = nullptr;
    Quick::index(now, 0);
    if (Room::current) Room::current->leave();
    exitAnimation();
}

void PregameSplash::start() {
    if (leaving_) return;
    leaving_ = true;
    onStart = nullptr;
    if (backButton) Quick::removeClick(backButton);
    play->setAlpha(0.5);
    auto w = weak();
    Quick::call(START_DELAY, [w] {
        if (auto s = CurrentScreen::of(w)) s->runStart();
    });
}

void PregameSplash::runStart() {
    const auto* game = architecture::ScreenTable::find("Game");
    if (!game) return;
    SceneController::transition(*game, dravik::scene::Transitions::MANUAL);
    auto now = SceneController::currentScene;
    if (!now || now.get() == this) return;
    Quick::index(now, 0);
    exitAnimation();
}

void PregameSplash::exitAnimation() {
    auto w = weak();
    Quick::call(0.75, [w] {
        auto s = w.lock();
        if (!s) return;
        if (s->playerList) s->playerList->animateOut();
        for (const DisplayObjectPtr& o : std::initializer_list<DisplayObjectPtr>{
                 s->categoryTitle, s->categoryName, s->eventLabel, s->backButton, s->spinner})
            fadeOut(o);
        fadeOut(s->invitePlayers, 0.3);
        fadeAndShrink(s->categoryIcon, 0.5, 0);
        fadeAndShrink(s->logoContainer, 0.5, 0.15);
        fadeAndShrink(s->opponentProfile, 0.5, 0.1);
        fadeAndShrink(s->profile, 0.4, 0.15);
        fadeAndShrink(s->play, 0.5, 0);
        s->backdrop->animateOut(1, 1.15);
        Quick::call(1.85, [w] {
            auto s = w.lock();
            if (!s || !SceneController::manualPending()) return;
            SceneController::transitionComplete();
            auto now = SceneController::currentScene;
            const bool inGame = now && now->className() == "Game";
            if (!inGame && Room::current) Room::current->stopPing();
        });
    });
}

void PregameSplash::offerToPlayAlone(const std::string& message) {
    Results::willNotify = true;
    auto w = weak();
    auto closed = [w] {
        auto s = CurrentScreen::of(w);
        if (!s || s->leaving_) return;
        if (Room::current) Room::current->notifyOnComplete(nullptr);
        s->start();
    };
    if (spinner) spinner->pause();
    auto box = getComponent<components::CustomError>();
    if (!box) return closed();
    box->show(message);
    box->onDestroy = closed;
}

} // namespace scenes
