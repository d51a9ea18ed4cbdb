/*
 * Turns a set of optional properties into a finished text field. A style name is plain text: three
 * small readers pick size, alignment and colour out of it by searching for words, so there is no
 * table of styles to keep in step. create() first settles each property, an explicit one winning
 * over what the style yields, then has Make::text build the field, and afterwards sets italics and
 * automatic sizing and attaches it. A missing width or height travels through as a negative
 * number, which later switches automatic sizing on. Nothing is kept between calls except the list
 * of style names.
 */
#include "tools/QuiboText.h"
#include "architecture/Fonts.h"
#include "dravik/tools/Make.h"
#include <cmath>

namespace tools {

using platform::display::TextField;
using platform::display::TextFieldAutoSize;

// The text of each constant is itself the data: the readers below search it for words, so changing
// a word here changes how the field looks. A new constant is not listed by styles() until it is
// entered there by hand.
const std::string QuiboText::BLACK_LARGE_LEFT = "black_large_left";
const std::string QuiboText::WHITE_LARGE_LEFT = "white_large_left";
const std::string QuiboText::GREEN_LARGE_LEFT = "green_large_left";
const std::string QuiboText::GRAY_LARGE_LEFT = "gray_large_left";
const std::string QuiboText::WHITE_MEDIUM_LEFT = "white_medium_left";
const std::string QuiboText::GREEN_MEDIUM_LEFT = "green_medium_left";
const std::string QuiboText::GRAY_MEDIUM_LEFT = "gray_medium_left";
const std::string QuiboText::BLUE_MEDIUM_LEFT = "blue_medium_left";
const std::string QuiboText::RED_MEDIUM_LEFT = "red_medium_left";
const std::string QuiboText::BLACK_MEDIUM_LEFT = "black_medium_left";
const std::string QuiboText::WHITE_SMALL_LEFT = "white_small_left";
const std::string QuiboText::GREEN_SMALL_LEFT = "green_small_left";
const std::string QuiboText::BLUE_SMALL_LEFT = "blue_small_left";
const std::string QuiboText::TURQ_SMALL_LEFT = "turq_small_left";
const std::string QuiboText::GRAY_SMALL_LEFT = "gray_small_left";
const std::string QuiboText::BLACK_SMALL_LEFT = "black_small_left";
const std::string QuiboText::BLACK_LARGE_RIGHT = "black_large_right";
const std::string QuiboText::WHITE_LARGE_RIGHT = "white_large_right";
const std::string QuiboText::GREEN_LARGE_RIGHT = "green_large_right";
const std::string QuiboText::GRAY_LARGE_RIGHT = "gray_large_right";
const std::string QuiboText::WHITE_MEDIUM_RIGHT = "white_medium_right";
const std::string QuiboText::GREEN_MEDIUM_RIGHT = "green_medium_right";
const std::string QuiboText::GRAY_MEDIUM_RIGHT = "gray_medium_right";
const std::string QuiboText::BLUE_MEDIUM_RIGHT = "blue_medium_right";
const std::string QuiboText::RED_MEDIUM_RIGHT = "red_medium_right";
const std::string QuiboText::BLACK_MEDIUM_RIGHT = "black_medium_right";
const std::string QuiboText::WHITE_SMALL_RIGHT = "white_small_right";
const std::string QuiboText::GREEN_SMALL_RIGHT = "green_small_right";
const std::string QuiboText::BLUE_SMALL_RIGHT = "blue_small_right";
const std::string QuiboText::GRAY_SMALL_RIGHT = "gray_small_right";
const std::string QuiboText::BLACK_SMALL_RIGHT = "black_small_right";
// These three hold no size word, so they come out at the fallback size of 25, the same as the tiny
// styles.
const std::string QuiboText::BLACK_RIGHT = "black_right";
const std::string QuiboText::GRAY_RIGHT = "gray_right";
const std::string QuiboText::WHITE_RIGHT = "white_right";
const std::string QuiboText::BLACK_LARGE = "black_large";
const std::string QuiboText::WHITE_LARGE = "white_large";
const std::string QuiboText::GREEN_LARGE = "green_large";
const std::string QuiboText::GRAY_LARGE = "gray_large";
const std::string QuiboText::TURQ_LARGE = "turq_large";
const std::string QuiboText::WHITE_MEDIUM = "white_medium";
const std::string QuiboText::GREEN_MEDIUM = "green_medium";
const std::string QuiboText::GRAY_MEDIUM = "gray_medium";
const std::string QuiboText::BLUE_MEDIUM = "blue_medium";
const std::string QuiboText::RED_MEDIUM = "red_medium";
const std::string QuiboText::BLACK_MEDIUM = "black_medium";
const std::string QuiboText::ORANGE_MEDIUM = "orange_medium";
const std::string QuiboText::TURQ_MEDIUM = "turq_medium";
const std::string QuiboText::WHITE_SMALL = "white_small";
const std::string QuiboText::GREEN_SMALL = "green_small";
const std::string QuiboText::BLUE_SMALL = "blue_small";
const std::string QuiboText::GRAY_SMALL = "gray_small";
const std::string QuiboText::BLACK_SMALL = "black_small";
// "tiny" is not a word styleSize() looks for; such a style gets 25 because it matches none of the
// larger sizes.
const std::string QuiboText::WHITE_TINY = "white_tiny";
const std::string QuiboText::BLACK_TINY_RIGHT = "black_tiny_right";
const std::string QuiboText::GRAY_TINY_RIGHT = "gray_tiny_right";
const std::string QuiboText::BLUE_TINY = "blue_tiny";
const std::string QuiboText::WHITE_XLARGE_RIGHT = "white_xlarge_right";
const std::string QuiboText::WHITE_XLARGE_LEFT = "white_xlarge_left";
const std::string QuiboText::WHITE_XLARGE = "white_xlarge";
const std::string QuiboText::BLACK_XLARGE = "black_xlarge";
const std::string QuiboText::GRAY_XLARGE = "gray_xlarge";
const std::string QuiboText::GREEN_XLARGE = "green_xlarge";

const std::vector<std::string>& QuiboText::styles() {
    // Built on the first call rather than at program start, so the constants it copies are already
    // constructed, unless a static initializer in another source file calls this first.
    static const std::vector<std::string> all = {
        BLACK_LARGE_LEFT, WHITE_LARGE_LEFT, GREEN_LARGE_LEFT, GRAY_LARGE_LEFT, WHITE_MEDIUM_LEFT, GREEN_MEDIUM_LEFT,
        GRAY_MEDIUM_LEFT, BLUE_MEDIUM_LEFT, RED_MEDIUM_LEFT, BLACK_MEDIUM_LEFT, WHITE_SMALL_LEFT, GREEN_SMALL_LEFT,
        BLUE_SMALL_LEFT, TURQ_SMALL_LEFT, GRAY_SMALL_LEFT, BLACK_SMALL_LEFT, BLACK_LARGE_RIGHT, WHITE_LARGE_RIGHT,
        GREEN_LARGE_RIGHT, GRAY_LARGE_RIGHT, WHITE_MEDIUM_RIGHT, GREEN_MEDIUM_RIGHT, GRAY_MEDIUM_RIGHT, BLUE_MEDIUM_RIGHT,
        RED_MEDIUM_RIGHT, BLACK_MEDIUM_RIGHT, WHITE_SMALL_RIGHT, GREEN_SMALL_RIGHT, BLUE_SMALL_RIGHT, GRAY_SMALL_RIGHT,
        BLACK_SMALL_RIGHT, BLACK_RIGHT, GRAY_RIGHT, WHITE_RIGHT, BLACK_LARGE, WHITE_LARGE,
        GREEN_LARGE, GRAY_LARGE, TURQ_LARGE, WHITE_MEDIUM, GREEN_MEDIUM, GRAY_MEDIUM,
        BLUE_MEDIUM, RED_MEDIUM, BLACK_MEDIUM, ORANGE_MEDIUM, TURQ_MEDIUM, WHITE_SMALL,
        GREEN_SMALL, BLUE_SMALL, GRAY_SMALL, BLACK_SMALL, WHITE_TINY, BLACK_TINY_RIGHT,
        GRAY_TINY_RIGHT, BLUE_TINY, WHITE_XLARGE_RIGHT, WHITE_XLARGE_LEFT, WHITE_XLARGE, BLACK_XLARGE,
        GRAY_XLARGE, GREEN_XLARGE};
    return all;
}

namespace {

// A plain substring search: case matters, while position and separators do not, so "left_white"
// reads the same as "white_left".
bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

double styleSize(const std::string& s) {
    // "xlarge" contains "large", so it has to be tested first; the other way round "white_xlarge"
    // would come out at 70 instead of 100.
    if (has(s, "xlarge")) return 100;
    if (has(s, "large")) return 70;
    if (has(s, "medium")) return 60;
    if (has(s, "small")) return 45;
    return 25;
}

std::string styleAlign(const std::string& s) {
    if (has(s, "left")) return "left";
    if (has(s, "right")) return "right";
    return "center";
}

uint32_t styleColor(const std::string& s) {
    if (has(s, "white")) return 0xFFFFFF;
    if (has(s, "green")) return 0x8EBD54;
    if (has(s, "gray")) return 0x58585B;
    if (has(s, "blue")) return 0x2B5592;
    if (has(s, "turq")) return 0x049FD9;
    if (has(s, "orange")) return 0xFFA000;
    // "black" has no test of its own: it ends here together with any style that names none of the
    // colours above.
    return 0x000000;
}

// The given value of the first of the names that is present.
const platform::core::Value* given(const QuiboText::Props& p, const char* a, const char* b = nullptr) {
    // The names are tried in order, so the second is only an alias: with both "size" and
    // "fontSize" given, "size" wins.
    for (const char* n : {a, b}) {
        // A null name must not reach find(), which would try to build a std::string from it.
        if (!n) continue;
        auto it = p.find(n);
        // An entry whose value is absent counts as not given, and the search goes on to the alias.
        // The pointer returned points into the map, so it is good only while that entry stays
        // there.
        if (it != p.end() && !it->second.isAbsent()) return &it->second;
    }
    return nullptr;
}

// A box side: the first of the two names with a value other than 0; none (-1) without one.
double side(const QuiboText::Props& p, const char* a, const char* b) {
    // given() is asked for one name at a time so that a 0 under the first name does not hide the
    // second: "w" 0 with "width" 200 gives 200.
    for (const char* n : {a, b}) {
        const platform::core::Value* v = given(p, n);
        if (!v) continue;
        const double d = v->asReal();
        // NaN and infinities are passed over like 0. A negative number is returned as it is, and
        // create() then treats it as no size, just like -1.
        if (std::isfinite(d) && d != 0) return d;
    }
    return -1;
}

} // namespace

platform::display::TextFieldPtr QuiboText::create(const platform::display::DisplayObjectPtr& parent, const Props& props) {
    // One pointer serves the lookups below: each condition assigns it and then tests it, so it is
    // read only where the property was found.
    const platform::core::Value* v = nullptr;
    // The style has to be settled first, since size, colour and horizontal alignment fall back on
    // it.
    const std::string style = (v = given(props, "style")) ? v->asText() : BLACK_MEDIUM;
    const double size = (v = given(props, "size", "fontSize")) ? v->asReal() : styleSize(style);
    // The mask keeps the lower 24 bits, the form styleColor() returns: 0xFF8EBD54 becomes
    // 0x8EBD54.
    const uint32_t color = (v = given(props, "color")) ? uint32_t(v->asInt()) & 0xFFFFFF : styleColor(style);
    const std::string halign = (v = given(props, "halign")) ? v->asText() : styleAlign(style);
    const std::string valign = (v = given(props, "valign")) ? v->asText() : "center";
    const bool bold = (v = given(props, "bold")) && v->asFlag();
    const bool italic = (v = given(props, "italic")) && v->asFlag();
    const double x = (v = given(props, "x")) ? v->asReal() : 0;
    const double y = (v = given(props, "y")) ? v->asReal() : 0;
    const double w = side(props, "w", "width");
    const double h = side(props, "h", "height");
    const std::string text = (v = given(props, "text")) ? v->asText() : "";
    const std::string font = (v = given(props, "font", "fontName")) ? v->asText() : architecture::Fonts::SYSTEM();

    auto field = dravik::tools::Make::text(nullptr, x, y, w, h, text, font, size, color, bold, halign, valign);
    if (!field) return nullptr;
    field->setItalic(italic);
    // With only "w" 300 given, w is 300 and h is -1, so the width stays fixed and the field grows
    // downwards. With both sides given no branch runs, and the sizing stays as Make::text left it.
    if (w < 0 && h < 0)
        field->setAutoSize(TextFieldAutoSize::BothDirections);
    else if (w < 0)
        field->setAutoSize(TextFieldAutoSize::Horizontal);
    else if (h < 0)
        field->setAutoSize(TextFieldAutoSize::Vertical);

    if (parent) {
        if (auto container = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(parent)) {
            container->addChild(field);
        } else if (auto grand = parent->parentShared()) {
            // The field becomes a sibling of the parent, so its position has to be counted from
            // the grandparent: a field at (10, 5) under a parent at (100, 50) moves to (110, 55).
            field->setPosition(field->x() + parent->x(), field->y() + parent->y());
            grand->addChild(field);
        }
    }
    // Without a parent, or with one that is neither a container nor inside another object, the
    // field comes back unattached and the caller has to add it.
    return field;
}

} // namespace tools
