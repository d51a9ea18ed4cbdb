/*
 * Counts taps across separate presses. The first finger down opens a tap, moves can only spoil it,
 * and the last finger up either counts it or clears the whole count.
 */
#include "platform/input/TapGesture.h"
#include <cmath>

namespace platform::input {

namespace {
double dist(display::Point a, display::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

std::shared_ptr<TapGesture> TapGesture::create(const std::shared_ptr<display::DisplayObject>& target, int numTaps) {
    std::shared_ptr<TapGesture> g(new TapGesture());
    g->numTapsRequired = numTaps < 1 ? 1 : numTaps;
    g->attach(target);
    return g;
}

void TapGesture::reset() {
    Gesture::reset();
    taps_ = 0;
    failed_ = false;
    fingers_ = 0;
}

void TapGesture::touchBegan(const Touch& t) {
    const Finger& f = touches_[t.id];
    if (touches_.size() == 1) {
        // A new tap begins.
        failed_ = false;
        fingers_ = 0;
        pressStart_ = f.startTime;
        // With the default delay of 0.4 s, a press 0.5 s after the last tap's end starts a new
        // count, and its position becomes first_.
        if (taps_ > 0 && (f.startTime - lastEnd_ > maxTapDelay || dist(f.start, first_) > maxTapDistance)) taps_ = 0;
        if (taps_ == 0) first_ = f.start;
    }
    fingers_ = std::max(fingers_, touches_.size());
    if (int(fingers_) > numTouchesRequired) failed_ = true;
}

void TapGesture::touchMoved(const Touch& t) {
    const Finger& f = touches_[t.id];
    // The failure sticks: a finger that strays and comes back still spoils the tap.
    if (dist(f.current, f.start) > maxTapDistance) failed_ = true;
}

void TapGesture::touchEnded(const Touch& t) {
    const Finger& f = touches_[t.id];
    if (dist(f.current, f.start) > maxTapDistance) failed_ = true;
    if (touches_.size() > 1) return; // the tap ends with its last finger
    double end = now();
    if (failed_ || int(fingers_) != numTouchesRequired || end - pressStart_ > maxTapDuration) {
        taps_ = 0;
        failed_ = false;
        return;
    }
    ++taps_;
    lastEnd_ = end;
    if (taps_ >= numTapsRequired) {
        // Cleared before recognize, so tapCount() already reads 0 there and the next press starts
        // a new sequence.
        taps_ = 0;
        recognize(first_);
    }
}

} // namespace platform::input
