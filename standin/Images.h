#pragma once
#include <cstdint>
#include <string>

namespace standin {

// Generated PNG pictures for the links the service hands out: advertisement images and player
// photos, drawn with Cairo and Pango in the game's flat style.
class Images {
public:
    // A banner advertisement of `width` x `height` in `rgb` (0xRRGGBB) with `label` as its
    // headline and a "learn more" mark.
    static std::string banner(int width, int height, uint32_t rgb, const std::string& label);
    // A full-page advertisement. Its content stands in the top 1080 x 1920 centred across the
    // picture; its close mark is drawn inside the top right 360 x 360, where the game's close
    // area is. Rows below 1920 carry on the background for taller screens.
    static std::string fullPage(int width, int height, uint32_t rgb, const std::string& label);
    // A square photo: a portrait of a person on a disc of a light tint of `rgb`; the person's
    // look follows from `name`, so the same player always has the same photo.
    static std::string photo(int size, uint32_t rgb, const std::string& name);
};

} // namespace standin
