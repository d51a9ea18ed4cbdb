#pragma once
#include "platform/display/Texture.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::assets {

// A PNG file loaded and not decoded yet: its pixels are made when something first looks the image
// up (or a region of an atlas drawn from it), once, and shared from then on.
class PendingImage {
public:
    // A pending image of `bytes` when they are a PNG file with a sane header; null otherwise (such
    // bytes are decoded at once, as before).
    static std::shared_ptr<PendingImage> of(const std::vector<uint8_t>& bytes, std::string source);

    // The decoded texture; null (with a warning, once) when the bytes do not decode after all.
    std::shared_ptr<display::Texture> texture();

private:
    PendingImage() = default;
    std::vector<uint8_t> bytes_;
    std::string source_;
    std::shared_ptr<display::Texture> texture_;
    bool decoded_ = false;
};

} // namespace platform::assets
