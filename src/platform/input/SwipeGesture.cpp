/*
 * Measures how far and how fast the centre of the required fingers travels from where it was when
 * the last of them went down. Moves and lifts both go through evaluate, which waits, fails or
 * recognises. After a result, done_ blocks further work until the last finger lifts.
 */
#include "platform/input/SwipeGesture.h"
#include <cmath>

namespace platform::input {

std::shared_ptr<SwipeGesture> SwipeGesture::create(const std::shared_ptr<display::DisplayObject>& target,
                                                   int numTouches, int dir) {
    std::shared_ptr<SwipeGesture> g(new SwipeGesture());
    g->numTouchesRequired = numTouches < 1 ? 1 : numTouches;
    // Other bits are dropped, and a mask left at 0 means ANY.
    g->direction = dir & (RIGHT | LEFT | UP | DOWN);
    g->attach(target);
    return g;
}

void SwipeGesture::reset() {
    Gesture::reset();
    done_ = false;
    tracking_ = false;
}

display::Point SwipeGesture::centre() const {
    display::Point c;
    if (touches_.empty()) return c;
    for (auto& [id, f] : touches_) {
        c.x += f.current.x;
        c.y += f.current.y;
    }
    c.x /= double(touches_.size());
    c.y /= double(touches_.size());
    return c;
}

void SwipeGesture::touchBegan(const Touch&) {
    if (done_) return;
    int n = int(touches_.size());
    // An extra finger fails the whole sequence, so lifting it again does not bring the swipe back.
    if (n > numTouchesRequired) {
        done_ = true;
        tracking_ = false;
        return;
    }
    if (n == numTouchesRequired) {
        tracking_ = true;
        start_ = centre();
        startTime_ = now();
    }
}

void SwipeGesture::evaluate() {
    if (done_ || !tracking_ || int(touches_.size()) != numTouchesRequired) return;
    display::Point c = centre();
    double dx = c.x - start_.x, dy = c.y - start_.y;
    double elapsed = now() - startTime_;
    if (elapsed > maxDuration) {
        done_ = true;
        return;
    }
    double d = std::hypot(dx, dy);
    if (d < minDistance) return;
    // The 1 ms floor avoids a division by zero. With the defaults, 90 units in 0.2 s give 450 per
    // second and pass; in 0.5 s they give 180 and fail.
    double v = d / std::max(elapsed, 1e-3);
    if (v < minVelocity) {
        done_ = true;
        return;
    }
    int dir = std::fabs(dx) >= std::fabs(dy) ? (dx > 0 ? RIGHT : LEFT) : (dy > 0 ? DOWN : UP);
    // Set before the direction test, so a swipe in an unwanted direction also uses up the
    // sequence.
    done_ = true;
    if (direction != ANY && !(direction & dir)) return;
    recognized_ = dir;
    offset_ = {dx, dy};
    recognize(c);
}

void SwipeGesture::touchMoved(const Touch&) { evaluate(); }

void SwipeGesture::touchEnded(const Touch&) {
    // The lifting finger is still in touches_, so its last movement can complete the swipe.
    evaluate();
    if (touches_.size() <= 1) {
        // Every finger is up: the next sequence may swipe again.
        done_ = false;
        tracking_ = false;
    } else if (tracking_) {
        // A finger lifted before the swipe was made: this sequence cannot be one.
        done_ = true;
    }
}

} // namespace platform::input
