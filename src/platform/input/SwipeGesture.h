#pragma once
#include "platform/input/Gesture.h"

namespace platform::input {

// Recognises a swipe on its target: `numTouchesRequired` fingers moving together (their centre)
// at least `minDistance` from where they were all down, at an average speed of at least
// `minVelocity` units per second, within `maxDuration` seconds. The direction is that of the
// larger axis of the movement; `direction` is a bit set of the directions that count (1 right,
// 2 left, 4 up, 8 down; 0 any). A swipe in a direction that does not count, more fingers than
// required, or too slow a movement fails; either way one sequence of touches gives at most one
// swipe, and the next begins when every finger is up.
class SwipeGesture : public Gesture {
public:
    static constexpr int RIGHT = 1, LEFT = 2, UP = 4, DOWN = 8, ANY = 0;
    static constexpr double kDefaultMinDistance = 80;
    static constexpr double kDefaultMinVelocity = 300;
    static constexpr double kDefaultMaxDuration = 1.0;

    static std::shared_ptr<SwipeGesture> create(const std::shared_ptr<display::DisplayObject>& target,
                                                int numTouchesRequired = 1, int direction = ANY);

    int numTouchesRequired = 1;
    int direction = ANY;
    double minDistance = kDefaultMinDistance;
    double minVelocity = kDefaultMinVelocity;
    double maxDuration = kDefaultMaxDuration;

    // The direction bit and the movement of the last recognised swipe.
    int recognizedDirection() const { return recognized_; }
    display::Point offset() const { return offset_; }
    void reset() override;

protected:
    void touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;

private:
    SwipeGesture() = default;
    void evaluate();
    display::Point centre() const;
    bool done_ = false;       // recognised or failed: wait until every finger is up
    bool tracking_ = false;
    display::Point start_;
    double startTime_ = 0;
    int recognized_ = 0;
    display::Point offset_;
};

using SwipeGesturePtr = std::shared_ptr<SwipeGesture>;

} // namespace platform::input
