/*
 * Judges from a file's headers alone whether decoding it can be put off. A WAVE file is walked
 * chunk by chunk up to its data, while for Ogg the start of the first page is enough; a true
 * result does not promise that the sound decodes.
 */
#include "platform/audio/SoundBytes.h"
#include <cstring>

namespace platform::audio {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool isTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

bool wellFormedWave(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || !isTag(b.data(), "RIFF") || !isTag(b.data() + 8, "WAVE")) return false;
    bool format = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        // Held in 64 bits so that the sums below cannot wrap for a size near 4 GiB.
        const uint64_t size = le32(chunk + 4);
        if (isTag(chunk, "fmt ")) {
            if (size < 16 || at + 8 + size > b.size()) return false;
            const uint8_t* f = chunk + 8;
            format = le16(f) != 0 && le16(f + 2) > 0 && le32(f + 4) > 0 && le16(f + 14) > 0;
            if (!format) return false;
        } else if (isTag(chunk, "data")) {
            // The first data chunk settles the answer: the format must have come before it, and
            // its samples must be complete.
            return format && size > 0 && at + 8 + size <= b.size();
        }
        // A chunk of 5 bytes at 12 is followed by one pad byte, so the next starts at 12 + 8 + 5 +
        // 1 = 26.
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return false;
}

// 27 bytes is the fixed part of an Ogg page header.
bool wellFormedOgg(const std::vector<uint8_t>& b) {
    // "OggS", stream structure version 0, and the first page of a stream.
    return b.size() >= 27 && isTag(b.data(), "OggS") && b[4] == 0 && (b[5] & 0x02) != 0;
}

} // namespace

bool SoundBytes::wellFormed(const std::vector<uint8_t>& bytes) { return wellFormedWave(bytes) || wellFormedOgg(bytes); }

} // namespace platform::audio
