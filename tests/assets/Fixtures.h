#pragma once
// Tiny generated asset files for the asset and audio tests.
#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void writeFile(const std::filesystem::path& p, const Bytes& b) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline void writeText(const std::filesystem::path& p, const std::string& s) { writeFile(p, Bytes(s.begin(), s.end())); }

inline Bytes readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PNG of w x h pixels. `quadrants` (top-left, top-right, bottom-left, bottom-right; RGBA as
// 0xRRGGBBAA) colour the four quarters; one colour fills it all.
inline void writePng(const std::filesystem::path& p, int w, int h, std::vector<uint32_t> quadrants) {
    if (quadrants.size() == 1) quadrants.assign(4, quadrants[0]);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error("surface");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = quadrants[size_t((y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0))];
            uint8_t* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = uint8_t(c >> 24);
            px[1] = uint8_t(c >> 16);
            px[2] = uint8_t(c >> 8);
            px[3] = uint8_t(c);
        }
    std::filesystem::create_directories(p.parent_path());
    if (IMG_SavePNG(s, p.string().c_str()) != 0) throw std::runtime_error("png");
    SDL_FreeSurface(s);
}

inline Bytes pngBytes(const std::filesystem::path& scratch, int w, int h, uint32_t rgba) {
    writePng(scratch, w, h, {rgba});
    auto b = readFile(scratch);
    std::filesystem::remove(scratch);
    return b;
}

// A WAV file of `ms` milliseconds: 16-bit mono PCM at 44100 Hz (the mixer's own rate), a soft tone.
inline Bytes wavBytes(double ms, int rate = 44100) {
    const uint32_t frames = uint32_t(std::llround(ms * rate / 1000.0));
    const uint32_t dataBytes = frames * 2;
    Bytes b;
    b.reserve(44 + dataBytes);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);            // PCM
    u16(1);            // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);            // block align
    u16(16);           // bits
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(uint16_t(int16_t(2000 * std::sin(2 * M_PI * 440.0 * i / rate))));
    return b;
}

// A zip archive of the given entries (name, bytes), written with libzip.
inline Bytes zipBytes(const std::filesystem::path& scratch, const std::vector<std::pair<std::string, Bytes>>& entries) {
    int err = 0;
    zip_t* za = zip_open(scratch.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) throw std::runtime_error("zip");
    // libzip reads the buffers when the archive is closed: they live until then.
    std::vector<std::unique_ptr<Bytes>> keep;
    for (auto& [name, bytes] : entries) {
        keep.push_back(std::make_unique<Bytes>(bytes));
        zip_source_t* src = zip_source_buffer(za, keep.back()->data(), keep.back()->size(), 0);
        if (!src || zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) throw std::runtime_error("zip add");
    }
    if (zip_close(za) != 0) throw std::runtime_error("zip close");
    auto b = readFile(scratch);
    std::filesystem::remove(scratch);
    return b;
}

} // namespace fixtures
