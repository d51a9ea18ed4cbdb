/*
 * Holds a PNG file's bytes until its pixels are first wanted. The factory checks only the
 * signature and header, so texture() can still fail; its first call decodes and frees the bytes,
 * and later calls return the same result.
 */
#include "platform/assets/PendingImage.h"
#include "platform/core/Log.h"
#include <cstring>

namespace platform::assets {

namespace {
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }
} // namespace

std::shared_ptr<PendingImage> PendingImage::of(const std::vector<uint8_t>& bytes, std::string source) {
    // The signature, then the header chunk first: its length (13), "IHDR", a width and a height.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes hold the signature (8), the chunk's length and type (4 each), its 13 data bytes and
    // its checksum (4).
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0) return nullptr;
    if (be32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return nullptr;
    const uint32_t w = be32(bytes.data() + 16), h = be32(bytes.data() + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return nullptr;
    std::shared_ptr<PendingImage> p(new PendingImage);
    p->bytes_ = bytes;
    p->source_ = std::move(source);
    return p;
}

std::shared_ptr<display::Texture> PendingImage::texture() {
    if (decoded_) return texture_;
    // Set before decoding, so a failed decode is neither tried nor logged again.
    decoded_ = true;
    texture_ = display::Texture::fromMemory(bytes_);
    std::vector<uint8_t>().swap(bytes_);
    if (!texture_) core::Log::warn("Asset not loaded (not a readable image): " + source_);
    return texture_;
}

} // namespace platform::assets
