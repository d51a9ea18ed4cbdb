#pragma once
#include "platform/animation/Animatable.h"
#include "platform/display/Image.h"
#include <memory>
#include <vector>

namespace platform::display {

// An image that shows a sequence of textures, one frame after the other at `fps` frames per
// second. Frames are numbered from 1 (frame 1 is the first), as in timeline tools. A clip plays
// only while something advances it: add `animatable()` to a juggler (Juggler::main() for the
// application's clock) or call `advanceTime` yourself. A clip that does not loop stops on its
// last frame and dispatches "complete"; a looping clip dispatches "complete" at the end of every
// round.
class MovieClip : public Image {
public:
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps = 12);
    static std::shared_ptr<MovieClip> create(std::vector<std::shared_ptr<Texture>> frames, double fps = 12) {
        return std::make_shared<MovieClip>(std::move(frames), fps);
    }

    int numFrames() const { return int(frames_.size()); }
    // 1 .. numFrames (0 without frames).
    int currentFrame() const;
    void addFrame(std::shared_ptr<Texture> t);
    const std::shared_ptr<Texture>& frameTexture(int frame) const;

    // Frame numbers outside 1 .. numFrames are clamped.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void play() { playing_ = !frames_.empty(); }
    // Pauses on the current frame.
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    double fps() const { return fps_; }
    void setFps(double fps);
    double totalTime() const { return fps_ > 0 ? frames_.size() / fps_ : 0; }
    double currentTime() const { return time_; }

    void advanceTime(double dt);
    // What a juggler advances; it holds the clip weakly and is dropped once the clip is gone or
    // disposed of.
    std::shared_ptr<animation::Animatable> animatable();

    void dispose() override;

    // "currentFrame", "fps", "numFrames" (read only), "loop", "playing".
    // Adds "currentFrame", "fps" and the read-only "numFrames".
    std::optional<Accessor> numberProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const core::Value& v) override;
    std::optional<core::Value> getProperty(const std::string& name) override;

private:
    void showFrame();
    std::vector<std::shared_ptr<Texture>> frames_;
    double fps_;
    double time_ = 0;
    bool playing_ = true, loop_ = true;
    int shown_ = -1;
    std::shared_ptr<animation::Animatable> animator_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace platform::display
