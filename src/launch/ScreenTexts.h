#pragma once
#include "platform/display/Geometry.h"
#include <string>
#include <vector>

namespace launch {

// A text the player can read, with the box its laid-out text covers, in design units of the
// 1080 x 1920 surface (the units of an input script's points).
struct ScreenText {
    platform::display::Rectangle box;
    std::string text;
};

// The texts on the screen as it is now, for tests: every text field with a text that is on
// the stage, shown (it and all its parents visible, with an opacity above zero and a scale that
// is not zero, and none of them used as a mask), and not wholly cut off by the visible screen,
// a clipping container or a mask. Texts are listed in drawing order (the ones drawn on top
// last); whether something opaque drawn above covers a text is not looked at.
class ScreenTexts {
public:
    static std::vector<ScreenText> visible();

    // One text a line: "X Y W H", a tab, and the text, the box in whole design units (rounded
    // out) and the text's line breaks, tabs and backslashes written as \n, \t and \\.
    static std::string format(const std::vector<ScreenText>& texts);

    // Writes `format(visible())` to `path`; false, with the reason in `error`, when it cannot.
    static bool write(const std::string& path, std::string* error);
};

} // namespace launch
