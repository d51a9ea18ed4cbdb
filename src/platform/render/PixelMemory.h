#pragma once

namespace platform::render {

// Pixel buffers (textures, surfaces, pictures, rasterised texts) are most of what this program
// allocates, many of them megabytes, made and freed all the time. By default the C library
// serves a block from its heap once a block of that size has been freed, and a freed block in
// the middle of the heap stays resident. `keepApart` has every block of at least `kApart` bytes
// mapped on its own, so that freeing it gives its memory back at once. Called when a window or
// headless surface is opened; does nothing where the C library has no such setting.
struct PixelMemory {
    static constexpr int kApart = 128 * 1024;
    static void keepApart();
};

} // namespace platform::render
