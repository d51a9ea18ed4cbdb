#include "scenes/Loading.h"
#include "scenes/CurrentScreen.h"
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "controls/Setting.h"
#include "dravik/base/Assets.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace scenes {

ZV_CLASS_DEF(Loading, "scenes", dravik::scene::GpuScene)

using architecture::AppContext;
using dravik::tools::Quick;
using dravik::utilities::Save;

namespace {
const std::string kStoreName = "HalvexVorlap";
const std::string kLaunchedKey = "gameLaunched";
} // namespace

void Loading::init() {
    Save::init(kStoreName, true);
    controls::Setting::loadAll();
    architecture::Skins::init();
    if (auto spinner = getComponent<dravik::components::SpinnerRing>()) spinner->show();
    if (AppContext::state().isLeaderboard) {
        next_ = "Leaderboards";
    } else if (Save::data(kLaunchedKey) != platform::core::Value(true)) {
        Save::data(kLaunchedKey, true);
        next_ = "Register";
    } else {
        next_ = "Login";
    }
}

void Loading::ready() {
    if (!AppContext::state().isLeaderboard) {
        // The song is chosen now, so it is the last song from here on.
        const std::string song = architecture::AudioMap::LOADING_MUSIC();
        Quick::call(MUSIC_DELAY, [song] { dravik::media::Audio::fadeIn(song, MUSIC_FADE, -1); });
    }
    using dravik::base::Assets;
    Assets::queue("res/parts");
    Assets::queue("res/audio/rest");
    Assets::queue("res/sheets/rest");
    // The rest is read in one go: sounds and images are only decoded when first used, so reading
    // them costs little, and each frame spent on a few of them would delay the next screen.
    if (auto store = Assets::store()) store->setFilesPerFrame(REST_FILES_PER_FRAME);
    Assets::load([owner = CurrentScreen::owner(*this), this] {
        Quick::call(NEXT_SCREEN_DELAY, [this] { openNext(); }, 0, owner);
    });
}

void Loading::openNext() {
    if (const auto* screen = architecture::ScreenTable::find(next_)) {
        transition(*screen, 0, 1, true);
        return;
    }
    platform::core::Log::debugLine("Loading: the screen " + next_ + " is not built yet");
}

} // namespace scenes
