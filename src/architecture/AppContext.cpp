/*
 * Turns a close into a cancelled event and, on a desktop, a quit under the game's own control.
 * Outside a match the quit comes at once; during one it waits for a single leave-and-upload
 * request or for a timer. The static state carries the leaving flag from one close to the next, so
 * a repeated close starts no second upload. A return to the application restarts the engine that
 * the close handler stopped.
 */
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/base/Application.h"
#include "dravik/device/System.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <exception>
#include <memory>

namespace architecture {

using dravik::base::Application;
using dravik::device::System;

AppContext::State& AppContext::state() {
    static State s;
    return s;
}

namespace {

// The screen is matched by class name, so renaming it would make a close during a match quit
// without the upload. With no current scene the answer is false.
bool gameIsCurrent() {
    const auto& scene = dravik::scene::SceneController::state().currentScene;
    return scene && scene->className() == "Game";
}

// Leaves the room and uploads the match in one request, then quits: on the reply, on the
// transport's failure, or after a bounded wait, whichever comes first, and only once.
void leaveMatchThenQuit(const game::RoomPtr& room) {
    AppContext::state().leaving = true;
    // Three copies of quit share this flag on the heap, since they outlive the function. If the
    // reply comes after 3 seconds, it quits, and the timer at 10 finds the flag set and does
    // nothing.
    auto done = std::make_shared<bool>(false);
    auto quit = [done] {
        if (*done) return;
        *done = true;
        game::Room::state().current.reset();
        Application::exit();
    };
    const int score = game::User::state().current ? game::User::state().current->score : 0;
    room->leaveAndUpload(score, [quit](auto) { quit(); }, quit);
    dravik::tools::Quick::call(AppContext::EXIT_REPLY_WAIT, quit);
}

} // namespace

void AppContext::onAppExit(platform::display::Event& event) {
    event.preventDefault();
    try {
        dravik::utilities::Save::flush();
        if (System::isDesktop()) {
            if (state().leaving) {
                // The upload of the match is on its way; it ends the application.
            } else if (game::Room::state().current && gameIsCurrent()) {
                // Clearing comes before leaveMatchThenQuit because that sets its own timer through
                // Quick::call; clearing afterwards could cancel it.
                platform::animation::Juggler::main().purge();
                dravik::tools::Quick::removeAllCalls();
                leaveMatchThenQuit(game::Room::state().current);
            } else {
                Application::exit();
            }
        }
        Application::stopEngine();
        if (System::isAndroid() && AudioMap::state().lastSong) dravik::media::Audio::pause(*AudioMap::state().lastSong);
    } catch (const std::exception& e) {
        platform::core::Log::debugLine(std::string("onAppExit: ") + e.what());
    }
}

void AppContext::onAppReturn(platform::display::Event&) {
    Application::startEngine();
    const auto& song = AudioMap::state().lastSong;
    if (System::isAndroid() && song && !dravik::media::Audio::isPlaying(*song)) dravik::media::Audio::play(*song, -1);
}

void AppContext::onAppInvoke(platform::display::Event&) {}

bool AppContext::leavingMatch() { return state().leaving; }

// The whole state is replaced, so the leaderboard switch goes back to false along with leaving.
void AppContext::reset() { state() = {}; }

} // namespace architecture
