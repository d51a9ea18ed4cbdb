/*
 * Answers where the visible screen and the design area lie, reading the sources on each call and
 * caching nothing. With fullScreenNoStretch on, the basic sizes and edges come from
 * FullScreenExtension; otherwise they come from the window and the current stage, with the origin
 * at 0. The centre, scale and aspect ratio are built on those getters and so follow the same
 * choice.
 */
#include "dravik/device/Screen.h"
#include "dravik/base/Application.h"
#include "dravik/device/System.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "platform/native/DisplayList.h"
#include "platform/render/Window.h"
#include <algorithm>

namespace dravik::device {

using base::Application;
using fullscreen::FullScreenExtension;

namespace {
bool mode() { return Application::settings().fullScreenNoStretch; }
// The stage screens are placed on: the native stage in the display-list mode (there is no engine
// there), else the engine stage.
double engineW() {
    if (Application::settings().displayListMode) return platform::native::DisplayList::get().stage()->stageWidth();
    // Before an engine stage is set the size counts as 0, which scaleFactor() answers with 1.
    return Application::settings().engineStage ? Application::settings().engineStage->stageWidth() : 0;
}
double engineH() {
    if (Application::settings().displayListMode) return platform::native::DisplayList::get().stage()->stageHeight();
    return Application::settings().engineStage ? Application::settings().engineStage->stageHeight() : 0;
}
} // namespace

int Screen::width() { return mode() ? FullScreenExtension::screenWidth() : platform::render::Window::get().width(); }
int Screen::height() { return mode() ? FullScreenExtension::screenHeight() : platform::render::Window::get().height(); }
int Screen::left() { return mode() ? FullScreenExtension::screenLeft() : 0; }
int Screen::top() { return mode() ? FullScreenExtension::screenTop() : 0; }
int Screen::right() { return mode() ? FullScreenExtension::screenRight() : int(engineW()); }
int Screen::bottom() { return mode() ? FullScreenExtension::screenBottom() : int(engineH()); }
// Starts from left(), which may be negative: a screen 1280 wide centred over a design of 1080 has
// left -100, so the centre is -100 + 640 = 540.
double Screen::centerX() { return left() + width() / 2.0; }
double Screen::centerY() { return top() + height() / 2.0; }
int Screen::stageWidth() { return mode() ? FullScreenExtension::stageWidth() : int(engineW()); }
int Screen::stageHeight() { return mode() ? FullScreenExtension::stageHeight() : int(engineH()); }
int Screen::stageRight() { return mode() ? FullScreenExtension::stageWidth() : int(engineW()); }
int Screen::stageBottom() { return mode() ? FullScreenExtension::stageHeight() : int(engineH()); }

int Screen::letterBoxWidth() {
    // Both side margins together, in design units: 1280 - 1080 = 200.
    if (mode()) return FullScreenExtension::screenWidth() - FullScreenExtension::stageWidth();
    if (Application::settings().displayListMode) return platform::render::Window::get().screenWidth() - int(engineW());
    return int(engineW());
}

int Screen::letterBoxHeight() {
    if (mode()) return FullScreenExtension::screenHeight() - FullScreenExtension::stageHeight();
    if (Application::settings().displayListMode) return platform::render::Window::get().screenHeight() - int(engineH());
    return int(engineH());
}

double Screen::scaleFactor() {
    auto& win = platform::render::Window::get();
    double w = System::isMobile() ? win.screenWidth() : win.width();
    double h = System::isMobile() ? win.screenHeight() : win.height();
    int sw = stageWidth(), sh = stageHeight();
    if (sw <= 0 || sh <= 0) return 1;
    // The smaller ratio lets the whole design fit: 1080 x 1920 in a window of 540 x 1200 gives
    // min(0.5, 0.625) = 0.5.
    return std::min(w / sw, h / sh);
}

std::string Screen::aspectRatio() {
    long w = width(), h = height();
    if (w <= 0 || h <= 0) return std::to_string(w) + ":" + std::to_string(h);
    // Divides out common factors from 2 upwards; the inner loop repeats a factor while it fits
    // both. 1080:1920 becomes 135:240 by 2, 45:80 by 3 and 9:16 by 5.
    for (long d = 2; d < w || d < h; ++d) {
        while (w % d == 0 && h % d == 0) {
            w /= d;
            h /= d;
        }
    }
    return std::to_string(w) + ":" + std::to_string(h);
}

// Parses the reduced text back, so 9:16 gives 0.5625; a height of 0 gives 0 instead of a division
// by zero.
double Screen::aspectRatioFloat() {
    auto r = aspectRatio();
    auto p = r.find(':');
    double a = std::stod(r.substr(0, p)), b = std::stod(r.substr(p + 1));
    return b != 0 ? a / b : 0;
}

} // namespace dravik::device
