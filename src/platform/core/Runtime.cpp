#include "platform/core/Runtime.h"
#include <SDL.h>
#include <algorithm>

namespace platform::core {

namespace {
std::vector<std::shared_ptr<Timer>>& runningTimers() {
    static std::vector<std::shared_ptr<Timer>> v;
    return v;
}
} // namespace

void Runtime::reset() {
    Timer::stopAll();
    auto& r = Runtime::get();
    r.quitRequested_ = false;
    r.virtualNow_ = 0;
    r.frames_ = 0;
    // Frame work registered by subsystems stays: they re-register nothing after a reset.
}

Runtime& Runtime::get() {
    // Never destroyed, so objects released at exit can still reach it.
    static Runtime* r = new Runtime();
    return *r;
}

Runtime::Runtime() {
    startTicks_ = SDL_GetPerformanceCounter();
    addFrameWork(Phase::Timers, [](double) { Timer::tickAll(); });
}

double Runtime::now() const {
    if (virtual_) return virtualNow_;
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int Runtime::addFrameWork(Phase phase, std::function<void(double)> fn) {
    int h = nextHandle_++;
    work_.push_back({h, phase, std::move(fn)});
    std::stable_sort(work_.begin(), work_.end(),
                     [](const Work& a, const Work& b) { return a.phase < b.phase; });
    return h;
}

void Runtime::removeFrameWork(int handle) {
    work_.erase(std::remove_if(work_.begin(), work_.end(),
                               [&](const Work& w) { return w.handle == handle; }),
                work_.end());
}

void Runtime::frame(double dt) {
    if (virtual_) virtualNow_ += dt;
    ++frames_;
    // Work may register or remove work while running: walk a snapshot of the handles.
    std::vector<int> handles;
    handles.reserve(work_.size());
    for (auto& w : work_) handles.push_back(w.handle);
    for (int h : handles) {
        auto it = std::find_if(work_.begin(), work_.end(), [&](const Work& w) { return w.handle == h; });
        if (it == work_.end()) continue;
        auto fn = it->fn; // copy: the work may remove itself
        fn(dt);
    }
}

void Runtime::advance(double seconds) {
    // Steps whole frames; a remainder below half a frame is dropped so virtual time stays on the
    // frame grid.
    int n = static_cast<int>(seconds / kFrameSeconds + 0.5);
    for (int i = 0; i < n && !quitRequested_; ++i) frame(kFrameSeconds);
}

void Runtime::run(int fps) {
    virtual_ = false;
    const double period = 1.0 / (fps > 0 ? fps : 60);
    double last = now();
    while (!quitRequested_) {
        double t = now();
        double dt = t - last;
        if (dt < period) {
            SDL_Delay(static_cast<Uint32>((period - dt) * 1000.0));
            continue;
        }
        last = t;
        frame(std::min(dt, 0.25));
    }
}

// ---- Timer ----

std::shared_ptr<Timer> Timer::create(double delayMs, int repeatCount) {
    return std::shared_ptr<Timer>(new Timer(delayMs, repeatCount));
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    nextDue_ = Runtime::get().now() + std::max(delayMs_, 0.0) / 1000.0;
    runningTimers().push_back(shared_from_this());
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    auto& v = runningTimers();
    auto self = this;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& t) { return t.get() == self; }), v.end());
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::tickAll() {
    const double now = Runtime::get().now() + 1e-9;
    // Snapshot: handlers may start or stop timers.
    auto snapshot = runningTimers();
    for (auto& t : snapshot) {
        // A timer fires at most once per frame, as a frame-driven runtime timer does.
        if (!t->running_ || t->nextDue_ > now) continue;
        ++t->count_;
        double period = std::max(t->delayMs_, 0.0) / 1000.0;
        t->nextDue_ += period;
        if (t->nextDue_ <= now) t->nextDue_ = now + period; // never try to catch up in a burst
        bool last = t->repeat_ > 0 && t->count_ >= t->repeat_;
        if (last) t->stop();
        if (t->onTimer) {
            auto cb = t->onTimer;
            cb();
        }
        if (last && t->onTimerComplete) {
            auto cb = t->onTimerComplete;
            cb();
        }
    }
}

void Timer::stopAll() {
    auto v = runningTimers();
    for (auto& t : v) t->running_ = false;
    runningTimers().clear();
}

size_t Timer::runningCount() { return runningTimers().size(); }

} // namespace platform::core
