#pragma once
#include <cstdint>
#include <string>

namespace platform::render {

// Writes pictures as PNG files quickly: every row with the "up" filter (what is above it
// predicts a pixel well on screens of flat panels and text) and the fastest deflate level, so a
// full picture of a screen costs a few milliseconds rather than the best compression.
struct PngWriter {
    // Writes w x h pixels of 8-bit RGBA (rows `pitch` bytes apart) as an opaque RGB picture, or
    // keeping the alpha channel when `withAlpha`. False when the file cannot be written.
    static bool write(const std::string& path, const uint8_t* rgba, int w, int h, int pitch, bool withAlpha = false);
};

} // namespace platform::render
