#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::audio {

class SoundChannel;

// A decoded sound (WAV or OGG, or any other format SDL2_mixer decodes), held in memory in the
// output format. Each `play` starts a new channel; several channels of one sound may play at once.
class Sound : public std::enable_shared_from_this<Sound> {
public:
    // Null when the bytes are not a sound the mixer can decode (or no output could be opened).
    static std::shared_ptr<Sound> fromMemory(const std::vector<uint8_t>& bytes);
    static std::shared_ptr<Sound> fromFile(const std::string& path);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Length in milliseconds.
    double length() const;

    // Starts a channel at `startMs` milliseconds into the sound. `repeats` is the number of extra
    // plays after the first (0 plays once, 1 twice, ...); every repeat starts again at `startMs`.
    // Returns null only when the output is not open.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int repeats = 0, double volume = 1.0);

    Mix_Chunk* chunk() const { return chunk_; }

private:
    explicit Sound(Mix_Chunk* c) : chunk_(c) {}
    Mix_Chunk* chunk_;
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace platform::audio
