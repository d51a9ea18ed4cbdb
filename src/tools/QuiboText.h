#pragma once
#include "platform/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tools {

// Builds the game's text fields from a style name of a colour, a size and an alignment word
// ("white_medium_left"), plus optional properties that override what the style gives. Any text
// is accepted as a style; the constants name the usual ones.
//
// Reading a style, the first word found decides, in these orders:
//   size:   "xlarge" 100, "large" 70, "medium" 60, "small" 45, else 25;
//   align:  "left", "right", else centred;
//   colour: "white" 0xFFFFFF, "green" 0x8EBD54, "gray" 0x58585B, "blue" 0x2B5592,
//           "turq" 0x049FD9, "orange" 0xFFA000, else black (also "red").
class QuiboText {
public:
    using Props = std::map<std::string, platform::core::Value>;

    static const std::string BLACK_LARGE_LEFT, WHITE_LARGE_LEFT, GREEN_LARGE_LEFT, GRAY_LARGE_LEFT,
        WHITE_MEDIUM_LEFT, GREEN_MEDIUM_LEFT, GRAY_MEDIUM_LEFT, BLUE_MEDIUM_LEFT, RED_MEDIUM_LEFT,
        BLACK_MEDIUM_LEFT, WHITE_SMALL_LEFT, GREEN_SMALL_LEFT, BLUE_SMALL_LEFT, TURQ_SMALL_LEFT, GRAY_SMALL_LEFT,
        BLACK_SMALL_LEFT, BLACK_LARGE_RIGHT, WHITE_LARGE_RIGHT, GREEN_LARGE_RIGHT, GRAY_LARGE_RIGHT,
        WHITE_MEDIUM_RIGHT, GREEN_MEDIUM_RIGHT, GRAY_MEDIUM_RIGHT, BLUE_MEDIUM_RIGHT, RED_MEDIUM_RIGHT,
        BLACK_MEDIUM_RIGHT, WHITE_SMALL_RIGHT, GREEN_SMALL_RIGHT, BLUE_SMALL_RIGHT, GRAY_SMALL_RIGHT,
        BLACK_SMALL_RIGHT, BLACK_RIGHT, GRAY_RIGHT, WHITE_RIGHT, BLACK_LARGE, WHITE_LARGE, GREEN_LARGE, GRAY_LARGE,
        TURQ_LARGE, WHITE_MEDIUM, GREEN_MEDIUM, GRAY_MEDIUM, BLUE_MEDIUM, RED_MEDIUM, BLACK_MEDIUM, ORANGE_MEDIUM,
        TURQ_MEDIUM, WHITE_SMALL, GREEN_SMALL, BLUE_SMALL, GRAY_SMALL, BLACK_SMALL, WHITE_TINY, BLACK_TINY_RIGHT,
        GRAY_TINY_RIGHT, BLUE_TINY, WHITE_XLARGE_RIGHT, WHITE_XLARGE_LEFT, WHITE_XLARGE, BLACK_XLARGE, GRAY_XLARGE,
        GREEN_XLARGE;
    // The 62 style names above, in that order.
    static const std::vector<std::string>& styles();

    // A text field built from `props` (all optional): "style" (default "black_medium"); "size",
    // else "fontSize"; "color"; "halign"; "valign" (default "center"); "bold"; "italic"; "x", "y"
    // (cut to whole numbers); "w", else "width", and "h", else "height" (0 counts as not given);
    // "text"; "font", else "fontName" (default the system font). Without a width and a height the
    // field grows to its text both ways; without a width only, across; without a height only,
    // down. It is added to `parent` when one is given; a parent that cannot hold children hands
    // it to its own parent, shifted by the parent's position.
    static platform::display::TextFieldPtr create(const platform::display::DisplayObjectPtr& parent,
                                                  const Props& props = {});
};

} // namespace tools
