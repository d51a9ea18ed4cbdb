/*
 * Draws into an off-screen colour and depth buffer through EGL without a surface, and reads the
 * pixels back to memory. create makes the context current and allocates the buffers;
 * configureBackBuffer replaces them when the size changes. Clearing, drawing and present all act
 * on the current context, so makeCurrent must come first whenever another context may have been in
 * use.
 */
#include "platform/native/GpuContext.h"
// Must come before the GL headers, which declare the frame buffer functions only when it is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cstring>

namespace platform::native {

namespace {
EGLDisplay surfacelessDisplay() {
    // Set up once and shared by all contexts; a failure is remembered too and not tried again.
    static EGLDisplay d = [] {
        auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay dpy = get ? get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) return EGLDisplay(EGL_NO_DISPLAY);
        return dpy;
    }();
    return d;
}
} // namespace

std::shared_ptr<GpuContext> GpuContext::create(int width, int height) {
    EGLDisplay dpy = surfacelessDisplay();
    // EGL creates OpenGL ES contexts unless desktop OpenGL is bound first.
    if (dpy == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return nullptr;
    const EGLint attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint n = 0;
    if (!eglChooseConfig(dpy, attrs, &config, 1, &n) || n < 1) return nullptr;
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) return nullptr;
    std::shared_ptr<GpuContext> c(new GpuContext());
    c->display_ = dpy;
    c->context_ = ctx;
    // The object already owns the context here, so returning null also destroys it.
    if (!c->makeCurrent()) return nullptr;
    c->configureBackBuffer(width, height);
    return c;
}

GpuContext::~GpuContext() {
    if (!context_) return;
    // Buffer names belong to their context, so it must be current while they are deleted. It is
    // then released, because EGL puts off destroying a context that is still current.
    makeCurrent();
    releaseBuffers();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

bool GpuContext::makeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
    if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GpuContext::releaseBuffers() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zero marks the buffers as absent, which makeCurrent and configureBackBuffer test through
    // fbo_.
    fbo_ = color_ = depth_ = 0;
}

void GpuContext::configureBackBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the buffers and their contents, and does not make the context
    // current.
    if (fbo_ && width == w_ && height == h_) return;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return;
    releaseBuffers();
    w_ = width;
    h_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void GpuContext::clear(uint32_t rgb, double alpha) {
    glViewport(0, 0, w_, h_);
    // glClear obeys the scissor test and the write masks, so state left by earlier drawing could
    // leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, float(alpha));
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GpuContext::present(std::vector<uint8_t>& rgba) {
    glFinish();
    const size_t row = size_t(w_) * 4;
    std::vector<uint8_t> px(row * size_t(h_));
    // Rows must be packed without padding to fit px: at width 3 a row has 12 bytes, but an
    // alignment of 8 would stretch it to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom up; its colours come premultiplied by alpha.
    rgba.resize(px.size());
    for (int y = 0; y < h_; ++y) {
        // With a height of 4, output row 0 comes from GL row 3.
        const uint8_t* src = px.data() + row * size_t(h_ - 1 - y);
        uint8_t* dst = rgba.data() + row * size_t(y);
        for (int x = 0; x < w_; ++x) {
            const uint8_t* s = src + x * 4;
            uint8_t* d = dst + x * 4;
            uint8_t a = s[3];
            // Dividing by alpha undoes the premultiplication: a colour of 64 at alpha 128 becomes
            // 127. Colours above their alpha are capped at 255, and alpha 0 gives black instead of
            // a division by zero.
            for (int c = 0; c < 3; ++c) d[c] = a ? uint8_t(std::min(255, s[c] * 255 / a)) : 0;
            d[3] = a;
        }
    }
}

// Asks the current context; the string belongs to GL and must not be freed.
const char* GpuContext::renderer() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

} // namespace platform::native
