#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::core {

// The phases of one frame, run in this order.
enum class Phase { Input = 0, Network, Timers, Animation, Draw, Count };

// The one-threaded runtime: owns the clock and the frame loop. In the application the clock is
// real; in tests (and the headless mode) it is virtual and moves only through `advance`.
class Runtime {
public:
    static Runtime& get();
    // Stops every timer and puts the clock, the frame count and the quit request back (tests).
    static void reset();

    static constexpr double kFrameSeconds = 1.0 / 60.0;

    bool isVirtual() const { return virtual_; }
    void setVirtual(bool v) { virtual_ = v; }

    // Seconds since the runtime started (virtual or real).
    double now() const;
    // Milliseconds since start, as a whole number.
    int64_t nowMs() const { return static_cast<int64_t>(now() * 1000.0 + 1e-6); }
    // Number of frames run so far.
    uint64_t frameCount() const { return frames_; }

    // Registers work for one phase of every frame; returns a handle for `removeFrameWork`.
    int addFrameWork(Phase phase, std::function<void(double dt)> fn);
    void removeFrameWork(int handle);

    // Runs one frame of `dt` seconds. With the virtual clock the clock moves by `dt` first.
    void frame(double dt = kFrameSeconds);
    // Virtual clock: runs frames of 1/60 s until `seconds` have passed.
    void advance(double seconds);
    // Real clock: runs frames at the given rate until `quit()`.
    void run(int fps = 60);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    Runtime();
    struct Work {
        int handle;
        Phase phase;
        std::function<void(double)> fn;
    };
    bool virtual_ = true;
    bool quitRequested_ = false;
    double virtualNow_ = 0;
    uint64_t startTicks_ = 0;
    uint64_t frames_ = 0;
    int nextHandle_ = 1;
    std::vector<Work> work_;
};

// A runtime timer: a period in milliseconds and a repeat count (0 = forever), independent of the
// tween engine. While running it is kept alive by the runtime; its handlers run in the Timers
// phase of a frame, once per elapsed period.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);

    void start();
    void stop();
    void reset(); // stops and sets currentCount to 0

    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delayMs_; }
    int repeatCount() const { return repeat_; }

    std::function<void()> onTimer;          // each period
    std::function<void()> onTimerComplete;  // after the last period (repeatCount > 0)

    // Runs due timers; called by the runtime in the Timers phase.
    static void tickAll();
    // Stops every running timer (test reset).
    static void stopAll();
    static size_t runningCount();

private:
    Timer(double delayMs, int repeatCount) : delayMs_(delayMs), repeat_(repeatCount) {}
    double delayMs_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    double nextDue_ = 0;    // seconds
};

} // namespace platform::core
