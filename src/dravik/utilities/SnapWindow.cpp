/*
 * Watches the window's bounds in the input phase and pulls the window into a corner of the visible
 * area when a move brings it near two edges at once. enableSnap records the bounds and registers
 * the watch, which hands each change to onMove; that either lets the move stand or names the
 * position to put the window at. The shared State carries the snapped flag between moves,
 * switching onMove from looking for corners to holding the window until a larger step frees it.
 */
#include "dravik/utilities/SnapWindow.h"
#include "dravik/device/Screen.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include <cmath>

namespace dravik::utilities {

using platform::display::Point;
using platform::display::Rectangle;

SnapWindow::State& SnapWindow::state() {
    static State s;
    return s;
}

void SnapWindow::reset() {
    disableSnap(); // the watch goes before the state that names it
    state() = {};
}

void SnapWindow::enableSnap() {
    auto& win = platform::render::Window::get();
    // Half of what the window is wider than the screen area: 816 against 800 gives 8. It is worked
    // out again at each call, even when the watch already runs.
    state().borderOffset = int((win.width() - device::Screen::width()) / 2);
    if (state().watchHandle) return;
    state().lastBounds = {double(win.x()), double(win.y()), double(win.width()), double(win.height())};
    // The platform reports a move only after it happened: a cancelled move is put back.
    state().watchHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Input, [](double) {
        auto& w = platform::render::Window::get();
        if (!w.sdlWindow() || state().moving) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(w.sdlWindow(), &x, &y);
        Rectangle now{double(x), double(y), double(w.width()), double(w.height())};
        if (now == state().lastBounds) return;
        auto target = onMove(state().lastBounds, now, w.displayBounds(), w.visibleBounds());
        if (target) {
            state().moving = true;
            w.setPosition(int(target->x), int(target->y));
            state().moving = false;
            // Recording the target, not the place the user dragged to, keeps the snap from being
            // taken for another move at the next frame.
            state().lastBounds = {target->x, target->y, now.width, now.height};
        } else {
            state().lastBounds = now;
        }
    });
}

void SnapWindow::disableSnap() {
    if (state().watchHandle) platform::core::Runtime::get().removeFrameWork(state().watchHandle);
    state().watchHandle = 0;
}

bool SnapWindow::enabled() { return state().watchHandle != 0; }

std::optional<Point> SnapWindow::onMove(const Rectangle& before, const Rectangle& after,
                                        const std::vector<Rectangle>& displays, const std::vector<Rectangle>& visible) {
    state().center = {after.x + after.width / 2, after.y + after.height / 2};
    const double d = state().snapDistance;
    for (size_t i = 0; i < displays.size() && i < visible.size(); ++i) {
        // The display under the window's centre decides; displays and visible areas are paired by
        // index.
        if (!displays[i].contains(state().center.x, state().center.y)) continue;
        const Rectangle& v = visible[i];
        if (!state().snapped) {
            // With a visible area of 1920 by 1040 at 0,0, a distance of 10 and an offset of 8, an
            // 800 by 600 window at (1115, 5) is near the right (1925 > 1920) and the top (5 < 10),
            // so it goes to (1112, 8). One near edge alone leaves the move as it is.
            bool right = after.right() + d > v.right(), left = after.x - d < v.x;
            bool top = after.y < v.y + d, bottom = after.bottom() + d > v.bottom();
            std::optional<Point> to;
            if (right && top) to = Point{v.right() - after.width - state().borderOffset, v.y + state().borderOffset};
            else if (right && bottom) to = Point{v.right() - after.width - state().borderOffset, v.bottom() - after.height - state().borderOffset};
            else if (left && top) to = Point{v.x + state().borderOffset, v.y + state().borderOffset};
            else if (left && bottom) to = Point{v.x + state().borderOffset, v.bottom() - after.height - state().borderOffset};
            if (to) state().snapped = true;
            return to;
        }
        // The step is measured from the last seen bounds, which stay at the corner while the
        // window is held, so small steps don't add up. A step of exactly the distance is still
        // held.
        if (std::fabs(after.x - before.x) > d || std::fabs(after.y - before.y) > d) {
            state().snapped = false;
            return std::nullopt;
        }
        return Point{before.x, before.y};
    }
    return std::nullopt;
}

} // namespace dravik::utilities
