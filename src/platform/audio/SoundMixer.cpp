/*
 * Opens the sound output, hands out mixer channels and ends plays whose time is up. Sound::play()
 * takes a channel with acquire() and registers the play with started(); from then on active_
 * shares ownership of it until stop() or end() calls finished(). owned_ marks which SDL mixer
 * channels are taken, one flag per channel. tick() runs each frame and compares plays with the
 * runtime clock, so ends do not depend on callbacks from the device.
 */
#include "platform/audio/SoundMixer.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <string>

namespace platform::audio {

namespace {
constexpr int kInitialChannels = 16;

// ALSA reports each step of a failed device search on standard error itself (eight lines when
// there is no sound card); while a device is opened its reports are left out, and the mixer says
// in one line what came of it. SDL loads the same library, so the quiet handler is its too.
extern "C" void quietAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// Silences the reports for as long as an instance lives; a null handler gives ALSA its default
// back. Where the library or the function is not found, nothing happens.
class QuietAlsa {
public:
    QuietAlsa() { setHandler(reinterpret_cast<void*>(&quietAlsaReport)); }
    ~QuietAlsa() { setHandler(nullptr); }

private:
    static void setHandler(void* handler) {
        using SetHandler = int (*)(void*);
        static void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL); // kept for the process
        static auto set = lib ? reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
        if (set) set(handler);
    }
};

bool openDevice() {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Balances the init above, so that a second attempt starts the audio subsystem afresh with
        // the driver then chosen.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

SoundMixer& SoundMixer::get() {
    // Never destroyed: channels may still be stopped while the process exits.
    static SoundMixer* m = new SoundMixer;
    return *m;
}

SoundMixer::SoundMixer() {
    core::Runtime::get().addFrameWork(core::Phase::Timers, [](double) { SoundMixer::get().tick(); });
}

bool SoundMixer::open() {
    // Only the first call tries to open; after a failure later calls return false without another
    // search or warning.
    if (open_ || tried_) return open_;
    tried_ = true;
    bool ok = openDevice();
    if (!ok) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        // Override priority makes the hint win even over a driver set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = openDevice();
        // One line, whatever the search went through.
        core::Log::warn(ok ? "Audio: no sound device could be opened (" + why + "); the game plays without sound"
                           : "Audio: cannot open any sound output (" + why + "); the game plays without sound");
    }
    if (!ok) return false;
    Mix_Init(MIX_INIT_OGG);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with another format than the one asked for, so the
    // conversions use what it reports. 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame.
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        frequency_ = freq;
        frameBytes_ = channels * std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
    }
    owned_.assign(size_t(Mix_AllocateChannels(kInitialChannels)), false);
    open_ = true;
    return true;
}

double SoundMixer::bytesToMs(uint64_t bytes) const {
    // The integer division drops a partial frame: at 44100 Hz and 4 bytes per frame, 176400 bytes
    // are 44100 frames, or 1000 ms.
    return double(bytes / uint64_t(frameBytes_)) * 1000.0 / frequency_;
}

uint64_t SoundMixer::msToBytes(double ms) const {
    if (ms <= 0) return 0;
    // Rounding down to a frame before multiplying keeps an offset from splitting a sample: 10.01
    // ms at 44100 Hz is 441.44 frames, so 441, or 1764 bytes with 4-byte frames.
    return uint64_t(std::floor(ms * frequency_ / 1000.0)) * uint64_t(frameBytes_);
}

void SoundMixer::setVolume(double v) {
    if (!(v >= 0)) v = 0; // NaN too
    volume_ = std::min(v, 1.0);
    for (auto& ch : active_) applyVolume(*ch);
}

void SoundMixer::applyVolume(const SoundChannel& ch) const {
    if (ch.mixerChannel_ < 0) return;
    // Both volumes lie in 0..1 and SDL_mixer's scale ends at 128, so 0.5 times 0.5 gives 32.
    Mix_Volume(ch.mixerChannel_, int(std::lround(ch.volume_ * volume_ * MIX_MAX_VOLUME)));
}

void SoundMixer::stopAll() {
    // stop() removes the channel from active_, so the loop needs a copy; the copy also keeps each
    // channel alive meanwhile.
    auto snapshot = active_;
    for (auto& ch : snapshot) ch->stop();
}

void SoundMixer::tick() {
    if (active_.empty()) return;
    // End handlers may start or stop sounds, which changes active_. Going through a copy, the loop
    // skips a channel that an earlier handler has stopped, and leaves one just started to a later
    // tick.
    auto snapshot = active_;
    for (auto& ch : snapshot)
        if (ch->playing_ && ch->timeUp()) ch->end();
}

// Takes the lowest free channel. When all 16 are taken it asks for 32 and returns number 16, the
// first new one; if the mixer does not grow, it returns -1 and the play stays silent.
int SoundMixer::acquire() {
    for (size_t i = 0; i < owned_.size(); ++i)
        if (!owned_[i]) {
            owned_[i] = true;
            return int(i);
        }
    size_t n = owned_.size();
    int got = Mix_AllocateChannels(int(std::max<size_t>(n * 2, kInitialChannels)));
    if (got <= int(n)) return -1;
    owned_.resize(size_t(got), false);
    owned_[n] = true;
    return int(n);
}

void SoundMixer::release(int mixerChannel) {
    if (mixerChannel >= 0 && size_t(mixerChannel) < owned_.size()) owned_[size_t(mixerChannel)] = false;
}

void SoundMixer::started(std::shared_ptr<SoundChannel> ch) { active_.push_back(std::move(ch)); }

// This can release the last reference and destroy the channel, so a caller that still uses it must
// hold its own.
void SoundMixer::finished(const SoundChannel* ch) {
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const auto& c) { return c.get() == ch; }),
                  active_.end());
}


// The device stays open, and a failed opening stays remembered; only the plays and the volume are
// reset.
void SoundMixer::reset() {
    auto& m = SoundMixer::get();
    m.stopAll();
    m.setVolume(1.0);
}
} // namespace platform::audio
