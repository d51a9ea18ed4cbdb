/*
 * Drains the SDL event queue once a frame, in the input phase, and turns it into keyboard, text,
 * mouse and window events on one shared dispatcher. The left mouse button also acts as finger 0 of
 * the touch processor, with positions converted by `pixelToStage` when it is set. `install` must
 * run once to hook `pump` into the frame loop. The key, text, mouse button and close methods can
 * also be called directly, without SDL events.
 */
#include "platform/input/NativeStage.h"
#include "platform/core/Runtime.h"
#include "platform/display/Geometry.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TouchProcessor.h"
#include <SDL.h>

namespace platform::input {

NativeStage& NativeStage::get() {
    // Never destroyed: objects that outlive main() still remove their listeners from it.
    static NativeStage* s = new NativeStage();
    return *s;
}

void NativeStage::install() {
    // A second registration would run `pump` twice a frame.
    if (installed_) return;
    installed_ = true;
    core::Runtime::get().addFrameWork(core::Phase::Input, [this](double) { pump(); });
}

int NativeStage::keyCodeFromSdl(int k) {
    // SDL's letter codes are lowercase ASCII, while the key codes here are uppercase: SDLK_c is
    // 99, which gives 65 + 2 = 67.
    if (k >= SDLK_a && k <= SDLK_z) return 65 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
    switch (k) {
    case SDLK_ESCAPE: return KeyboardEvent::ESCAPE;
    case SDLK_TAB: return KeyboardEvent::TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyboardEvent::ENTER;
    case SDLK_BACKSPACE: return KeyboardEvent::BACKSPACE;
    case SDLK_DELETE: return KeyboardEvent::DELETE_KEY;
    case SDLK_LEFT: return KeyboardEvent::LEFT;
    case SDLK_RIGHT: return KeyboardEvent::RIGHT;
    case SDLK_UP: return KeyboardEvent::UP;
    case SDLK_DOWN: return KeyboardEvent::DOWN;
    case SDLK_HOME: return KeyboardEvent::HOME;
    case SDLK_END: return KeyboardEvent::END;
    case SDLK_SPACE: return 32;
    // Left and right modifier keys share one code.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    // Other ASCII keys keep their own value, so a semicolon stays 59. Keys beyond that range, such
    // as F1, give 0.
    default: return k < 128 ? k : 0;
    }
}

void NativeStage::keyDown(int keyCode, uint32_t charCode) {
    // Shift and ctrl are left false here; key events read from SDL in `pump` carry the real
    // modifier state.
    KeyboardEvent e(display::Event::KEY_DOWN, keyCode, charCode);
    dispatchEvent(e);
}

void NativeStage::keyUp(int keyCode, uint32_t charCode) {
    KeyboardEvent e(display::Event::KEY_UP, keyCode, charCode);
    dispatchEvent(e);
}

void NativeStage::text(const std::string& utf8) {
    TextInputEvent e(utf8);
    dispatchEvent(e);
}

void NativeStage::mouseButton(bool down, double px, double py) {
    mouseDown_ = down;
    // Listeners get the position in window pixels, before the conversion below, and run before the
    // touch processor hears of the button.
    dispatchEventWith(down ? MOUSE_DOWN : MOUSE_UP, false, std::any(display::Point{px, py}));
    // Without a converter, pixels are taken as stage units.
    double x = px, y = py;
    if (pixelToStage) pixelToStage(px, py, x, y);
    if (down) TouchProcessor::get().begin(0, x, y);
    else TouchProcessor::get().end(0, x, y);
}

// Asks the listeners synchronously: true means that none of them prevented the default, so the
// caller may go on and quit.
bool NativeStage::requestClose() {
    display::Event e(CLOSING, false);
    dispatchEvent(e);
    return !e.isDefaultPrevented();
}

void NativeStage::pump() {
    // Without SDL's video or event subsystem there is no queue to read, so frames can run without
    // a window.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event ev;
    auto toStage = [this](double px, double py, double& x, double& y) {
        if (pixelToStage) pixelToStage(px, py, x, y);
        else { x = px; y = py; }
    };
    // Empties the whole queue, so events are handled in arrival order and none waits for the next
    // frame.
    while (SDL_PollEvent(&ev)) {
        double x = 0, y = 0;
        switch (ev.type) {
        case SDL_QUIT:
            if (requestClose()) core::Runtime::get().quit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (requestClose()) core::Runtime::get().quit();
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                dispatchEventWith(ACTIVATE);
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                dispatchEventWith(DEACTIVATE);
            } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                dispatchEventWith(SUSPEND);
            } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                dispatchEventWith(RESIZE);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons are dropped entirely: they send no mouse event and do not change
            // `mouseDown_`.
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            mouseButton(ev.type == SDL_MOUSEBUTTONDOWN, ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEMOTION:
            toStage(ev.motion.x, ev.motion.y, x, y);
            // While the left button is held, motion drags finger 0; otherwise it is only a hover,
            // with no finger down.
            if (mouseDown_) TouchProcessor::get().move(0, x, y);
            else TouchProcessor::get().hover(x, y);
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel step travels as a double, so listeners must any_cast to exactly that type,
            // not to int.
            display::Event e("mouseWheel", false, std::any(double(ev.wheel.y)));
            dispatchEvent(e);
            break;
        }
        case SDL_KEYDOWN: {
            // The character code is 0 because typed characters arrive separately, through
            // SDL_TEXTINPUT.
            KeyboardEvent e(display::Event::KEY_DOWN, keyCodeFromSdl(ev.key.keysym.sym), 0,
                            (ev.key.keysym.mod & KMOD_SHIFT) != 0, (ev.key.keysym.mod & KMOD_CTRL) != 0);
            dispatchEvent(e);
            break;
        }
        case SDL_KEYUP: {
            KeyboardEvent e(display::Event::KEY_UP, keyCodeFromSdl(ev.key.keysym.sym), 0,
                            (ev.key.keysym.mod & KMOD_SHIFT) != 0, (ev.key.keysym.mod & KMOD_CTRL) != 0);
            dispatchEvent(e);
            break;
        }
        case SDL_TEXTINPUT:
            text(ev.text.text);
            break;
        default:
            break;
        }
    }
}


// `installed_` stays set, since `pump` is still registered with the runtime; a later `install`
// therefore does nothing.
void NativeStage::reset() {
    NativeStage::get().removeEventListeners();
    NativeStage::get().pixelToStage = nullptr;
}
} // namespace platform::input
