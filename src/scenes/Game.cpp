/*
 * Runs the match screen from the first question to the move to the results. init gathers the
 * widgets, hooks the quiz's end to onGameOver and starts the first question after a delay during
 * which the stage takes no touches. onGameOver fades the widgets and uploads the score while a
 * time limit runs beside it. Success, failure and the time limit all lead to uploadEnded, which
 * acts on the first and ignores the rest. Room's shared state decides the mode, and Results'
 * shared state carries the upload's outcome onward.
 */
#include "scenes/Game.h"
#include "architecture/AudioMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/Categories.h"
#include "components/Powerups.h"
#include "components/Quiz.h"
#include "components/Timer.h"
#include "components/VersusProfiles.h"
#include "controls/ProfileBar.h"
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/Results.h"

namespace scenes {

ZV_CLASS_DEF(Game, "scenes", dravik::scene::GpuScene)

using architecture::game::Room;
using architecture::game::User;
using dravik::tools::Quick;
using platform::animation::Juggler;

namespace {

// A rematch counts as versus too.
bool versusMode() { return Room::state().mode == Room::MODE_VERSUS || Room::state().mode == Room::MODE_VERSUS_REMATCH; }

void setStageTouchable(bool on) {
    if (auto stage = dravik::base::Application::settings().engineStage) stage->setTouchable(on);
}

} // namespace

void Game::init() {
    // The ranking list of the results starts from no rows.
    controls::ProfileBar::refreshAll();
    // From here on a move to the menu builds a new one.
    if (const auto* menu = architecture::ScreenTable::find("Menu")) dravik::scene::SceneController::disposeScene(*menu);

    // Outside versus mode the player's own photo is shown, and it needs a current user. In versus
    // mode profile is not set here, so later code tests it.
    if (!versusMode() && User::state().current) {
        profile = controls::ProfilePhoto::create(std::static_pointer_cast<Game>(shared_from_this()), User::state().current, 0,
                                                 75, controls::ProfilePhoto::MEDIUM);
        if (profile) {
            // Centres the photo on the 1080-wide layout: a width of 280 gives x = 400.
            profile->setX((1080 - profile->width()) / 2);
            profile->setOptions(true, false, false, true, true);
            profile->setScore(0);
        }
    }

    quiz = getComponent<components::Quiz>();
    timer = getComponent<components::Timer>();
    categories = getComponent<components::Categories>();
    versusProfiles = getComponent<components::VersusProfiles>();
    powerups = getComponent<components::Powerups>();
    // Weak, because a strong handle in the callback would keep this screen alive for as long as
    // the quiz holds it.
    auto weak = CurrentScreen::handle(this);
    if (quiz) {
        quiz->setProfile(profile);
        quiz->onGameOver = [weak](int32_t score) {
            if (auto self = weak.lock()) self->onGameOver(score);
        };
    }

    // The seats' scores, answers and completion, for the versus header and the ranking.
    const auto& room = Room::state();
    // Wider than versusMode(): every mode except single and invite passes.
    if (room.current && room.mode != Room::MODE_SINGLE && room.mode != Room::MODE_INVITE) room.current->pingDB(true);

    setStageTouchable(false);
    // The owner is taken now, while the screen surely exists; when the call fires the screen may
    // be gone, so this is used only inside the bound function. Touches return after both delays,
    // since the second call is made from within the first.
    Quick::call(FIRST_QUESTION_DELAY, [owner = CurrentScreen::owner(*this), this] {
        // The stage is given back its touches whatever became of the match; the first question
        // comes only while this screen is current.
        Quick::call(TOUCH_DELAY, [] { setStageTouchable(true); });
        owner.bind([this] {
            if (quiz) quiz->nextQuestion();
        })();
    });
}

void Game::ready() {
    // With no earlier song, crossFade gets an empty name.
    const std::string from = architecture::AudioMap::state().lastSong.value_or("");
    dravik::media::Audio::crossFade(from, architecture::AudioMap::GAME_MUSIC(), 1, -1);
}

void Game::onGameOver(int32_t score) {
    if (auto spinner = getComponent<dravik::components::SpinnerRing>()) {
        spinner->show();
        // Starts invisible and fades in after 2 seconds, just as the widgets' own fade ends (1.5 +
        // 0.5).
        spinner->setAlpha(0);
        Juggler::main().tween(spinner, 0.5)->setDelay(2).animate("alpha", 1);
    }
    fadeOutWidgets();
    // Builds the callback for one outcome. Being bound to the screen, it does nothing once the
    // screen is no longer current.
    auto ended = [this](bool saved) { return CurrentScreen::bind(*this, [this, saved] { uploadEnded(saved); }); };
    // A chain that fails or never answers does not keep the player from the results, which then
    // say that the points were not saved.
    Juggler::main().delayCall(ended(false), UPLOAD_WAIT);
    // Without a room nothing can be uploaded, so the match ends at once as not saved. The time
    // limit set above still fires later, and uploadEnded ignores it.
    if (Room::state().current)
        Room::state().current->uploadScore(score, ended(true), ended(false));
    else
        ended(false)();
}

void Game::fadeOutWidgets() {
    std::vector<platform::display::DisplayObjectPtr> widgets;
    if (profile) widgets.push_back(profile);
    // The widgets have different types, so they are listed as base pointers; absent ones are left
    // out.
    for (platform::display::DisplayObjectPtr w : std::initializer_list<platform::display::DisplayObjectPtr>{
             versusProfiles, categories, timer, powerups, quiz})
        if (w) widgets.push_back(w);
    for (const auto& w : widgets)
        Juggler::main().tween(w, 0.5)->setDelay(1.5).animate("y", w->y() + 10).animate("alpha", 0);
}

void Game::uploadEnded(bool saved) {
    // The first outcome wins. If the time limit reports false and the upload succeeds afterwards,
    // the results still say the points were not saved.
    if (uploadEnded_) return;
    uploadEnded_ = true;
    // Set before the transition, so the results screen finds it in place.
    Results::state().uploadFailed = !saved;
    // The owner drops this call if the screen is replaced during the delay, which keeps the
    // captured this valid.
    Juggler::main().delayCall([this] {
        if (auto spinner = getComponent<dravik::components::SpinnerRing>()) spinner->hide();
        if (const auto* results = architecture::ScreenTable::find("Results"))
            transition(*results, 0, 1, true);
        else
            platform::core::Log::debugLine("Game: the results screen is not built yet");
    }, RESULTS_DELAY, CurrentScreen::owner(*this));
}

} // namespace scenes
