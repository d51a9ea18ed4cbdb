/*
 * Plays a list of textures as an animation by mapping elapsed time to a frame number. The playhead
 * time_ is the source of truth: stepping, seeking and changing the speed adjust it, and showFrame
 * then swaps the texture if the derived frame differs from the one shown. Frame numbers count from
 * 1, with 0 for a clip without frames.
 */
#include "platform/display/MovieClip.h"
#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

// Steps a clip through a weak pointer. The clip holds this animator, so a strong pointer back
// would form a cycle and keep both alive. It returns false once the clip is gone or disposed.
class ClipAnimator : public animation::Animatable {
public:
    explicit ClipAnimator(std::weak_ptr<MovieClip> c) : clip_(std::move(c)) {}
    bool advanceTime(double dt) override {
        auto c = clip_.lock();
        if (!c || c->isDisposed()) return false;
        c->advanceTime(dt);
        return true;
    }

private:
    std::weak_ptr<MovieClip> clip_;
};

// Frames are found with a little slack so that n frames of 1/fps add up to frame n + 1.
constexpr double kSlack = 1e-9;

} // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)),
      fps_(std::isfinite(fps) && fps > 0 ? fps : 12) {
    playing_ = !frames_.empty();
    showFrame();
}

int MovieClip::currentFrame() const {
    if (frames_.empty()) return 0;
    // At 10 frames per second, a time of 0.25 gives floor(2.5) = 2 and so frame 3.
    int f = int(std::floor(time_ * fps_ + kSlack));
    return std::clamp(f, 0, int(frames_.size()) - 1) + 1;
}

void MovieClip::addFrame(std::shared_ptr<Texture> t) {
    frames_.push_back(std::move(t));
    showFrame();
}

const std::shared_ptr<Texture>& MovieClip::frameTexture(int frame) const {
    static const std::shared_ptr<Texture> none;
    if (frame < 1 || frame > int(frames_.size())) return none;
    return frames_[size_t(frame - 1)];
}

void MovieClip::showFrame() {
    int f = currentFrame();
    // The texture and size are touched only when the frame changes, so a size set by hand lasts
    // until then.
    if (f == shown_) return;
    shown_ = f;
    if (f == 0) return;
    setTexture(frames_[size_t(f - 1)]);
    readjustSize();
}

void MovieClip::gotoAndStop(int frame) {
    if (frames_.empty()) return;
    frame = std::clamp(frame, 1, int(frames_.size()));
    time_ = (frame - 1) / fps_;
    playing_ = false;
    showFrame();
}

void MovieClip::gotoAndPlay(int frame) {
    if (frames_.empty()) return;
    gotoAndStop(frame);
    playing_ = true;
}

void MovieClip::setFps(double fps) {
    if (!std::isfinite(fps) || fps <= 0) return;
    // Stay on the same frame, at the same share of it.
    double pos = time_ * fps_;
    fps_ = fps;
    time_ = pos / fps_;
}

void MovieClip::advanceTime(double dt) {
    if (!playing_ || frames_.empty() || !(dt > 0)) return;
    double total = totalTime();
    time_ += dt;
    if (time_ * fps_ + kSlack >= double(frames_.size())) {
        if (loop_) {
            time_ = std::fmod(time_, total);
            // The remainder can fall within the slack of the end, which would show the last frame
            // again instead of the first.
            if (time_ * fps_ + kSlack >= double(frames_.size())) time_ = 0;
        } else {
            time_ = (frames_.size() - 1) / fps_;
            playing_ = false;
        }
        showFrame();
        // State is settled before the event, as a listener may seek, stop or release the clip;
        // this reference keeps it alive meanwhile. However many loops dt spans, COMPLETE is sent
        // once.
        auto keep = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
        return;
    }
    showFrame();
}

std::shared_ptr<animation::Animatable> MovieClip::animatable() {
    if (!animator_) {
        // The clip must already be owned by a shared_ptr at the first call, or the cached animator
        // stays empty and returns false on each step.
        auto self = std::static_pointer_cast<MovieClip>(weak_from_this().lock());
        animator_ = std::make_shared<ClipAnimator>(self);
    }
    return animator_;
}

void MovieClip::dispose() {
    playing_ = false;
    Image::dispose();
}

std::optional<core::Properties::Accessor> MovieClip::numberProperty(const std::string& n) {
    if (n == "currentFrame")
        return Accessor{[this] { return double(currentFrame()); },
                        [this](double v) {
                            // gotoAndStop clears playing_, so it is saved and put back: setting
                            // the frame as a property does not pause the clip.
                            bool p = playing_;
                            gotoAndStop(std::isfinite(v) ? int(v) : 1);
                            playing_ = p;
                        }};
    if (n == "fps") return Accessor{[this] { return fps_; }, [this](double v) { setFps(v); }};
    if (n == "numFrames") return Accessor{[this] { return double(numFrames()); }, nullptr};
    return Image::numberProperty(n);
}

bool MovieClip::setProperty(const std::string& n, const core::Value& v) {
    if (n == "loop") loop_ = v.asFlag();
    else if (n == "playing") { if (v.asFlag()) play(); else stop(); }
    else return Image::setProperty(n, v);
    return true;
}

std::optional<core::Value> MovieClip::getProperty(const std::string& n) {
    if (n == "loop") return core::Value(loop_);
    if (n == "playing") return core::Value(playing_);
    return Image::getProperty(n);
}

} // namespace platform::display
