/*
 * Keeps the time and state of one play. Position and end are worked out from the runtime clock and
 * the sound's length, not asked of the mixer, so a channel without a mixer channel behaves the
 * same. Both stop() and end() fix the final position, halt the output and leave the mixer's list;
 * only end() sends the event.
 */
#include "platform/audio/SoundChannel.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Runtime.h"
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
double clampVolume(double v) { return v >= 0 ? std::min(v, 1.0) : 0.0; }
} // namespace

SoundChannel::SoundChannel(std::shared_ptr<Sound> s, double startMs, int repeats, double volume)
    : sound_(std::move(s)), startMs_(startMs), repeats_(repeats), volume_(clampVolume(volume)),
      finalPosition_(startMs) {}

SoundChannel::~SoundChannel() { halt(); }

double SoundChannel::elapsed() const {
    return std::max(0.0, (core::Runtime::get().now() - startedAt_) * 1000.0);
}

double SoundChannel::segment() const { return sound_->length() - startMs_; }

bool SoundChannel::timeUp() const {
    const double seg = segment();
    if (seg <= 0) return true;
    // A 1000 ms sound started at 400 with 2 repeats has a segment of 600 and ends after 3 passes,
    // 1800 ms. The sum is done in double because repeats_ may be INT_MAX, and the small margin
    // absorbs rounding.
    return elapsed() >= seg * (double(repeats_) + 1.0) - 1e-3;
}

double SoundChannel::position() const {
    if (!playing_) return finalPosition_;
    const double seg = segment();
    if (seg <= 0) return startMs_;
    return startMs_ + std::fmod(elapsed(), seg);
}

void SoundChannel::setVolume(double v) {
    volume_ = clampVolume(v);
    if (playing_) SoundMixer::get().applyVolume(*this);
}

// The mixer channel is halted before part_ is freed, since the mixer may be reading it. Calling
// this again does nothing.
void SoundChannel::halt() {
    if (mixerChannel_ >= 0) {
        Mix_HaltChannel(mixerChannel_);
        SoundMixer::get().release(mixerChannel_);
        mixerChannel_ = -1;
    }
    if (part_) {
        Mix_FreeChunk(part_); // a chunk over the sound's data: frees only the chunk itself
        part_ = nullptr;
    }
}

void SoundChannel::stop() {
    if (!playing_) return;
    // Taken while playing_ is still true; afterwards position() would return the old final value.
    finalPosition_ = position();
    playing_ = false;
    halt();
    SoundMixer::get().finished(this);
}

void SoundChannel::end() {
    // finished() drops the mixer's reference, perhaps the last, so this one keeps the channel
    // alive through the event.
    auto self = shared_from_this();
    finalPosition_ = sound_->length();
    playing_ = false;
    halt();
    SoundMixer::get().finished(this);
    dispatchEventWith(SOUND_COMPLETE);
}

} // namespace platform::audio
