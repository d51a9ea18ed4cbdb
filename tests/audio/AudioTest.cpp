/*
 * Plays, pauses, fades and kills sounds by id while the tests move the clock themselves with
 * Runtime::advance. The fixture writes WAV files to a temporary folder, queues their folders and
 * loads them through Assets, after which Audio knows them by file name without the ending. Audio
 * keeps its state per id and SoundMixer counts the channels that still sound; the two can
 * disagree, so tests look at both. A test that needs an earlier channel has to take it with
 * getChannel before the next play of the same id.
 */
#include "assets/Fixtures.h"
#include "dravik/base/Assets.h"
#include "dravik/media/Audio.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using dravik::base::Assets;
using dravik::media::Audio;
using platform::audio::SoundMixer;
using platform::core::Runtime;

namespace {

// Sounds of the game's kind, loaded through the asset registry: a short effect and two songs.
struct AudioTest : ::testing::Test {
    // Audio, Assets and the mixer are reached through static calls, so what they hold would
    // outlive the fixture object. The reset therefore runs both before and after a test.
    void SetUp() override {
        platform::core::Reset::all();
        auto audio = dir.path() / "res" / "audio" / "loading";
        fixtures::writeFile(audio / "points.wav", fixtures::wavBytes(500));
        fixtures::writeFile(audio / "songA.wav", fixtures::wavBytes(4000));
        fixtures::writeFile(audio / "songB.wav", fixtures::wavBytes(4000));
        // The second argument is the sample rate. At 8000 samples a second, forty seconds of sound
        // stay a small file.
        fixtures::writeFile(dir.path() / "res" / "audio" / "rest" / "long.wav", fixtures::wavBytes(40000, 8000));
        Assets::state().applicationDirectory = dir.str();
        Assets::queue("res/audio/loading");
        Assets::queue("res/audio/rest");
        bool done = false;
        Assets::load([&] { done = true; });
        // The load reports through its callback, and the clock is moved once before the result is
        // looked at. Without `done` the tests would run on missing sounds.
        Runtime::get().advance(0.1);
        ASSERT_TRUE(done);
        ASSERT_TRUE(Assets::getAudio("long"));
        // The decoded length may be a few milliseconds off the 40000 asked for, so the tests
        // compute their waits from this measured value.
        longLength = Assets::getAudio("long")->length();
        ASSERT_NEAR(longLength, 40000, 5);
    }
    void TearDown() override { platform::core::Reset::all(); }

    testsupport::TempDir dir;
    double longLength = 0;
};

} // namespace

TEST_F(AudioTest, TwoPlaysOfOneSoundAndAKillStopsOnlyTheSecond) {
    ASSERT_TRUE(Audio::play("points"));
    auto first = Audio::getChannel("points");
    // The sound lasts 500 ms. The second play starts at 0.1 s, so at the kill the first still has
    // 0.4 s to go, and the later advance of one second takes it past its end.
    Runtime::get().advance(0.1);
    ASSERT_TRUE(Audio::play("points"));
    // getChannel now answers with the newer channel. The older one can be reached only through
    // `first`, which is also why the kill by id passes it by.
    auto second = Audio::getChannel("points");
    ASSERT_NE(first, second);
    EXPECT_EQ(SoundMixer::get().activeCount(), 2u) << "both sound";
    Audio::kill("points");
    EXPECT_FALSE(Audio::isPlaying("points")) << "false at once";
    EXPECT_FALSE(second->playing());
    EXPECT_TRUE(first->playing()) << "the first goes on";
    Runtime::get().advance(1);
    EXPECT_FALSE(first->playing());
    EXPECT_FALSE(Audio::isPlaying("points"));
}

TEST_F(AudioTest, WithoutAKillTheFirstEndClearsIsPlayingWhileTheSecondSounds) {
    Audio::play("points");
    // The first play runs from 0 to 0.5 s, the second from 0.2 to 0.7 s. At 0.55 s the end of the
    // first has cleared the flag of their shared id, though the second sounds for another 0.15 s.
    Runtime::get().advance(0.2);
    Audio::play("points");
    auto second = Audio::getChannel("points");
    EXPECT_TRUE(Audio::isPlaying("points"));
    Runtime::get().advance(0.35); // the first ends at 0.5 s
    EXPECT_FALSE(Audio::isPlaying("points"));
    EXPECT_TRUE(second->playing());
    Runtime::get().advance(0.5);
    EXPECT_FALSE(second->playing());
}

// Pausing frees the channel and stores its position under the id, and a later play starts a new
// channel from there. The stored point stays until reset.
TEST_F(AudioTest, PausedSongResumesFromItsPositionOnEveryLaterPlay) {
    Audio::play("long", -1);
    EXPECT_EQ(Audio::getChannel("long")->repeats(), Audio::kEndless);
    Runtime::get().advance(30);
    Audio::pause("long");
    EXPECT_FALSE(Audio::isPlaying("long"));
    EXPECT_NEAR(Audio::getDetails("long")->position, 30000, 1);
    EXPECT_EQ(SoundMixer::get().activeCount(), 0u);

    // A channel repeats from its own start position, so an endless one begun at 30 s would go
    // round the last ten seconds. The rest is therefore played once with no repeats, while the
    // details keep the loop count that was asked for.
    Audio::play("long", -1);
    auto resumed = Audio::getChannel("long");
    EXPECT_TRUE(Audio::isPlaying("long"));
    EXPECT_NEAR(resumed->startPosition(), 30000, 1);
    EXPECT_NEAR(resumed->position(), 30000, 1);
    EXPECT_EQ(resumed->repeats(), 0) << "the rest of the song once";
    EXPECT_EQ(Audio::getDetails("long")->loops, Audio::kEndless);

    // With a length of 40000 ms this is 10 s plus 50 ms. That is just past the end of the rest, so
    // the channel that follows has barely begun and its position is below 100 ms.
    Runtime::get().advance((longLength - 30000) / 1000 + 0.05);
    EXPECT_FALSE(resumed->playing());
    auto again = Audio::getChannel("long");
    ASSERT_NE(again, resumed) << "then a new channel from the top";
    EXPECT_EQ(again->startPosition(), 0);
    EXPECT_EQ(again->repeats(), Audio::kEndless);
    EXPECT_TRUE(Audio::isPlaying("long"));
    EXPECT_LT(again->position(), 100);

    // Only reset forgets the saved point: a kill and a new play resume at 30 s again.
    Runtime::get().advance(5);
    Audio::kill("long");
    EXPECT_FALSE(Audio::isPlaying("long"));
    Audio::play("long", -1);
    EXPECT_NEAR(Audio::getChannel("long")->startPosition(), 30000, 1);

    // Reset does two things: it stops the sound and sets the saved position back to 0, so the next
    // play starts at the top.
    Audio::reset("long");
    EXPECT_FALSE(Audio::isPlaying("long"));
    EXPECT_EQ(Audio::getDetails("long")->position, 0);
    Audio::play("long");
    EXPECT_EQ(Audio::getChannel("long")->startPosition(), 0);
}

TEST_F(AudioTest, CrossFadeRunsToTheEndOrStopsWhereItIsWhenTweensArePurged) {
    Audio::play("songA", -1);
    // Nobody plays songB beforehand; crossFade starts it, so its channel can be fetched straight
    // after the call.
    Audio::crossFade("songA", "songB", 1.0, -1);
    auto a = Audio::getChannel("songA");
    auto b = Audio::getChannel("songB");
    EXPECT_EQ(b->volume(), 0) << "the new song starts silent";
    Runtime::get().advance(0.5);
    // The bounds are wide because the volume at half time depends on the easing curve. The sum of
    // both volumes holds for any curve, provided both fades use the same one.
    EXPECT_GT(a->volume(), 0.05);
    EXPECT_LT(a->volume(), 0.95);
    EXPECT_NEAR(a->volume() + b->volume(), 1.0, 1e-9) << "one eased fade down, the same up";
    // Now 1.05 s have passed, just beyond the fade of one second.
    Runtime::get().advance(0.55);
    EXPECT_FALSE(a->playing()) << "the fade-out ends in a kill";
    EXPECT_FALSE(Audio::isPlaying("songA"));
    EXPECT_TRUE(b->playing());
    EXPECT_EQ(b->volume(), 1);
    EXPECT_TRUE(Audio::isPlaying("songB"));
}

TEST_F(AudioTest, ChangeOfScreenStopsTheFadesButTheOldSongStillEnds) {
    Audio::play("songA", -1);
    Audio::crossFade("songA", "songB", 1.0, -1);
    auto a = Audio::getChannel("songA");
    auto b = Audio::getChannel("songB");
    Runtime::get().advance(0.5);
    // The purge comes halfway through the fade and removes the tweens that move the volumes. The
    // kill of the old song does not hang on them: at 0.8 s the song still plays, at 1.05 s it is
    // stopped. songB keeps the partial volume it had reached.
    platform::animation::Juggler::main().purge(); // what a change of screen does
    const double va = a->volume(), vb = b->volume();
    EXPECT_GT(va, 0.2);
    EXPECT_LT(va, 0.8);
    Runtime::get().advance(0.3);
    EXPECT_EQ(a->volume(), va) << "the fade stops where it is";
    EXPECT_TRUE(a->playing());
    Runtime::get().advance(0.25);
    EXPECT_FALSE(a->playing()) << "the fade-out's kill comes at its end all the same";
    EXPECT_FALSE(Audio::isPlaying("songA"));
    EXPECT_TRUE(b->playing());
    EXPECT_EQ(b->volume(), vb);
    EXPECT_TRUE(Audio::isPlaying("songB"));
}

TEST_F(AudioTest, FadeInFadeOutAndFade) {
    Audio::fadeIn("songA", 2, -1);
    auto a = Audio::getChannel("songA");
    EXPECT_EQ(a->volume(), 0);
    Runtime::get().advance(2.05);
    EXPECT_EQ(a->volume(), 1);
    // The target volume comes before the seconds here, while fadeIn and fadeOut take the seconds
    // right after the id.
    Audio::fade("songA", 0.3, 0.5);
    Runtime::get().advance(0.55);
    EXPECT_NEAR(a->volume(), 0.3, 1e-9);
    EXPECT_TRUE(a->playing()) << "a plain fade stops nothing";
    Audio::fadeOut("songA", 0.5);
    Runtime::get().advance(0.55);
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(Audio::isPlaying("songA"));
}

TEST_F(AudioTest, UnknownAndNeverPlayedIdsDoNothing) {
    EXPECT_FALSE(Audio::play("noSuchSound"));
    EXPECT_FALSE(Audio::isPlaying("noSuchSound"));
    EXPECT_FALSE(Audio::getChannel("noSuchSound"));
    EXPECT_FALSE(Audio::getDetails("noSuchSound"));
    // songB is loaded but was never played, so it has no details yet. Checking after each call
    // shows that none of them creates details or starts a channel as a side effect.
    for (auto op : std::vector<std::function<void()>>{
             [] { Audio::pause("songB"); }, [] { Audio::kill("songB"); }, [] { Audio::reset("songB"); },
             [] { Audio::fadeOut("songB"); }, [] { Audio::fade("songB", 0.5); }, [] { Audio::fadeIn("noSuchSound"); },
             [] { Audio::crossFade("noSuchSound", "alsoNone"); }}) {
        op();
        EXPECT_FALSE(Audio::getDetails("songB"));
        EXPECT_EQ(SoundMixer::get().activeCount(), 0u);
    }
    // A fade-out does its kill later, so time has to pass before it is certain that nothing was
    // left waiting.
    Runtime::get().advance(1);
    EXPECT_FALSE(Audio::isPlaying("songB"));
}

TEST_F(AudioTest, NaturalEndClearsIsPlaying) {
    Audio::play("points");
    EXPECT_TRUE(Audio::isPlaying("points"));
    Runtime::get().advance(0.55);
    EXPECT_FALSE(Audio::isPlaying("points"));
}

TEST_F(AudioTest, GlobalVolumeSilencesWithoutStopping) {
    Audio::play("songA", -1);
    // The repeats matter: played once, this sound of 500 ms would end by itself within the second
    // that follows.
    Audio::play("points", 3);
    Audio::setVolume(0);
    EXPECT_EQ(Audio::volume(), 0);
    Runtime::get().advance(1);
    EXPECT_TRUE(Audio::isPlaying("songA"));
    EXPECT_TRUE(Audio::isPlaying("points"));
    EXPECT_EQ(SoundMixer::get().activeCount(), 2u);
    Audio::setVolume(0.35);
    EXPECT_NEAR(Audio::volume(), 0.35, 1e-12);
    EXPECT_EQ(Audio::getChannel("songA")->volume(), 1) << "the channel's own volume is untouched";
}

TEST_F(AudioTest, KillWithTheEmptyTextStopsEveryId) {
    Audio::play("songA", -1);
    Audio::play("songB", -1);
    Audio::play("points");
    // Without an argument the id is the empty text, which stands for all ids.
    Audio::kill();
    for (const char* id : {"songA", "songB", "points"}) {
        EXPECT_FALSE(Audio::isPlaying(id)) << id;
        // A killed id still hands out its last channel, so the stopped state can be read from it.
        EXPECT_FALSE(Audio::getChannel(id)->playing()) << id;
    }
    EXPECT_EQ(SoundMixer::get().activeCount(), 0u);
}
