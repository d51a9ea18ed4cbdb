/*
 * Keeps a list of shared animations and advances them with one clock, dropping those that report
 * they are finished. The main juggler is driven by the runtime's Animation phase, which it joins
 * when first asked for. Callbacks may add, remove or purge while the list is being advanced, so
 * advanceTime works on a copy and checks the live list and generation_ as it goes.
 */
#include "platform/animation/Juggler.h"
#include "platform/core/Runtime.h"
#include <algorithm>

namespace platform::animation {

namespace {
// The main juggler, made on first use (never destroyed).
Juggler*& mainJuggler() {
    static Juggler* j = nullptr;
    return j;
}
} // namespace

Juggler& Juggler::main() {
    auto& j = mainJuggler();
    if (!j) {
        j = new Juggler();
        core::Runtime::get().addFrameWork(core::Phase::Animation, [jj = j](double dt) { jj->advanceTime(dt); });
    }
    return *j;
}

void Juggler::resetMain() {
    if (Juggler* j = mainJuggler()) {
        // The juggler is emptied, not deleted, because the frame work registered in main() holds
        // its pointer.
        j->purge();
        j->elapsed_ = 0;
        j->paused_ = false;
    }
}

void Juggler::add(AnimatablePtr a) {
    // Refusing duplicates keeps an animation from advancing twice in one frame.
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
    // A timeline loses only its parts for this target and stays listed while other items are
    // unfinished.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& x) { return x->removeTarget(target); }),
                 items_.end());
}

bool Juggler::containsTweensOf(const void* target) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& x) { return x->animates(target); });
}

void Juggler::purge() {
    // Tells an advanceTime loop under way to stop, even if new animations are added right after
    // the purge.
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
    // The copy holds shared references, so an animation removed by a callback outlives the loop.
    // One added during the loop first advances on the next call.
    auto snapshot = items_;
    for (auto& a : snapshot) {
        if (generation_ != gen) break; // everything was stopped from inside a callback
        if (!contains(a.get())) continue;  // removed meanwhile
        if (!a->advanceTime(dt)) remove(a.get());
    }
}

} // namespace platform::animation
