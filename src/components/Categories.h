#pragma once
#include "controls/CategoryIcon.h"
#include "dravik/components/Component.h"
#include <cstdint>
#include <vector>

namespace components {

// The row of category circles above the quiz board: one per question of the room, each marked
// right or wrong as the match goes on.
class Categories : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    void init() override;
    void ready() override;
    // Each circle animates in (and with `populateIcons` pops its icon in), 0.3 + index/20 s
    // apart when animated, all at once otherwise.
    void show(bool populateIcons = false, bool animate = true);
    void showNextCircle();
    // Marks the circle of the 1-based question number; a number without a circle does nothing.
    void setStatus(int32_t questionNum, bool correct);

    std::vector<controls::CategoryIconPtr> icons;
    int32_t currentCircle = 0;
};

} // namespace components
