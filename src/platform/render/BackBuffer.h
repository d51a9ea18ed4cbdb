#pragma once
#include <SDL.h>

namespace platform::render {

// Whether what a window's renderer draws stays in its back buffer after it is shown, so the next
// frame may be drawn over it only where it changed. True for SDL's software renderer (it draws
// into the window's own surface) and for Mesa's software rasterisers on X11, which show a frame
// by copying it out of a back buffer that is never swapped. Not assumed for GPU drivers, whose
// buffers are swapped and hold an older frame, or nothing, after a present.
struct BackBuffer {
    static bool keptAfterPresent(SDL_Renderer* renderer);
    // The same from what the renderer tells: its flags, SDL's video driver and the OpenGL
    // renderer's name (empty when the renderer does not draw through OpenGL).
    static bool keptAfterPresent(bool software, const char* videoDriver, const char* glRenderer);
};

} // namespace platform::render
