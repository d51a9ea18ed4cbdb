#pragma once
#include <cstdint>

namespace architecture::game {

// The game's named colours. Screens and widgets write the same values where they use them.
class ColorMap {
public:
    static constexpr uint32_t HALVEX_BLUE = 0x049FD9;
    static constexpr uint32_t LIGHT_BLUE = 0x049FD9;
    static constexpr uint32_t ICY_BLUE = 0xC4D6ED;
    static constexpr uint32_t BLUE = 0x2B5592;
    static constexpr uint32_t WHITE = 0xFFFFFF;
    static constexpr uint32_t OFF_WHITE = 0xEEEEEE;
    static constexpr uint32_t QUIZ_BLUE = 0x009FD3;
    static constexpr uint32_t LIGHT_GREEN = 0xABC233;
    static constexpr uint32_t GREEN = 0x8EBD54;
    static constexpr uint32_t LIGHT_GRAY = 0x9E9EA2;
    static constexpr uint32_t GRAY = 0x58585B;
    static constexpr uint32_t BLACK = 0x000000;
    static constexpr uint32_t YELLOW = 0xF8E71C;
    static constexpr uint32_t ORANGE = 0xFFA000;
    static constexpr uint32_t BRONZE = 0x8B572A;
    static constexpr uint32_t RED = 0xCF2030;
    // The colours of the three medal tiers.
    static constexpr uint32_t LEVEL_1 = 0x6CC04A;
    static constexpr uint32_t LEVEL_2 = 0xFFCC00;
    static constexpr uint32_t LEVEL_3 = 0xFF7300;
};

} // namespace architecture::game
