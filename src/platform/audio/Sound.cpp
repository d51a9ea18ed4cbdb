/*
 * Turns sound file bytes into a chunk in the mixer's output format and starts channels that play
 * it. Bytes whose headers look right wait in encoded_ and are decoded by chunk(), which both
 * length() and play() go through; others are decoded on loading. The mixer has to be open before a
 * sound is made, since decoding converts to its format. A started channel shares ownership of the
 * sound, so the samples outlive the play.
 */
#include "platform/audio/Sound.h"
#include "platform/audio/SoundBytes.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Log.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Runtime.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

namespace platform::audio {

namespace {
// The stream reads `bytes` in place, so they must last through this call; the 1 makes the loader
// close the stream, also on failure.
Mix_Chunk* decode(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    // The mixer converts into a buffer sized for the largest step of the conversion, several
    // times the sound it holds at the end; only the sound is kept.
    if (c && c->allocated && c->abuf && c->alen > 0)
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(c->abuf, c->alen))) c->abuf = fitted;
    return c;
}
} // namespace

std::shared_ptr<Sound> Sound::fromMemory(const std::vector<uint8_t>& bytes) { return fromMemory(std::vector<uint8_t>(bytes)); }

std::shared_ptr<Sound> Sound::fromMemory(std::vector<uint8_t>&& bytes) {
    // decode() passes the size to SDL as an int, so larger input is refused here.
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    if (!SoundMixer::get().open()) return nullptr;
    std::shared_ptr<Sound> sound(new Sound);
    if (SoundBytes::wellFormed(bytes)) {
        sound->encoded_ = std::move(bytes);
        return sound;
    }
    sound->chunk_ = decode(bytes);
    return sound->chunk_ ? sound : nullptr;
}

// A waiting sound is decoded at most once. The file's bytes are dropped whether that works or not,
// so after a failure both members are empty and later calls return null at once, without a second
// warning.
Mix_Chunk* Sound::chunk() const {
    if (chunk_ || encoded_.empty()) return chunk_;
    chunk_ = decode(encoded_);
    if (!chunk_) core::Log::warn("A sound could not be decoded: " + std::string(Mix_GetError()));
    std::vector<uint8_t>().swap(encoded_);
    return chunk_;
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromMemory(bytes);
}

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

double Sound::length() const {
    const Mix_Chunk* c = chunk();
    return c ? SoundMixer::get().bytesToMs(c->alen) : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int repeats, double volume) {
    auto& mixer = SoundMixer::get();
    if (!mixer.isOpen()) return nullptr;
    Mix_Chunk* const whole = chunk();
    if (!whole) return nullptr;
    const double len = length();
    // Written this way round so that NaN becomes 0 as well.
    if (!(startMs >= 0)) startMs = 0;
    startMs = std::min(startMs, len);
    // A negative count means the largest number of repeats, in practice endless play.
    if (repeats < 0) repeats = INT_MAX;

    auto ch = std::shared_ptr<SoundChannel>(new SoundChannel(shared_from_this(), startMs, repeats, volume));
    ch->startedAt_ = core::Runtime::get().now();
    ch->playing_ = true;

    // At 44100 Hz and 4 bytes per sample frame, 500 ms is 22050 frames, so the offset is 88200
    // bytes.
    const uint64_t offset = std::min<uint64_t>(mixer.msToBytes(startMs), whole->alen);
    Mix_Chunk* what = whole;
    if (offset > 0 && offset < whole->alen) {
        // This chunk points into the sound's samples without copying them. Because it begins at
        // the offset, the mixer's own looping returns there on each repeat.
        ch->part_ = Mix_QuickLoad_RAW(whole->abuf + offset, Uint32(whole->alen - offset));
        what = ch->part_;
    } else if (offset >= whole->alen) {
        what = nullptr; // nothing left to hear: the channel only keeps time and ends at once
    }
    if (what) {
        ch->mixerChannel_ = mixer.acquire();
        // With no mixer channel free, or if playing fails below, the play is silent but still
        // timed.
        if (ch->mixerChannel_ >= 0) {
            mixer.applyVolume(*ch);
            if (Mix_PlayChannel(ch->mixerChannel_, what, repeats) < 0) {
                mixer.release(ch->mixerChannel_);
                ch->mixerChannel_ = -1;
            }
        }
    }
    // Silent channels are registered too, so that tick() ends them and their end event is sent.
    mixer.started(ch);
    return ch;
}

} // namespace platform::audio
