/*
 * Tests a sound and its channels directly, below the level of ids: length, position, repeats, the
 * end event, volumes and many channels at once. Tests play the fixture's sound of one second, move
 * the Runtime clock and read the channel back, while SoundMixer tells how many still sound.
 * Positions and lengths are in milliseconds, but advance takes seconds.
 */
#include "assets/Fixtures.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <gtest/gtest.h>
#include <climits>

using platform::audio::Sound;
using platform::audio::SoundChannel;
using platform::audio::SoundMixer;
using platform::core::Runtime;

namespace {
struct SoundChannelTest : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        sound = Sound::fromMemory(fixtures::wavBytes(1000));
        ASSERT_TRUE(sound) << "the dummy audio driver decodes sounds";
    }
    void TearDown() override { platform::core::Reset::all(); }
    std::shared_ptr<Sound> sound;
};

} // namespace

TEST_F(SoundChannelTest, DecodedLengthAndFormats) {
    EXPECT_TRUE(SoundMixer::get().isOpen());
    EXPECT_NEAR(sound->length(), 1000, 0.5);
    EXPECT_NEAR(Sound::fromMemory(fixtures::wavBytes(500, 22050))->length(), 500, 1) << "resampled to the output rate";
    // Input that is empty, cut off or not there gives a null sound, so callers must check the
    // result before playing it.
    EXPECT_FALSE(Sound::fromMemory({}));
    EXPECT_FALSE(Sound::fromMemory({'R', 'I', 'F', 'F', 1, 2, 3}));
    EXPECT_FALSE(Sound::fromFile("/nonexistent/x.wav"));
}

TEST_F(SoundChannelTest, PositionFollowsTheRuntimeClockAndEndsAfterEveryRepeat) {
    // The time to the end is (repeats + 1) times the stretch from the start position to the end of
    // the sound. Start 400 with one repeat gives 2 x 600 = 1200 ms. A start at or beyond the end
    // is held at 1000, which leaves nothing to play, so even three repeats end at once.
    struct Case {
        double start;
        int repeats;
        double endsAfterMs;
    } cases[] = {{0, 0, 1000}, {0, 2, 3000}, {400, 0, 600}, {400, 1, 1200}, {1000, 0, 0}, {5000, 3, 0}};
    for (auto& c : cases) {
        auto ch = sound->play(c.start, c.repeats);
        ASSERT_TRUE(ch);
        int ended = 0;
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&](platform::display::Event&) { ++ended; });
        EXPECT_TRUE(ch->playing());
        EXPECT_NEAR(ch->position(), std::min(c.start, 1000.0), 1e-6);
        const double stepMs = 1000.0 / 60;
        double t = 0;
        // Stops a little before the expected end, so no end event may have come yet. For the cases
        // that end at 0 the body never runs, which also keeps fmod from getting a stretch of zero.
        while (t + stepMs < c.endsAfterMs - 1) {
            Runtime::get().frame();
            t += stepMs;
            ASSERT_EQ(ended, 0) << "start " << c.start << " repeats " << c.repeats << " at " << t;
            // within the sound, repeats starting again at the start position
            const double seg = 1000 - c.start;
            // Around a wrap the two values can lie almost a whole stretch apart. With start 400, a
            // position of 999.995 against an expected 400 gives d = 599.995, and seg - d = 0.005
            // is the true distance.
            double d = std::fabs(ch->position() - (c.start + std::fmod(t, seg)));
            EXPECT_LT(std::min(d, seg - d), 0.01) << "at " << t; // a wrap may fall either side of a frame
        }
        // At most one frame and one millisecond are left, under 18 ms, so 50 ms are enough to
        // reach the end.
        Runtime::get().advance(0.05);
        EXPECT_EQ(ended, 1) << "start " << c.start << " repeats " << c.repeats;
        EXPECT_FALSE(ch->playing());
        EXPECT_NEAR(ch->position(), 1000, 0.5);
        // Another second shows that the end is reported once and not again on later frames.
        Runtime::get().advance(1.0);
        EXPECT_EQ(ended, 1);
    }
    EXPECT_EQ(SoundMixer::get().activeCount(), 0u);
}

TEST_F(SoundChannelTest, StopFreezesThePositionWithoutAnEndEvent) {
    auto ch = sound->play(0, 0, 0.5);
    int ended = 0;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&](platform::display::Event&) { ++ended; });
    Runtime::get().advance(0.3);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    EXPECT_NEAR(ch->position(), 300, 1);
    // The sound would have ended by itself at 1 s. Going well past that shows that a stopped
    // channel neither moves on nor reports an end.
    Runtime::get().advance(2);
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(ch->position(), 300, 1);
    ch->stop(); // twice is harmless
    EXPECT_EQ(SoundMixer::get().activeCount(), 0u);
}

TEST_F(SoundChannelTest, VolumesAreClampedAndTheGlobalOneStopsNothing) {
    auto ch = sound->play(0, -1);
    EXPECT_EQ(ch->repeats(), INT_MAX) << "a negative repeat count is endless";
    // Values outside 0 to 1 go to the nearer bound, and a NaN counts as 0. Channel and mixer
    // follow the same table.
    struct Case {
        double in, out;
    } cases[] = {{0.25, 0.25}, {-1, 0}, {3, 1}, {std::nan(""), 0}, {1, 1}};
    for (auto& c : cases) {
        ch->setVolume(c.in);
        EXPECT_EQ(ch->volume(), c.out) << c.in;
        SoundMixer::get().setVolume(c.in);
        EXPECT_EQ(SoundMixer::get().volume(), c.out) << c.in;
    }
    SoundMixer::get().setVolume(0);
    // Three seconds are three lengths of the sound, so at volume 0 the endless channel must have
    // kept repeating to be counted still.
    Runtime::get().advance(3);
    EXPECT_TRUE(ch->playing());
    EXPECT_EQ(SoundMixer::get().activeCount(), 1u);
}

TEST_F(SoundChannelTest, ManyChannelsAtOnce) {
    std::vector<std::shared_ptr<SoundChannel>> chans;
    for (int i = 0; i < 40; ++i) chans.push_back(sound->play(0, 0));
    EXPECT_EQ(SoundMixer::get().activeCount(), 40u) << "the mixer grows its channels";
    Runtime::get().advance(1.1);
    EXPECT_EQ(SoundMixer::get().activeCount(), 0u);
    for (auto& c : chans) EXPECT_FALSE(c->playing());
}
