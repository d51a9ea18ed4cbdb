#include "platform/animation/Juggler.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <algorithm>

namespace platform::animation {

Juggler& Juggler::main() {
    static Juggler* j = [] {
        auto* jj = new Juggler();
        core::Runtime::get().addFrameWork(core::Phase::Animation, [jj](double dt) { jj->advanceTime(dt); });
        core::Reset::add(core::Reset::Stage::Services, [jj] { jj->purge(); jj->elapsed_ = 0; jj->paused_ = false; });
        return jj;
    }();
    return *j;
}

void Juggler::add(AnimatablePtr a) {
    if (!a || contains(a.get())) return;
    items_.push_back(std::move(a));
}

void Juggler::remove(const Animatable* a) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& x) { return x.get() == a; }), items_.end());
}

bool Juggler::contains(const Animatable* a) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& x) { return x.get() == a; });
}

void Juggler::removeTweensOf(const void* target) {
    if (!target) return;
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& x) { return x->removeTarget(target); }),
                 items_.end());
}

bool Juggler::containsTweensOf(const void* target) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& x) { return x->animates(target); });
}

void Juggler::purge() {
    ++generation_;
    auto old = std::move(items_);
    items_.clear();
    // `old` goes here: what the animations held is released after the list is consistent.
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> fn, double delay, core::Owner owner) {
    auto d = DelayedCall::create(std::move(fn), delay, 1, std::move(owner));
    add(d);
    return d;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<core::Properties> target, double seconds, EaseFn ease,
                                      core::Owner owner) {
    auto t = Tween::create(std::move(target), seconds, std::move(ease));
    t->ownedBy(std::move(owner));
    add(t);
    return t;
}

void Juggler::advanceTime(double dt) {
    if (paused_) return;
    elapsed_ += dt;
    uint64_t gen = generation_;
    auto snapshot = items_;
    for (auto& a : snapshot) {
        if (generation_ != gen) break; // everything was stopped from inside a callback
        if (!contains(a.get())) continue;  // removed meanwhile
        if (!a->advanceTime(dt)) remove(a.get());
    }
}

} // namespace platform::animation
