#include "dravik/utilities/SnapWindow.h"
#include "dravik/device/Screen.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include <cmath>

namespace dravik::utilities {

using platform::display::Point;
using platform::display::Rectangle;

bool SnapWindow::snapped = false;
int SnapWindow::snapDistance = 10;
int SnapWindow::borderOffset = 0;
Point SnapWindow::center;

namespace {
int watchHandle = 0;
Rectangle lastBounds;
bool moving = false;
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] { SnapWindow::reset(); });
} // namespace

void SnapWindow::reset() {
    disableSnap();
    snapped = false;
    snapDistance = 10;
    borderOffset = 0;
    center = {};
}

void SnapWindow::enableSnap() {
    auto& win = platform::render::Window::get();
    borderOffset = int((win.width() - device::Screen::width()) / 2);
    if (watchHandle) return;
    lastBounds = {double(win.x()), double(win.y()), double(win.width()), double(win.height())};
    // The platform reports a move only after it happened: a cancelled move is put back.
    watchHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Input, [](double) {
        auto& w = platform::render::Window::get();
        if (!w.sdlWindow() || moving) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(w.sdlWindow(), &x, &y);
        Rectangle now{double(x), double(y), double(w.width()), double(w.height())};
        if (now == lastBounds) return;
        auto target = onMove(lastBounds, now, w.displayBounds(), w.visibleBounds());
        if (target) {
            moving = true;
            w.setPosition(int(target->x), int(target->y));
            moving = false;
            lastBounds = {target->x, target->y, now.width, now.height};
        } else {
            lastBounds = now;
        }
    });
}

void SnapWindow::disableSnap() {
    if (watchHandle) platform::core::Runtime::get().removeFrameWork(watchHandle);
    watchHandle = 0;
}

bool SnapWindow::enabled() { return watchHandle != 0; }

std::optional<Point> SnapWindow::onMove(const Rectangle& before, const Rectangle& after,
                                        const std::vector<Rectangle>& displays, const std::vector<Rectangle>& visible) {
    center = {after.x + after.width / 2, after.y + after.height / 2};
    const double d = snapDistance;
    for (size_t i = 0; i < displays.size() && i < visible.size(); ++i) {
        if (!displays[i].contains(center.x, center.y)) continue;
        const Rectangle& v = visible[i];
        if (!snapped) {
            bool right = after.right() + d > v.right(), left = after.x - d < v.x;
            bool top = after.y < v.y + d, bottom = after.bottom() + d > v.bottom();
            std::optional<Point> to;
            if (right && top) to = Point{v.right() - after.width - borderOffset, v.y + borderOffset};
            else if (right && bottom) to = Point{v.right() - after.width - borderOffset, v.bottom() - after.height - borderOffset};
            else if (left && top) to = Point{v.x + borderOffset, v.y + borderOffset};
            else if (left && bottom) to = Point{v.x + borderOffset, v.bottom() - after.height - borderOffset};
            if (to) snapped = true;
            return to;
        }
        if (std::fabs(after.x - before.x) > d || std::fabs(after.y - before.y) > d) {
            snapped = false;
            return std::nullopt;
        }
        return Point{before.x, before.y};
    }
    return std::nullopt;
}

} // namespace dravik::utilities
