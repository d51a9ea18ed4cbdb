/*
 * Shows a count on a small disc, with creation and later updates both passing through shown so
 * that they keep the same limits.
 */
#include "controls/PowerupIconCount.h"
#include "architecture/Skins.h"
#include "dravik/tools/Make.h"
#include "tools/QuiboText.h"
#include <algorithm>

namespace controls {

// Clamping before the conversion keeps the text to two digits: 150 gives "99" and -3 gives "0".
std::string PowerupIconCount::shown(int32_t count) { return std::to_string(std::clamp(count, 0, 99)); }

std::shared_ptr<PowerupIconCount> PowerupIconCount::create(int32_t count) {
    auto badge = std::make_shared<PowerupIconCount>();
    badge->disc = dravik::tools::Make::image(badge, architecture::Skins::GREEN_CIRCLE_TINY);
    // Scaled before its width and height are read for the text box below.
    badge->disc->setScale(1.25);
    badge->field = tools::QuiboText::create(badge, {{"style", tools::QuiboText::WHITE_SMALL},
                                                    {"bold", true},
                                                    {"w", badge->disc->width()},
                                                    {"h", badge->disc->height()},
                                                    {"text", shown(count)}});
    return badge;
}

// The number itself is not stored here; the owner keeps the real count.
void PowerupIconCount::setCount(int32_t count) { field->setText(shown(count)); }

} // namespace controls
