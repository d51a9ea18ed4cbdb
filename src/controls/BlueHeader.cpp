/*
 * Builds a title band from a coloured quad and two text fields laid over it.
 */
#include "controls/BlueHeader.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "tools/QuiboText.h"

namespace controls {

using dravik::device::Screen;

// The children take the screen's offset while the header itself stays at 0, 0, so it fits a parent
// that isn't shifted. With a null parent the caller has to add the result itself.
std::shared_ptr<BlueHeader> BlueHeader::create(const Parent& parent, const std::string& text,
                                               const std::string& subtitleText) {
    auto h = std::make_shared<BlueHeader>();
    const double left = Screen::left(), top = Screen::top(), w = Screen::width();
    dravik::tools::Make::quad(h, left, top, w, HEIGHT, COLOR);
    h->title = tools::QuiboText::create(
        h, {{"style", "white_large"}, {"text", text}, {"x", left}, {"y", top}, {"w", w}, {"h", HEIGHT}});
    // The subtitle's box starts 200 - 75 = 125 below the top.
    h->subtitle = tools::QuiboText::create(h, {{"style", "white_small"}, {"text", subtitleText}, {"x", left},
                                               {"y", top + HEIGHT - SUBTITLE_HEIGHT}, {"w", w},
                                               {"h", SUBTITLE_HEIGHT}});
    if (parent) parent->addChild(h);
    return h;
}

} // namespace controls
