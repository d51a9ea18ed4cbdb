#pragma once
#include <cstdint>
#include <string>

namespace standin {

// Small generated PNG pictures for the links the service hands out: advertisement images and
// player photos. Each is a coloured card with a label, drawn with Cairo.
class Images {
public:
    // A card of `width` x `height` in `rgb` (0xRRGGBB) with `label` centred in white.
    static std::string card(int width, int height, uint32_t rgb, const std::string& label);
    // A square photo: a filled circle in `rgb` with the initials of `name`.
    static std::string photo(int size, uint32_t rgb, const std::string& name);
};

} // namespace standin
