#pragma once
#include "platform/native/Sprite.h"
#include <memory>

namespace platform::native {

// A native container with a timeline of frames. Screens of the display-list mode are movie
// clips of one frame: they never advance on their own.
class MovieClip : public Sprite {
public:
    static std::shared_ptr<MovieClip> create() { return std::make_shared<MovieClip>(); }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return totalFrames_; }
    void gotoAndStop(int frame) { currentFrame_ = frame < 1 ? 1 : (frame > totalFrames_ ? totalFrames_ : frame); }

private:
    int currentFrame_ = 1, totalFrames_ = 1;
};

} // namespace platform::native
