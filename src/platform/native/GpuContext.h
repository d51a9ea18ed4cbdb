#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::native {

// An OpenGL context of the 3D layer with an off-screen frame buffer of its own size. It is made
// through EGL without any window surface (Mesa serves it in a window and headless alike, on the
// GPU or in software), so the 3D view draws the same way everywhere; its pixels are read back
// and composited by the window's renderer between the scene graph and the native display list.
class GpuContext {
public:
    // A new context of w x h pixels, or null when no OpenGL context can be made here.
    static std::shared_ptr<GpuContext> create(int width, int height);
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    // Resizes the frame buffer.
    void configureBackBuffer(int width, int height);
    // Makes the context current, with its frame buffer bound.
    bool makeCurrent();
    // Clears colour and depth to `rgb` with `alpha`.
    void clear(uint32_t rgb, double alpha);
    // Finishes drawing and copies the frame buffer into straight RGBA rows, top first.
    void present(std::vector<uint8_t>& rgba);
    // The renderer's name ("llvmpipe ...").
    const char* renderer() const;

private:
    GpuContext() = default;
    void releaseBuffers();
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
};

} // namespace platform::native
