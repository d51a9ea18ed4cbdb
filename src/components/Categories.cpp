/*
 * Builds one circle per question of the current room, spaced evenly across the screen, then
 * reveals and marks them as the match goes on. init fills icons, ready places the row above the
 * quiz board, and show, showNextCircle and setStatus later pick circles out of icons by position.
 * Without a room icons stays empty, and those three calls do nothing.
 */
#include "components/Categories.h"
#include "architecture/game/Room.h"
#include "components/Quiz.h"
#include "components/Timer.h"
#include <algorithm>
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"

ZV_CLASS_DEF(components::Categories, "components", dravik::components::Component)

namespace components {

using architecture::game::Room;
using controls::CategoryIcon;
using dravik::device::Screen;

void Categories::init() {
    setTouchable(false);
    icons.clear();
    auto room = Room::state().current;
    if (!room) return;
    const size_t n = room->questions.size();
    const double d = CategoryIcon::unit();
    auto me = std::static_pointer_cast<Categories>(shared_from_this());
    for (size_t i = 0; i < n; ++i) {
        const auto& q = room->questions[i];
        // The centres divide the width into n + 1 equal gaps: 4 circles on a screen 1000 wide
        // stand at 200, 400, 600 and 800.
        const double cx = Screen::width() * double(i + 1) / double(n + 1);
        icons.push_back(CategoryIcon::create(me, cx - d / 2, 0, q->categoryID, q->multiplier));
    }
}

void Categories::ready() {
    setX(Screen::left());
    auto screen = parentScene();
    if (!screen || screen->className() != "Game") return;
    auto quiz = screen->getComponent<Quiz>();
    if (!quiz) return;
    // 25 above the board, whose clock stands out above its top edge.
    double top = quiz->y();
    // The smaller y is the higher edge, so the row clears whichever of the board and the clock
    // reaches further up.
    if (auto clock = screen->getComponent<Timer>(); clock && clock->icon) top = std::min(top, clock->y() + clock->icon->y());
    setY(top - 25 - CategoryIcon::unit());
}

void Categories::show(bool populateIcons, bool animate) {
    for (size_t i = 0; i < icons.size(); ++i) {
        const double delay = animate ? 0.3 + double(i) / 20 : 0;
        icons[i]->animateIn(delay);
        if (populateIcons) icons[i]->popIn(delay);
    }
}

void Categories::showNextCircle() {
    // Once the last circle has popped in, further calls change nothing.
    if (currentCircle < 0 || size_t(currentCircle) >= icons.size()) return;
    icons[size_t(currentCircle)]->popIn();
    ++currentCircle;
}

void Categories::setStatus(int32_t questionNum, bool correct) {
    if (questionNum < 1 || size_t(questionNum) > icons.size()) return;
    icons[size_t(questionNum) - 1]->onQuestionAnswer(correct);
}

} // namespace components
