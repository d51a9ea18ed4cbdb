#pragma once
#include "platform/input/Gesture.h"

namespace platform::input {

// Recognises taps on its target: `numTapsRequired` taps in a row, each made with
// `numTouchesRequired` fingers. A tap counts when its fingers go down and up within
// `maxTapDuration` seconds and none moves farther than `maxTapDistance` from where it went down;
// the next tap of a multiple tap must begin within `maxTapDelay` seconds of the previous one's end
// and within `maxTapDistance` of the first tap, or the count starts again with it. The gesture is
// recognised when the last finger of the last tap goes up; its location is where the first tap
// began.
class TapGesture : public Gesture {
public:
    static constexpr double kDefaultMaxTapDistance = 40;
    static constexpr double kDefaultMaxTapDuration = 1.5;
    static constexpr double kDefaultMaxTapDelay = 0.4;

    static std::shared_ptr<TapGesture> create(const std::shared_ptr<display::DisplayObject>& target,
                                              int numTapsRequired = 1);

    int numTapsRequired = 1;
    int numTouchesRequired = 1;
    double maxTapDistance = kDefaultMaxTapDistance;
    double maxTapDuration = kDefaultMaxTapDuration;
    double maxTapDelay = kDefaultMaxTapDelay;

    // Taps counted so far of the sequence in progress.
    int tapCount() const { return taps_; }
    void reset() override;

protected:
    void touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;

private:
    TapGesture() = default;
    int taps_ = 0;
    bool failed_ = false;     // the tap in progress cannot count; wait until every finger is up
    size_t fingers_ = 0;      // most fingers down at once in the tap in progress
    double pressStart_ = 0, lastEnd_ = 0;
    display::Point first_;
};

using TapGesturePtr = std::shared_ptr<TapGesture>;

} // namespace platform::input
