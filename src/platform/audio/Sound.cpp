#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Runtime.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

namespace platform::audio {

std::shared_ptr<Sound> Sound::fromMemory(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    if (!SoundMixer::get().open()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c) return nullptr;
    return std::shared_ptr<Sound>(new Sound(c));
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

double Sound::length() const { return SoundMixer::get().bytesToMs(chunk_->alen); }

std::shared_ptr<SoundChannel> Sound::play(double startMs, int repeats, double volume) {
    auto& mixer = SoundMixer::get();
    if (!mixer.isOpen()) return nullptr;
    const double len = length();
    if (!(startMs >= 0)) startMs = 0;
    startMs = std::min(startMs, len);
    if (repeats < 0) repeats = INT_MAX;

    auto ch = std::shared_ptr<SoundChannel>(new SoundChannel(shared_from_this(), startMs, repeats, volume));
    ch->startedAt_ = core::Runtime::get().now();
    ch->playing_ = true;

    const uint64_t offset = std::min<uint64_t>(mixer.msToBytes(startMs), chunk_->alen);
    Mix_Chunk* what = chunk_;
    if (offset > 0 && offset < chunk_->alen) {
        ch->part_ = Mix_QuickLoad_RAW(chunk_->abuf + offset, Uint32(chunk_->alen - offset));
        what = ch->part_;
    } else if (offset >= chunk_->alen) {
        what = nullptr; // nothing left to hear: the channel only keeps time and ends at once
    }
    if (what) {
        ch->mixerChannel_ = mixer.acquire();
        if (ch->mixerChannel_ >= 0) {
            mixer.applyVolume(*ch);
            if (Mix_PlayChannel(ch->mixerChannel_, what, repeats) < 0) {
                mixer.release(ch->mixerChannel_);
                ch->mixerChannel_ = -1;
            }
        }
    }
    mixer.started(ch);
    return ch;
}

} // namespace platform::audio
