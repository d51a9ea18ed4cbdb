#pragma once
#include <cstdint>
#include <vector>

namespace platform::audio {

// What the first bytes of a sound file say, read without decoding it.
class SoundBytes {
public:
    // Whether `bytes` hold a RIFF-WAVE file whose format and data chunks are in place (with a
    // plain format: channels, rate and sample size above 0), or an Ogg stream that starts with its
    // first page. Such a sound can wait to be decoded until it is first played.
    static bool wellFormed(const std::vector<uint8_t>& bytes);
};

} // namespace platform::audio
