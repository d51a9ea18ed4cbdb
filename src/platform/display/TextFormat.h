#pragma once
#include <cstdint>
#include <string>

namespace platform::display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// How a text field looks: font family (by name, through fontconfig; a family that is not
// installed falls back to the system's default face), size in design units (the em height),
// colour 0xRRGGBB, bold, italic and the alignment of the text in the field's box.
struct TextFormat {
    std::string font = "Verdana";
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    HAlign horizontalAlign = HAlign::Center;
    VAlign verticalAlign = VAlign::Center;

    TextFormat() = default;
    TextFormat(std::string font, double size, uint32_t color = 0, HAlign h = HAlign::Center,
               VAlign v = VAlign::Center)
        : font(std::move(font)), size(size), color(color & 0xFFFFFF), horizontalAlign(h), verticalAlign(v) {}

    bool operator==(const TextFormat& o) const = default;

    // "left", "center", "right" / "top", "center", "bottom"; any other text gives the fallback.
    static HAlign hAlignFromText(const std::string& s, HAlign fallback = HAlign::Left);
    static VAlign vAlignFromText(const std::string& s, VAlign fallback = VAlign::Center);
    static const char* toText(HAlign a);
    static const char* toText(VAlign a);
};

} // namespace platform::display
