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
#include "platform/core/Reset.h"
#include <exception>
#include <memory>

namespace architecture {

using dravik::base::Application;
using dravik::device::System;

bool AppContext::isLeaderboard = false;

namespace {

// True from the close that sent ExitApplication until the application quits.
bool leaving = false;

const bool registered = platform::core::Reset::add([] { AppContext::reset(); });

bool gameIsCurrent() {
    const auto& scene = dravik::scene::SceneController::currentScene;
    return scene && scene->className() == "Game";
}

// Leaves the room and uploads the match in one request, then quits: on the reply, on the
// transport's failure, or after a bounded wait, whichever comes first, and only once.
void leaveMatchThenQuit(const game::RoomPtr& room) {
    leaving = true;
    auto done = std::make_shared<bool>(false);
    auto quit = [done] {
        if (*done) return;
        *done = true;
        game::Room::current.reset();
        Application::exit();
    };
    const int score = game::User::current ? game::User::current->score : 0;
    room->leaveAndUpload(score, [quit](auto) { quit(); }, quit);
    dravik::tools::Quick::call(AppContext::EXIT_REPLY_WAIT, quit);
}

} // namespace

void AppContext::onAppExit(platform::display::Event& event) {
    event.preventDefault();
    try {
        dravik::utilities::Save::flush();
        if (System::isDesktop()) {
            if (leaving) {
                // The upload of the match is on its way; it ends the application.
            } else if (game::Room::current && gameIsCurrent()) {
                platform::animation::Juggler::main().purge();
                dravik::tools::Quick::removeAllCalls();
                leaveMatchThenQuit(game::Room::current);
            } else {
                Application::exit();
            }
        }
        Application::stopEngine();
        if (System::isAndroid() && AudioMap::lastSong) dravik::media::Audio::pause(*AudioMap::lastSong);
    } catch (const std::exception& e) {
        platform::core::Log::debugLine(std::string("onAppExit: ") + e.what());
    }
}

void AppContext::onAppReturn(platform::display::Event&) {
    Application::startEngine();
    if (System::isAndroid() && AudioMap::lastSong && !dravik::media::Audio::isPlaying(*AudioMap::lastSong))
        dravik::media::Audio::play(*AudioMap::lastSong, -1);
}

void AppContext::onAppInvoke(platform::display::Event&) {}

bool AppContext::leavingMatch() { return leaving; }

void AppContext::reset() {
    isLeaderboard = false;
    leaving = false;
}

} // namespace architecture
