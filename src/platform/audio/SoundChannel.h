#pragma once
#include "platform/display/Event.h"
#include <memory>

struct Mix_Chunk;

namespace platform::audio {

class Sound;

// One playing instance of a sound. Its position is counted on the runtime clock from the moment
// it started. When it has played all its repeats it dispatches SOUND_COMPLETE (in the Timers phase
// of a frame); `stop` ends it without that event. The mixer keeps a playing channel alive.
class SoundChannel : public display::EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    ~SoundChannel() override;
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Milliseconds into the sound: while playing, where the play is now (within the sound, also
    // while repeating); after `stop`, where it was stopped; after the natural end, the length.
    double position() const;

    // The channel's own volume (0..1); the global volume of the mixer applies on top.
    double volume() const { return volume_; }
    void setVolume(double v);

    void stop();
    bool playing() const { return playing_; }

    const std::shared_ptr<Sound>& sound() const { return sound_; }
    double startPosition() const { return startMs_; }
    int repeats() const { return repeats_; }

protected:
    std::shared_ptr<void> keepAlive() override { return shared_from_this(); }

private:
    friend class Sound;
    friend class SoundMixer;
    SoundChannel(std::shared_ptr<Sound> s, double startMs, int repeats, double volume);
    // Milliseconds since the start, on the runtime clock.
    double elapsed() const;
    double segment() const;           // one pass: from the start position to the end
    bool timeUp() const;
    void halt();                      // stops the mixer channel and frees the part chunk
    void end();                       // natural end: halt, then the event

    std::shared_ptr<Sound> sound_;
    double startMs_;
    int repeats_;
    double volume_;
    double startedAt_ = 0;            // runtime seconds
    double finalPosition_ = 0;
    bool playing_ = false;
    int mixerChannel_ = -1;
    Mix_Chunk* part_ = nullptr;       // the sound from startMs_ on (points into the sound's data)
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

} // namespace platform::audio
