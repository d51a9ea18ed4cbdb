/*
 * Converts alignments to and from their lowercase names, which text fields use for their
 * properties; names must match exactly, or the caller's fallback is returned.
 */
#include "platform/display/TextFormat.h"

namespace platform::display {

HAlign TextFormat::hAlignFromText(const std::string& s, HAlign fallback) {
    if (s == "left") return HAlign::Left;
    if (s == "center") return HAlign::Center;
    if (s == "right") return HAlign::Right;
    return fallback;
}

VAlign TextFormat::vAlignFromText(const std::string& s, VAlign fallback) {
    if (s == "top") return VAlign::Top;
    if (s == "center") return VAlign::Center;
    if (s == "bottom") return VAlign::Bottom;
    return fallback;
}

// Center goes through the default branch, so every input yields a valid string.
const char* TextFormat::toText(HAlign a) {
    switch (a) {
    case HAlign::Left: return "left";
    case HAlign::Right: return "right";
    default: return "center";
    }
}

const char* TextFormat::toText(VAlign a) {
    switch (a) {
    case VAlign::Top: return "top";
    case VAlign::Bottom: return "bottom";
    default: return "center";
    }
}

} // namespace platform::display
