// Sounds wait in their file's form until they are first played: loading keeps only the file's
// bytes, and what plays is the same as when they were decoded at once.
#include "assets/Fixtures.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundBytes.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Reset.h"
#include <SDL_mixer.h>
#include <cstring>
#include <gtest/gtest.h>

using platform::audio::Sound;
using platform::audio::SoundBytes;

namespace {

struct LazySoundTest : ::testing::Test {
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override { platform::core::Reset::all(); }
};

// `b` with the 32-bit little-endian `v` at `at`.
fixtures::Bytes with32(fixtures::Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    return b;
}

} // namespace

TEST_F(LazySoundTest, AWellFormedFileIsDecodedOnItsFirstPlay) {
    auto sound = Sound::fromMemory(fixtures::wavBytes(400, 22050));
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->decoded());
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    EXPECT_TRUE(sound->decoded());
    EXPECT_NEAR(sound->length(), 400, 1) << "resampled to the output rate, as before";
    EXPECT_TRUE(channel->playing());
}

TEST_F(LazySoundTest, TheDecodedSoundIsTheSameAsOneDecodedAtOnce) {
    const auto bytes = fixtures::wavBytes(250, 22050);
    auto lazy = Sound::fromMemory(bytes);
    ASSERT_TRUE(lazy);
    // What the mixer itself makes of the same bytes.
    Mix_Chunk* direct = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    ASSERT_NE(direct, nullptr);
    Mix_Chunk* decoded = lazy->chunk();
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->alen, direct->alen);
    EXPECT_EQ(std::memcmp(decoded->abuf, direct->abuf, direct->alen), 0);
    Mix_FreeChunk(direct);
    EXPECT_EQ(lazy->chunk(), decoded) << "decoded once";
}

TEST_F(LazySoundTest, BytesThatOnlyLookLikeASoundPlayNothing) {
    // A format tag no decoder knows: the header is in place, the sound is not.
    auto sound = Sound::fromMemory(with32(fixtures::wavBytes(100), 20, 0x00017777));
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->play());
    EXPECT_EQ(sound->length(), 0);
    EXPECT_FALSE(sound->play()) << "and it stays so";
}

TEST_F(LazySoundTest, WhatCountsAsAWellFormedFile) {
    const auto wav = fixtures::wavBytes(50);
    auto cut = [](fixtures::Bytes b, size_t n) {
        b.resize(n);
        return b;
    };
    fixtures::Bytes padded = wav; // an odd-sized chunk before the format, padded to even
    const uint8_t extra[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    padded.insert(padded.begin() + 12, std::begin(extra), std::end(extra));
    fixtures::Bytes ogg = {'O', 'g', 'g', 'S', 0, 0x02};
    ogg.resize(58, 0);
    fixtures::Bytes laterPage = ogg;
    laterPage[5] = 0;
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
        bool wellFormed;
    };
    const std::vector<Case> cases{
        {"a plain WAV", wav, true},
        {"a chunk of odd size before the format", padded, true},
        {"the data cut short", cut(wav, wav.size() - 10), false},
        {"no data chunk", cut(wav, 36), false},
        {"a format chunk cut short", cut(wav, 30), false},
        {"no channels", with32(wav, 20, 0x00000001), false},
        {"RIFF without WAVE", with32(wav, 8, 0x45564157 ^ 0x20202020), false},
        {"the first page of an Ogg stream", ogg, true},
        {"an Ogg page that starts no stream", laterPage, false},
        {"nothing", {}, false},
        {"a PNG", fixtures::Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundBytes::wellFormed(c.bytes), c.wellFormed) << c.what;
}
