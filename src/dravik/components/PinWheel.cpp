/*
 * Draws a fan of fading spokes and turns it by timer. Use create(), since the constructor only
 * draws and the timer starts afterwards.
 */
#include "dravik/components/PinWheel.h"
#include <cmath>

namespace dravik::components {

namespace {
constexpr double kStepDegrees = 360.0 / PinWheel::kSpokes;
} // namespace

std::shared_ptr<PinWheel> PinWheel::create(uint32_t color) {
    auto p = std::make_shared<PinWheel>(color);
    // Needs an owning shared_ptr, because startTurning calls shared_from_this(), which cannot work
    // inside the constructor.
    p->startTurning();
    return p;
}

PinWheel::PinWheel(uint32_t color) {
    for (int i = 0; i < kSpokes; ++i) {
        auto spoke = platform::native::Shape::create();
        auto& g = spoke->graphics();
        g.beginFill(color & 0xFFFFFF, 1);
        // A wedge 3 units wide outside and 1 inside; it ends at y = -5, which leaves the middle of
        // the wheel open.
        g.moveTo(-1, -12);
        g.lineTo(2, -12);
        g.lineTo(1, -5);
        g.lineTo(0, -5);
        g.lineTo(-1, -12);
        g.endFill();
        spoke->setRotationDegrees(i * kStepDegrees);
        // Spoke 3 stands at 90 degrees with an alpha of 0.25.
        spoke->setAlpha(double(i) / kSpokes);
        addChild(spoke);
        spokes_.push_back(std::move(spoke));
    }
}

PinWheel::~PinWheel() {
    // The timer is null for a pinwheel made without create().
    if (timer_) timer_->stop();
}

void PinWheel::startTurning() {
    timer_ = platform::core::Timer::create(kTickMs, 0);
    // The timer holds the pinwheel weakly: a pinwheel that is gone stops it.
    std::weak_ptr<PinWheel> weak = std::static_pointer_cast<PinWheel>(shared_from_this());
    // Held weakly as well, since a timer owning itself through its callback would never be freed.
    auto t = std::weak_ptr<platform::core::Timer>(timer_);
    timer_->onTimer = [weak, t] {
        if (auto self = weak.lock()) self->turn();
        else if (auto timer = t.lock()) timer->stop();
    };
    timer_->start();
}

void PinWheel::turn() {
    // The remainder keeps angles from growing: 330 + 30 becomes 0. Each spoke keeps its alpha, so
    // the fade turns with the fan.
    for (auto& s : spokes_) s->setRotationDegrees(std::fmod(s->rotationDegrees() + kStepDegrees, 360.0));
}

} // namespace dravik::components
