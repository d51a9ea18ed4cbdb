#pragma once
// A software-rendered target filled with a pattern, so that any blending shows in every channel;
// two of them compare pixel for pixel.
#include <SDL.h>
#include <cstdint>
#include <cstring>

namespace testsupport {

struct PatternTarget {
    const int w, h;
    SDL_Surface* surface;
    SDL_Renderer* renderer;

    PatternTarget(int width, int height)
        : w(width), h(height), surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {
        for (int y = 0; surface && y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = at(x, y);
                p[0] = uint8_t(x * 7);
                p[1] = uint8_t(y * 5);
                p[2] = uint8_t((x + y) * 3);
                p[3] = uint8_t(128 + (x ^ y) % 128);
            }
    }
    ~PatternTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    PatternTarget(const PatternTarget&) = delete;
    PatternTarget& operator=(const PatternTarget&) = delete;

    uint8_t* at(int x, int y) const {
        return static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
    }
    // How many pixels differ from those of `other`, a target of the same size.
    size_t differingFrom(const PatternTarget& other) const {
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += std::memcmp(at(x, y), other.at(x, y), 4) != 0;
        return n;
    }
};

} // namespace testsupport
