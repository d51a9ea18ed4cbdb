#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::audio {

class SoundChannel;

// A sound (WAV or OGG, or any other format SDL2_mixer decodes). A well-formed WAV or Ogg file is
// kept as its file's bytes and decoded into the output format when it is first played (or its
// length is asked); other bytes are decoded at once, to know whether they are a sound at all. Each
// `play` starts a new channel; several channels of one sound may play at once.
class Sound : public std::enable_shared_from_this<Sound> {
public:
    // Null when the bytes are not a sound the mixer can decode (or no output could be opened).
    static std::shared_ptr<Sound> fromMemory(const std::vector<uint8_t>& bytes);
    static std::shared_ptr<Sound> fromMemory(std::vector<uint8_t>&& bytes);
    static std::shared_ptr<Sound> fromFile(const std::string& path);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Length in milliseconds (0 when the bytes do not decode after all).
    double length() const;
    // Whether the sound is held decoded now.
    bool decoded() const { return chunk_ != nullptr; }

    // Starts a channel at `startMs` milliseconds into the sound. `repeats` is the number of extra
    // plays after the first (0 plays once, 1 twice, ...); every repeat starts again at `startMs`.
    // Returns null only when the output is not open or the bytes do not decode after all.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int repeats = 0, double volume = 1.0);

    // The decoded sound (decoding it now when it waits); null when its bytes do not decode.
    Mix_Chunk* chunk() const;

private:
    Sound() = default;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable std::vector<uint8_t> encoded_; // the file's bytes until decoded
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace platform::audio
