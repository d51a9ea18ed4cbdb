#pragma once
#include "platform/display/Event.h"
#include <functional>

namespace platform::input {

// The runtime's own stage and application object: it receives key and text events, window
// resizes and the application's life-cycle events: "invoke" (at start), "activate",
// "deactivate", "suspend" and the cancellable "closing" of the window (preventDefault keeps the
// window open). Each frame it takes SDL's events and turns them into these and into touches.
class NativeStage : public display::EventDispatcher {
public:
    // Forgets every listener and the pointer mapping; the event pump stays installed (tests).
    static void reset();
    static constexpr const char* INVOKE = "invoke";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* SUSPEND = "suspend";
    static constexpr const char* CLOSING = "closing";
    static constexpr const char* RESIZE = "resize";
    // The left button (or a finger) going down and up, with the window pixel as a
    // display::Point in the event's data; sent before the touch it also becomes.
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";

    static NativeStage& get();

    // Wires the SDL event pump into the Input phase of every frame (once).
    void install();
    // Maps window pixels to the touch root's coordinates (set by whoever sizes the view).
    std::function<void(double px, double py, double& x, double& y)> pixelToStage;

    // Test and platform helpers: the same events as SDL would give.
    void keyDown(int keyCode, uint32_t charCode = 0);
    void keyUp(int keyCode, uint32_t charCode = 0);
    void text(const std::string& utf8);
    // A press or release of the left button at window pixel (px, py), as SDL would give it.
    void mouseButton(bool down, double px, double py);
    // Dispatches "closing"; returns true when nobody prevented it (the window may close).
    bool requestClose();

    // Translates an SDL key code into the codes above.
    static int keyCodeFromSdl(int sdlKey);

    void pump();

private:
    NativeStage() = default;
    bool installed_ = false;
    bool mouseDown_ = false;
};

} // namespace platform::input
