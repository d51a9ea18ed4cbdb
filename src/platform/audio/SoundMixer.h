#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

class SoundChannel;

// The one audio output, on SDL2_mixer. It opens the device on first use (the configured driver,
// and when no real device can be opened, SDL's silent dummy driver, so sounds still load and
// channels still keep time), keeps the global volume and the running channels, and ends the
// channels that have played all their repeats. Ends are taken from the runtime clock, once per
// frame in the Timers phase, so they come at the same moments on a real device, on the dummy
// driver and on the virtual clock.
class SoundMixer {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    static SoundMixer& get();

    // Opens the output once; true while it is open.
    bool open();
    bool isOpen() const { return open_; }

    // The output format: sample frames per second, bytes per sample frame.
    int frequency() const { return frequency_; }
    int frameBytes() const { return frameBytes_; }
    // Milliseconds of sound in `bytes` of decoded output data.
    double bytesToMs(uint64_t bytes) const;
    // Bytes of decoded output data for `ms` milliseconds, on a whole sample frame.
    uint64_t msToBytes(double ms) const;

    // The global volume (0..1), applied on top of every channel's own volume.
    double volume() const { return volume_; }
    void setVolume(double v);

    // Stops every running channel (no end events).
    void stopAll();
    // Channels that are playing now.
    size_t activeCount() const { return active_.size(); }

    // Ends channels whose time is up (their end events run here). Runs each frame.
    void tick();

    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

private:
    friend class Sound;
    friend class SoundChannel;
    SoundMixer();
    // A mixer channel for a new play (grows the mixer's channel count when all are taken).
    int acquire();
    void release(int mixerChannel);
    void started(std::shared_ptr<SoundChannel> ch);
    void finished(const SoundChannel* ch);
    // Applies the channel's volume times the global volume to its mixer channel.
    void applyVolume(const SoundChannel& ch) const;

    bool open_ = false;
    bool tried_ = false;
    int frequency_ = 44100;
    int frameBytes_ = 4;
    double volume_ = 1.0;
    std::vector<bool> owned_;
    std::vector<std::shared_ptr<SoundChannel>> active_;
};

} // namespace platform::audio
