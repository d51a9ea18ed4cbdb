#include "dravik/components/SpinnerRing.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Juggler.h"
#include <cmath>

namespace dravik::components {

using platform::animation::Easing;
using platform::animation::Juggler;
using platform::core::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

ZV_CLASS_DEF(dravik::components::SpinnerRing, "dravik.components", dravik::components::Component)

namespace {
// Steps of 0.0125 do not add up to exactly 1 in binary: a share this close to the end counts as
// there, so the arc takes 80 steps each way.
constexpr double kEnd = 1e-9;
constexpr double kTurnSeconds = 2;
} // namespace

void SpinnerRing::init() {
    setVisible(false);
    originalScaleX_ = scaleX();
    auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
    double d = 2.0 * radius;
    // A circle outline: a square whose corners are as large as its side, not filled.
    ring_ = tools::Make::shapeImage(self, 0, 0, d, d, false, 0, 0xFFFFFF, thickness, 2 * radius);
    if (color != 0xFFFFFF) ring_->setColor(color);
    ring_->setScale(0.75);
    mask_ = graphics::RadialMask::create(ring_);
}

void SpinnerRing::ready() { tools::Quick::pivot(shared_from_this(), 0.5, 0.5); }

void SpinnerRing::show(const std::vector<platform::display::DisplayObjectPtr>& elementsToHide) {
    setVisible(true);
    hidden_.clear();
    for (const auto& e : elementsToHide) {
        if (!e) continue;
        e->setVisible(false);
        hidden_.push_back(e);
    }
    // One rotation at a time.
    if (auto old = rotation_.lock()) Juggler::main().remove(old.get());
    paused_ = false;
    std::weak_ptr<SpinnerRing> weak = std::static_pointer_cast<SpinnerRing>(shared_from_this());
    auto tween = Juggler::main().tween(shared_from_this(), kTurnSeconds, Easing::linear);
    tween->fromTo("rotation", rotation(), rotation() + 2 * M_PI);
    tween->setRepeat(-1);
    tween->setTimeScale(timeScale);
    tween->onUpdate([weak] {
        if (auto s = weak.lock()) s->advanceArc();
    });
    rotation_ = tween;
}

void SpinnerRing::hide() {
    setVisible(false);
    if (auto t = rotation_.lock()) Juggler::main().remove(t.get());
    rotation_.reset();
    paused_ = false;
    // The list stays: a second hide shows the same objects again.
    for (const auto& w : hidden_)
        if (auto e = w.lock()) e->setVisible(true);
    setRotation(0);
    increasing_ = true;
    increaseAmount_ = 0.0125;
    originalScaleX_ = 1;
    setScaleX(1);
}

void SpinnerRing::pause() {
    auto t = rotation_.lock();
    if (!t) return;
    // The rotation stays with the juggler, standing still; its updates leave the arc alone.
    t->setTimeScale(0);
    paused_ = true;
}

void SpinnerRing::play() {
    auto t = rotation_.lock();
    if (!t) return;
    t->setTimeScale(timeScale);
    paused_ = false;
}

void SpinnerRing::advanceArc() {
    if (paused_ || !mask_) return;
    // Once per frame, also when the rotation wraps round inside a frame.
    double now = Juggler::main().elapsedTime();
    if (now == lastArcUpdate_) return;
    lastArcUpdate_ = now;
    double v = mask_->value();
    if (increasing_) {
        if (v < 1 - kEnd) {
            mask_->setValue(v + increaseAmount_);
        } else {
            increasing_ = false;
            setScaleX(-originalScaleX_);
        }
    } else {
        if (v > kEnd) {
            mask_->setValue(v - increaseAmount_);
        } else {
            increasing_ = true;
            setScaleX(originalScaleX_);
        }
    }
}

bool SpinnerRing::setProperty(const std::string& name, const Value& v) {
    if (name == "color") {
        color = uint32_t(v.asInt()) & 0xFFFFFF;
        return true;
    }
    if (name == "thickness") {
        thickness = int32_t(v.asInt());
        return true;
    }
    if (name == "radius") {
        radius = int32_t(v.asInt());
        return true;
    }
    return Component::setProperty(name, v);
}

std::optional<Value> SpinnerRing::getProperty(const std::string& name) {
    if (name == "color") return Value(int64_t(color));
    if (name == "thickness") return Value(int64_t(thickness));
    if (name == "radius") return Value(int64_t(radius));
    return Component::getProperty(name);
}

} // namespace dravik::components
