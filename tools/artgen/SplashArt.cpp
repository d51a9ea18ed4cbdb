/*
 * Draws two 560-pixel discs that differ only in fill: a faint white halo of radius 276, the
 * coloured disc of radius 262, then a half-transparent ring.
 */
#include "SplashArt.h"

namespace artgen {

namespace {
void splashCircle(Canvas& c, uint32_t fill) {
    const double r = c.width() / 2.0;
    c.disc(r, r, r - 4, palette::WHITE, 0.35);
    c.disc(r, r, r - 18, fill);
    c.ring(r, r, r - 40, 6, palette::WHITE, 0.5);
}
} // namespace

std::vector<Picture> splashArt() {
    return {
        {"orangeSplashCircle", "rest", 560, 560, [](Canvas& c) { splashCircle(c, palette::ORANGE); }},
        {"blueSplashCircle", "rest", 560, 560, [](Canvas& c) { splashCircle(c, palette::DARK_BLUE); }},
    };
}

} // namespace artgen
