#pragma once

namespace dravik::base {

// The names of the loading graphics that `Assets::load` can show while it loads.
struct Loading {
    static constexpr const char* SIMPLE_TEXT = "simpletext";
    static constexpr const char* SIMPLE_BAR = "simplebar";
    static constexpr const char* SPINNER = "spinner";
    static constexpr const char* TEXT_SPINNER = "text_spinner";
    static constexpr const char* CUBES_SCALE = "cubes_scale";
    static constexpr const char* CUBE_ROT = "cube_rot";
    static constexpr const char* CUBE_JUMP = "cube_jump";
};

} // namespace dravik::base
