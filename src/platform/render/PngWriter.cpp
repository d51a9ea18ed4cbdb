/*
 * Streams an RGBA picture to a PNG file row by row and reports success only once the data is
 * flushed and the file closed without error. Two small owners release the file and the libpng
 * structures on the early returns.
 */
#include "platform/render/PngWriter.h"
#include <cstdio>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace platform::render {

namespace {
struct File {
    FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};
struct Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Png() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};
} // namespace

bool PngWriter::write(const std::string& path, const uint8_t* rgba, int w, int h, int pitch, bool withAlpha) {
    // A pitch above w * 4 is fine, since the padding after each row is skipped.
    if (!rgba || w <= 0 || h <= 0 || pitch < w * 4) return false;
    // Declared before the libpng owner, so it is destroyed after it and the file outlives the
    // structure writing to it.
    File file;
    file.f = std::fopen(path.c_str(), "wb");
    if (!file.f) return false;
    Png p;
    p.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!p.png) return false;
    p.info = png_create_info_struct(p.png);
    if (!p.info) return false;
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> row(size_t(w) * channels);
    // libpng reports errors by a long jump back here; nothing that needs a destructor is made
    // between this point and the calls that may jump.
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_init_io(p.png, file.f);
    png_set_IHDR(p.png, p.info, png_uint_32(w), png_uint_32(h), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(p.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(p.png, Z_BEST_SPEED);
    png_set_compression_strategy(p.png, Z_DEFAULT_STRATEGY);
    png_write_info(p.png, p.info);
    for (int y = 0; y < h; ++y) {
        // Widened before multiplying, so a large picture does not overflow int.
        const uint8_t* src = rgba + size_t(y) * size_t(pitch);
        if (withAlpha) {
            png_write_row(p.png, src);
            continue;
        }
        uint8_t* dst = row.data();
        // Alpha is dropped, not blended in: the colour bytes are copied as they are.
        for (int x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        png_write_row(p.png, row.data());
    }
    png_write_end(p.png, p.info);
    // Buffered bytes may fail to reach the disk only now, for instance when it is full.
    if (std::fflush(file.f) != 0) return false;
    const bool ok = std::ferror(file.f) == 0;
    const int closed = std::fclose(file.f);
    // Cleared so that the destructor does not close the file a second time.
    file.f = nullptr;
    return ok && closed == 0;
}

} // namespace platform::render
