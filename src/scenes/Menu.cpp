/*
 * Runs the main menu: controls slide in when it becomes current and slide out before another
 * screen opens. init() builds them hidden and turns touch off; script() does the work of each
 * visit, because the same menu object can be kept and shown again. The mode selector's rise ends
 * in modeSelectorLanded(), which turns touch back on and decides on the tutorial or the event
 * message. The saved counters and flags carry the user's id in their keys, so players on one
 * device stay apart.
 */
#include "scenes/Menu.h"
#include "scenes/CurrentScreen.h"
#include "scenes/profile/Achievements.h"
#include "architecture/AudioMap.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Ad.h"
#include "architecture/game/Notification.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/CustomError.h"
#include "components/ModeSelector.h"
#include "components/Tutorial.h"
#include "controls/RankingIcon.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/store/StorePrices.h"
#include "tools/Helper.h"

ZV_CLASS_DEF(scenes::Menu, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::User;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using dravik::utilities::Save;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::core::Value;

const std::string Menu::EVENT_EXPLANATION = "Play Versus or Group ranked matches to climb the event leaderboard!";

namespace {
struct State {
    // The pending first notification check. A menu that becomes current again before it has
    // run replaces it, so there is only ever one chain of checks.
    Quick::CallHandle pendingCheck = 0;
};
State& state() {
    static State s;
    return s;
}

// Passes false as the last argument to keep the menu alive, so script() later runs again on the
// same object and its controls.
void openKeepingMenu(const std::string& name) {
    if (const auto* screen = architecture::ScreenTable::find(name)) SceneController::transition(*screen, 0, 1, false);
}
} // namespace

// Forgets the handle only; it does not cancel the scheduled call.
void Menu::reset() { state() = {}; }

// The cast drops the fraction towards zero before the addition: a top of -40.6 gives -40 + 275 =
// 235.
int32_t Menu::PROFILE_Y() { return int32_t(Screen::top()) + 275; }

platform::display::DisplayObjectPtr Menu::tutorialRankMedal() const { return profile ? profile->rankingIcon : nullptr; }
platform::display::DisplayObjectPtr Menu::tutorialScore() const { return profile ? profile->txtScore : nullptr; }

// Needs shopButton to exist, because the button's width is part of the sum; the right edge of the
// button ends up BUTTON_INSET from the screen's edge.
double Menu::shopX() const { return Screen::right() - BUTTON_INSET - shopButton->width(); }
double Menu::eventX() const { return Screen::left() + BUTTON_INSET; }

void Menu::init() {
    setTouchable(false);
    componentContainer->setTouchable(false);
    modeSelector = getComponent<components::ModeSelector>();
    if (modeSelector) modeSelector->setTouchable(false);
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // Both buttons are made at x 0 and moved afterwards, since shopX() can only be worked out from
    // a finished button.
    shopButton = dravik::tools::Make::button(self, 0, BUTTON_Y, architecture::ImageMap::BUTTON_STORE);
    eventButton = dravik::tools::Make::button(self, 0, BUTTON_Y, architecture::ImageMap::BUTTON_EVENT);
    shopButton->setX(shopX());
    eventButton->setX(eventX());
    profile = controls::ProfilePhoto::create(self, User::state().current, 0, PROFILE_Y(), controls::ProfilePhoto::LARGE, false,
                                             true);
    // Centres the photo on a width of 1080: a photo 300 wide goes to 390. One that was not
    // attached to the scene is dropped, so the other methods need only test for null.
    if (profile && profile->parent()) profile->setX((1080 - profile->photoWidth()) / 2.0);
    else profile.reset();
    // Hidden until bringControlsIn(). script() also reads this visibility to tell whether the
    // controls have been brought in before.
    for (const auto& o : std::vector<platform::display::DisplayObjectPtr>{modeSelector, shopButton, eventButton, profile})
        if (o) o->setVisible(false);
    using architecture::game::Ad;
    // A banner that is already current is shown again instead of loading another.
    if (Ad::state().current && Ad::state().current->isBanner) Ad::state().current->show();
    else Ad::loadBanner();
}

void Menu::script(platform::display::Event* event) {
    GpuScene::script(event);
    // Being on the menu means that no room is being played.
    architecture::game::Room::state().current = nullptr;
    // Reached without the sign-in screen (after registration, say), the menu loads what the rank
    // dialog and the store need.
    if (architecture::game::PlayerLevelThreshold::state().list.empty()) architecture::game::PlayerLevelThreshold::load();
    store::StorePrices::loadIfMissing();
    // Back on the menu, no private game is hosted any more.
    CreateGroup::state().isHost = false;
    using dravik::media::Audio;
    if (!Audio::isPlaying(architecture::AudioMap::MENU)) {
        // Taken before MENU_MUSIC() chooses the next song, so the fade starts from the one that
        // was playing.
        const std::string from = architecture::AudioMap::state().lastSong.value_or("");
        Audio::crossFade(from, architecture::AudioMap::MENU_MUSIC(), 0.5, Audio::kEndless);
    }
    scheduleNotificationChecks();
    armIcons();
    if (profile) {
        // A name changed in the settings while the menu was kept shows at once.
        if (profile->user) profile->setDisplayName(profile->user->displayName.value_or(""));
        profile->fadeText(true);
    }
    const auto* previous = SceneController::state().previousScene;
    // Coming back from the waiting room with everything still visible, the icons and the photo
    // stay where they are. If even one control is hidden, the full entrance runs.
    const bool keptFromWaitingRoom = previous && previous->name == "PregameSplash" && shopButton->visible() &&
                                     eventButton->visible() && (!modeSelector || modeSelector->visible());
    if (!keptFromWaitingRoom) bringControlsIn();
    // Runs on each visit, even when the other controls stay put, because its end is what makes the
    // menu touchable.
    raiseModeSelector();
    using architecture::game::Ad;
    if (Ad::state().current && Ad::state().current->sprite()) {
        // The banner takes no taps for the first second. The delayed call looks up the current ad
        // again, as it may have been replaced or removed by then.
        Ad::state().current->sprite()->setTouchable(false);
        Quick::call(1, [] {
            if (Ad::state().current && Ad::state().current->sprite()) Ad::state().current->sprite()->setTouchable(true);
        });
    }
    countFriends();
    checkAchievements();
}

void Menu::scheduleNotificationChecks() {
    if (state().pendingCheck) Quick::removeCall(state().pendingCheck);
    state().pendingCheck = Quick::call(NOTIFICATION_DELAY, [] {
        // Cleared before the check starts, so a later visit does not try to remove a call that has
        // already run.
        state().pendingCheck = 0;
        architecture::game::Notification::recurringCheck();
    });
}

void Menu::armIcons() {
    auto arm = [this](const platform::display::ButtonPtr& button, const char* screen) {
        // script() arms the same buttons on each visit; without this, handlers would pile up and
        // one tap would open the screen several times.
        Quick::removeClick(button);
        Quick::click(button, CurrentScreen::bind(*this, [this, screen = std::string(screen)] {
            dravik::media::Audio::play("analogue_click");
            // The screen opens from the animation's callback, not at the tap.
            animateOut([screen] { openKeepingMenu(screen); });
        }));
    };
    arm(shopButton, "Store");
    arm(eventButton, "Events");
}

void Menu::bringControlsIn() {
    auto& j = Juggler::main();
    const auto* previous = SceneController::state().previousScene;
    // After a visit to the store the photo stays in place. Otherwise it starts 35 above its
    // resting place and drops in while fading up, done after 0.4 + 0.85 = 1.25 s.
    if (profile && !(previous && previous->name == "Store")) {
        profile->setAlpha(0);
        profile->setY(PROFILE_Y() - 35);
        j.tween(profile, 0.85, Easing::backOut())->setDelay(0.4).animate("y", PROFILE_Y()).animate("alpha", 1);
    }
    // Both icons start just outside the screen's edges, the same places animateOut() sends them
    // to.
    shopButton->setX(Screen::right());
    eventButton->setX(Screen::left() - eventButton->width());
    j.tween(shopButton, 0.75, Easing::backOut())->setDelay(0.5).animate("x", shopX()).animate("alpha", 1);
    j.tween(eventButton, 0.75, Easing::backOut())->setDelay(0.5).animate("x", eventX()).animate("alpha", 1);
    // Made visible only after the starting positions are set, so no control shows at its resting
    // place first.
    for (const auto& o : std::vector<platform::display::DisplayObjectPtr>{modeSelector, shopButton, eventButton, profile})
        if (o) o->setVisible(true);
}

void Menu::raiseModeSelector() {
    // With nothing to animate, the final step runs at once; otherwise the menu would never become
    // touchable.
    if (!modeSelector) return modeSelectorLanded();
    modeSelector->setY(Screen::bottom() + 50);
    // Lands 0.6 + 0.85 = 1.45 s after the start. The callback holds a bare `this`, so the tween is
    // tied to the menu's lifetime.
    Juggler::main()
        .tween(modeSelector, 0.85, Easing::backOut(0.75))
        ->setDelay(0.6)
        .animate("y", components::ModeSelector::restingY())
        .animate("alpha", 1)
        .ownedBy(CurrentScreen::alive(*this))
        .onComplete([this] { modeSelectorLanded(); });
}

void Menu::modeSelectorLanded() {
    if (modeSelector) modeSelector->setTouchable(true);
    auto user = User::state().current;
    if (user) {
        Save::Batch batch; // the first visit's counters and the tutorial's flag in one commit
        const std::string id = std::to_string(user->id);
        // The counters are set up before anything else is decided, once for each user on this
        // device.
        if (Save::data("achievementDataInitialized" + id) != Value(true)) firstVisit(user->id);
        auto tutorial = getComponent<components::Tutorial>();
        // One message at a time: a visit that starts the tutorial leaves the event explanation for
        // a later one.
        if (Save::data("tutorialWatched" + id) != Value(true) && tutorial) {
            // The tutorial stores this callback itself, so a shared pointer in it would keep the
            // tutorial alive for good.
            std::weak_ptr<components::Tutorial> wt = tutorial;
            tutorial->onComplete = [wt] {
                auto t = wt.lock();
                if (!t) return;
                Juggler::main()
                    .tween(t, 0.35, platform::core::Owner::of(t))
                    ->animate("alpha", 0)
                    .onComplete([t = t.get()] { t->removeFromParent(); });
            };
            tutorial->create();
            tutorial->setAlpha(0);
            Juggler::main().tween(tutorial, 1)->animate("alpha", 1);
            // Saved when the tutorial opens, not when it ends, so leaving halfway does not bring
            // it back.
            Save::data("tutorialWatched" + id, true);
        } else if (Save::data("eventExplained" + id) != Value(true) && architecture::game::ZVEvent::current()) {
            if (auto box = getComponent<components::CustomError>()) box->show(EVENT_EXPLANATION);
            Save::data("eventExplained" + id, true);
        }
    }
    // Outside the user check, so the menu becomes usable even with nobody signed in.
    setTouchable(true);
    componentContainer->setTouchable(true);
}

void Menu::firstVisit(int32_t id) {
    using architecture::game::Achievement;
    const std::string suffix = std::to_string(id);
    for (const auto* name : {&Achievement::ACHIEVEMENT_WIN_A_CHALLENGE, &Achievement::ACHIEVEMENT_MAKE_FRIENDS,
                             &Achievement::ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY, &Achievement::ACHIEVEMENT_QUESTIONS_IN_A_ROW,
                             &Achievement::ACHIEVEMENT_CREATE_GAME, &Achievement::ACHIEVEMENT_SUBMIT_A_QUESTION})
        Save::data(*name + suffix, 0);
    // The category and the id are joined without a separator: category 3 of user 42 is
    // "correctAnswersIn_342". This stays unambiguous while categories have one digit.
    for (int category = 1; category <= 6; ++category)
        Save::data("correctAnswersIn_" + std::to_string(category) + suffix, 0);
    Save::data("achievementDataInitialized" + suffix, true);
}

// Stores the number of friends as progress for the friends achievement. Rows that carry an error
// are not counted, so three rows with one error give 2. Without a reply the previous count stands.
void Menu::countFriends() {
    auto user = User::state().current;
    if (!user) return;
    // Built before the request, so the count goes to the user who asked even if another one is
    // current when the reply comes.
    const std::string key = architecture::game::Achievement::ACHIEVEMENT_MAKE_FRIENDS + std::to_string(user->id);
    user->getFriends([key](platform::xml::XMLNodePtr reply) {
        if (!reply) return;
        int count = 0;
        for (const auto& row : reply->children())
            if (!tools::Helper::xmlHasError(row)) ++count;
        Save::data(key, count);
    });
}

void Menu::checkAchievements() {
    auto user = User::state().current;
    if (!user) return;
    // A copy: a rank-up reloads the list.
    const auto achievements = user->achievements;
    for (const auto& a : achievements) {
        // Skips an achievement with no rank left to reach: with three thresholds, rank 2 is still
        // checked and rank 3 is not. A negative rank counts as 0.
        if (!a || a->thresholds.size() <= size_t(std::max(a->rank, 0))) continue;
        const std::string name = a->name.value_or("");
        // On a rank-up message the list is loaded again and the message shown; closing the box
        // starts another check, which can bring up the next rank-up.
        user->checkAchievementForRankUp(name, user->getProgressForAchievement(name), [](const std::string& message) {
            if (auto u = User::state().current)
                u->loadAchievements([](const Achievements::List& list) { Achievements::onData(list); });
            if (auto box = components::CustomError::state().current) box->show(message, "", [] { checkAchievements(); });
        });
    }
}

// Slides the icons off and leaves `callback` to the mode selector's own leaving animation. That
// call returns a function, which is started at once by the trailing parentheses. Without a
// selector the callback runs immediately, while the icons are still moving.
void Menu::animateOut(std::function<void()> callback) {
    auto& j = Juggler::main();
    j.tween(shopButton, 0.75, Easing::backIn())->animate("x", Screen::right());
    j.tween(eventButton, 0.75, Easing::backIn())->animate("x", Screen::left() - eventButton->width());
    if (profile) profile->fadeText();
    if (modeSelector) modeSelector->animateOut(std::move(callback))();
    else if (callback) callback();
}

} // namespace scenes
