// Pictures written fast still hold every pixel exactly: read back, each one is what was written,
// opaque; a file that cannot be made is reported, not left half written as success.
#include "platform/display/Texture.h"
#include "platform/render/PngWriter.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <vector>

using platform::display::Texture;
using platform::render::PngWriter;

namespace {

// Flat runs, a gradient and noise on rows that differ, so every filter path and long and short
// matches of the compressor are met; the alpha channel varies and must not show in the picture.
std::vector<uint8_t> pattern(int w, int h, int pitch) {
    std::vector<uint8_t> px(size_t(pitch) * h, 0xEE);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[size_t(y) * pitch + size_t(x) * 4];
            seed = seed * 1103515245u + 12345u;
            const bool noise = y % 7 == 3;
            p[0] = noise ? uint8_t(seed >> 24) : uint8_t(x < w / 2 ? 0xFF : x);
            p[1] = noise ? uint8_t(seed >> 16) : uint8_t(y * 3);
            p[2] = uint8_t((x + y) & 0xFF);
            p[3] = uint8_t(x * 7);
        }
    return px;
}

} // namespace

TEST(PngWriter, ReadsBackExactlyAndOpaque) {
    testsupport::TempDir dir;
    struct Size {
        int w, h, pitch;
    };
    for (const Size s : {Size{1, 1, 4}, Size{37, 19, 37 * 4 + 12}, Size{300, 200, 1200}}) {
        const auto px = pattern(s.w, s.h, s.pitch);
        const std::string path = dir.str() + "/p" + std::to_string(s.w) + ".png";
        ASSERT_TRUE(PngWriter::write(path, px.data(), s.w, s.h, s.pitch)) << s.w;
        auto back = Texture::fromFile(path);
        ASSERT_TRUE(back) << s.w;
        ASSERT_EQ(back->width(), s.w);
        ASSERT_EQ(back->height(), s.h);
        int wrong = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const uint8_t* p = &px[size_t(y) * s.pitch + size_t(x) * 4];
                const uint32_t want = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | 0xFF;
                wrong += back->pixelAt(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << s.w << "x" << s.h;
    }
}

TEST(PngWriter, KeepsAlphaWhenAskedTo) {
    testsupport::TempDir dir;
    const auto px = pattern(16, 4, 64);
    ASSERT_TRUE(PngWriter::write(dir.str() + "/a.png", px.data(), 16, 4, 64, true));
    auto back = Texture::fromFile(dir.str() + "/a.png");
    ASSERT_TRUE(back);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(back->pixelAt(x, 1) & 0xFF, uint32_t(px[size_t(64 + x * 4 + 3)])) << x;
}

TEST(PngWriter, RefusesWhatItCannotWrite) {
    testsupport::TempDir dir;
    const auto px = pattern(4, 4, 16);
    EXPECT_FALSE(PngWriter::write(dir.str() + "/no/such/folder/a.png", px.data(), 4, 4, 16));
    EXPECT_FALSE(PngWriter::write(dir.str() + "/empty.png", px.data(), 0, 4, 16));
    EXPECT_FALSE(PngWriter::write(dir.str() + "/short.png", px.data(), 4, 4, 8)) << "rows shorter than the width";
    EXPECT_FALSE(PngWriter::write(dir.str() + "/null.png", nullptr, 4, 4, 16));
}
