#pragma once
#include "platform/display/DisplayObject.h"

namespace controls {

// What of a question's clock fades with the answer cells: its points, its icon and its bar's
// background. The clock widget above the controls gives them; a part not made yet is null.
class QuizClock {
public:
    virtual ~QuizClock() = default;
    virtual platform::display::DisplayObjectPtr pointsPart() const = 0;
    virtual platform::display::DisplayObjectPtr iconPart() const = 0;
    virtual platform::display::DisplayObjectPtr barPart() const = 0;
};

} // namespace controls
