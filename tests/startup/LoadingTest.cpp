// The loading screen: the store, the first screen on a first and a later launch, the song and the
// moment the next screen opens.
#include "StartupFixture.h"
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/media/Audio.h"
#include "dravik/utilities/Save.h"
#include "entry/Main.h"
#include "platform/storage/Store.h"
#include "scenes/Loading.h"

using namespace startuptest;
using architecture::AppContext;
using architecture::ScreenTable;
using dravik::utilities::Save;
using platform::core::Runtime;
using platform::core::Value;

namespace {

class LoadingTest : public StartupFixture {
protected:
    // Starts the game and runs it until the loading screen is up.
    std::shared_ptr<scenes::Loading> boot() {
        app = std::make_unique<entry::Main>();
        EXPECT_TRUE(runUntil([] { return current() == "Loading"; }));
        return std::dynamic_pointer_cast<scenes::Loading>(dravik::scene::SceneController::state().currentScene);
    }
    // Ends this run and starts the next launch on the same store.
    void relaunch() {
        app.reset();
        platform::core::Reset::all();
        SetUp();
    }
    // The rest of the assets are in.
    static bool restLoaded() {
        return dravik::base::Assets::getTexture("ach_star_off") && dravik::base::Assets::getAudio("victory2");
    }
    std::unique_ptr<entry::Main> app;
};

} // namespace

TEST_F(LoadingTest, FirstLaunchRegistersThenEveryLaterOneSignsIn) {
    ScreenTable::bind("Register", Stand::staticClass());
    ScreenTable::bind("Login", Stand::staticClass());
    auto loading = boot();
    ASSERT_TRUE(loading);
    // Stored at once, before anyone registered.
    EXPECT_EQ(Save::data("gameLaunched"), Value(true));
    EXPECT_EQ(loading->nextScreen(), "Register");
    EXPECT_TRUE(Save::automaticFlush());
    loading.reset();
    relaunch();
    loading = boot();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->nextScreen(), "Login");
}

TEST_F(LoadingTest, TheNextScreenOpensAQuarterSecondAfterTheLoad) {
    auto loading = boot();
    ASSERT_TRUE(loading);
    // The next screen is looked up when it opens, after the load.
    ScreenTable::bind("Register", Stand::staticClass());
    auto spinner = loading->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->turning());
    ASSERT_TRUE(runUntil(restLoaded));
    const double loaded = Runtime::get().now();
    EXPECT_EQ(current(), "Loading");
    ASSERT_TRUE(runUntil([] { return current() == "Stand"; }, 2));
    const double waited = Runtime::get().now() - loaded;
    EXPECT_GE(waited, scenes::Loading::NEXT_SCREEN_DELAY - 1e-9);
    EXPECT_LT(waited, scenes::Loading::NEXT_SCREEN_DELAY + 3 * Runtime::kFrameSeconds);
    // The loading screen is gone, not kept.
    EXPECT_TRUE(dravik::scene::SceneController::keptScenes().empty());
    // The song keeps playing into the next screen.
    EXPECT_TRUE(dravik::media::Audio::isPlaying("loading"));
}

TEST_F(LoadingTest, TheSongFadesInATenthOfASecondAfterReady) {
    auto loading = boot();
    ASSERT_TRUE(loading);
    // Chosen when the timer was set.
    EXPECT_EQ(architecture::AudioMap::state().lastSong.value_or(""), "loading");
    EXPECT_FALSE(dravik::media::Audio::isPlaying("loading"));
    Runtime::get().advance(scenes::Loading::MUSIC_DELAY + 2 * Runtime::kFrameSeconds);
    EXPECT_TRUE(dravik::media::Audio::isPlaying("loading"));
}

TEST_F(LoadingTest, AScreenNotBuiltYetKeepsTheLoadingScreenWithADebugLine) {
    auto loading = boot();
    ASSERT_TRUE(loading);
    ScreenTable::reset();
    ASSERT_TRUE(runUntil(restLoaded));
    Runtime::get().advance(1);
    EXPECT_EQ(current(), "Loading");
    EXPECT_TRUE(platform::core::Log::capturedContains("Register"));
}

TEST_F(LoadingTest, TheLeaderboardEditionOpensTheLeaderboardsWithoutMusicOrLaunchFlag) {
    AppContext::state().isLeaderboard = true;
    auto loading = boot();
    ASSERT_TRUE(loading);
    ScreenTable::bind("Leaderboards", Stand::staticClass());
    EXPECT_EQ(loading->nextScreen(), "Leaderboards");
    EXPECT_TRUE(Save::data("gameLaunched").isAbsent());
    loading.reset();
    ASSERT_TRUE(runUntil([] { return current() == "Stand"; }));
    EXPECT_FALSE(architecture::AudioMap::state().lastSong);
    EXPECT_FALSE(dravik::media::Audio::isPlaying("loading"));
}

TEST_F(LoadingTest, TheSavedSettingsAreApplied) {
    // A player who turned the sound off on an earlier run.
    {
        auto store = platform::storage::Store::open("HalvexVorlap");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->write("SettingEnabledSound", false));
    }
    ASSERT_TRUE(boot());
    EXPECT_EQ(dravik::media::Audio::volume(), 0);
    EXPECT_EQ(Save::data("SettingEnabledNotifications"), Value(true));
}
