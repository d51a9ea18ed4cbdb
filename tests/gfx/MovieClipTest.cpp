/*
 * Drives movie clips with the virtual clock and checks which frame they show. Time reaches a clip
 * through the main juggler, so its animatable must be added there before Runtime::advance() can
 * move it; the empty clip is stepped by hand instead. Frame numbers start at 1, and 0 stands for a
 * clip without frames.
 */
#include "GfxFixture.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include "platform/display/MovieClip.h"

using namespace platform::display;
using platform::animation::Juggler;
using platform::core::Runtime;

namespace {

class MovieClipTest : public gfxtest::StageTest {
protected:
    std::vector<std::shared_ptr<Texture>> frames(int n) {
        std::vector<std::shared_ptr<Texture>> v;
        // Each frame has its own width, so the clip's size tells which one is shown: frame 2 is 11
        // wide.
        for (int i = 0; i < n; ++i) v.push_back(Texture::solid(10 + i, 10, 0x111111 * uint32_t(i + 1)));
        return v;
    }
};

TEST_F(MovieClipTest, AdvancesOneFramePerPeriodOnTheVirtualClock) {
    auto f = frames(4);
    auto clip = MovieClip::create(f, 10); // a frame every 0.1 s
    Juggler::main().add(clip->animatable());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), f[0]);
    Runtime::get().advance(0.1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->texture(), f[1]);
    EXPECT_DOUBLE_EQ(clip->quadWidth(), 11);
    Runtime::get().advance(0.2);
    EXPECT_EQ(clip->currentFrame(), 4);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // Four frames at 10 fps last 0.4 s, which is the time advanced in total after this step.
    Runtime::get().advance(0.1); // loops
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(MovieClipTest, WithoutLoopItStopsOnTheLastFrame) {
    auto clip = MovieClip::create(frames(3), 10);
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    Juggler::main().add(clip->animatable());
    // One second is far beyond the clip's 0.3 s, yet the end may be reported once only.
    Runtime::get().advance(1);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(completes, 1);
}

TEST_F(MovieClipTest, GotoStopAndPlay) {
    auto f = frames(5);
    auto clip = MovieClip::create(f, 10);
    Juggler::main().add(clip->animatable());
    clip->gotoAndStop(3);
    Runtime::get().advance(0.5);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->texture(), f[2]);
    // Frame numbers out of range are clamped to the first or last frame.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 5);
    clip->gotoAndStop(-4);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndPlay(2);
    Runtime::get().advance(0.1);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->stop();
    Runtime::get().advance(0.3);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->play();
    Runtime::get().advance(0.1);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_TRUE(clip->setNumber("currentFrame", 2));
    EXPECT_EQ(*clip->getNumber("currentFrame"), 2);
}

TEST_F(MovieClipTest, FpsChangeKeepsTheFrame) {
    auto clip = MovieClip::create(frames(4), 10);
    clip->gotoAndStop(3);
    // Frame 3 begins at 0.2 s at 10 fps. At 30 fps that time would be six frames in, past the end
    // of the clip, so the frame is what must be kept, not the time.
    clip->setFps(30);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->setFps(-1); // ignored
    EXPECT_DOUBLE_EQ(clip->fps(), 30);
}

TEST_F(MovieClipTest, AGoneClipLeavesTheJuggler) {
    auto clip = MovieClip::create(frames(2), 10);
    Juggler::main().add(clip->animatable());
    size_t before = Juggler::main().size();
    // This must free the clip, so the juggler may not keep it alive. Its entry is gone after the
    // next advance.
    clip.reset();
    Runtime::get().advance(0.1);
    EXPECT_EQ(Juggler::main().size(), before - 1);

    auto other = MovieClip::create(frames(2), 10);
    Juggler::main().add(other->animatable());
    // Disposal has to remove the entry too, even though the test still holds this clip.
    other->dispose();
    Runtime::get().advance(0.1);
    EXPECT_EQ(Juggler::main().size(), before - 1);
}

TEST_F(MovieClipTest, EmptyClipIsHarmless) {
    auto clip = MovieClip::create({}, 10);
    EXPECT_EQ(clip->numFrames(), 0);
    EXPECT_EQ(clip->currentFrame(), 0);
    // With no frames there is nothing to jump to or step through, and playback must not start.
    clip->gotoAndPlay(1);
    clip->advanceTime(1);
    EXPECT_FALSE(clip->isPlaying());
    // The first frame added to an empty clip becomes the current one and gives the clip its size.
    clip->addFrame(Texture::solid(4, 4, 0));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(clip->quadWidth(), 4);
}

} // namespace
