/*
 * Gathers what SDL and OpenGL tell about a renderer, then judges those plain values in the other
 * overload, which needs no window. Whatever can't be found out counts as not kept.
 */
#include "platform/render/BackBuffer.h"
#include <cstring>
#include <string>

namespace platform::render {

bool BackBuffer::keptAfterPresent(bool software, const char* videoDriver, const char* glRenderer) {
    if (software) return true;
    if (!videoDriver || std::strcmp(videoDriver, "x11") != 0 || !glRenderer) return false;
    const std::string name(glRenderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

bool BackBuffer::keptAfterPresent(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0) return false;
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Stays null for the software renderer, for one not drawing through OpenGL and when no context
    // is current; without the software flag, null then gives false.
    const char* gl = nullptr;
    // Comparing six characters also lets longer names such as "opengles2" through.
    if (!software && info.name && std::strncmp(info.name, "opengl", 6) == 0) {
        // The renderer's context is the current one right after it is made.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kRenderer = 0x1F01; // GL_RENDERER
        if (SDL_GL_GetCurrentContext())
            if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
                gl = reinterpret_cast<const char*>(get(kRenderer));
    }
    return keptAfterPresent(software, SDL_GetCurrentVideoDriver(), gl);
}

} // namespace platform::render
