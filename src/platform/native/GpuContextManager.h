#pragma once
#include "platform/native/GpuContext.h"
#include <functional>
#include <memory>

namespace platform::native {

// The runtime's manager of shared GPU contexts: hands out a context on request. The context is
// made in the next frame and handed over as an event would be, never inside the request; when
// no context can be made here the handler gets null.
class GpuContextManager {
public:
    static GpuContextManager& get();

    void requestContext(int width, int height, std::function<void(std::shared_ptr<GpuContext>)> created);
    // Contexts handed out so far.
    int created() const { return created_; }
    void reset();

private:
    GpuContextManager() = default;
    int created_ = 0;
    int pending_ = 0;
};

} // namespace platform::native
