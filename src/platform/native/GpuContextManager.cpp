/*
 * Puts off making a GPU context until the runtime's next input phase: a request registers frame
 * work that removes itself when it runs, tries to create the context and passes on the result,
 * null included.
 */
#include "platform/native/GpuContextManager.h"
#include "platform/core/Runtime.h"

namespace platform::native {

GpuContextManager& GpuContextManager::get() {
    static GpuContextManager* m = new GpuContextManager(); // never destroyed, like the window
    return *m;
}

void GpuContextManager::requestContext(int width, int height,
                                       std::function<void(std::shared_ptr<GpuContext>)> created) {
    // The work must know its own handle to remove itself, but addFrameWork returns it only
    // afterwards, so both share this int.
    auto handle = std::make_shared<int>(0);
    *handle = core::Runtime::get().addFrameWork(core::Phase::Input, [this, handle, width, height,
                                                                     created = std::move(created)](double) {
        core::Runtime::get().removeFrameWork(*handle);
        if (pending_ == *handle) pending_ = 0;
        auto context = GpuContext::create(width, height);
        if (context) ++created_;
        if (created) created(context);
    });
    pending_ = *handle;
}

void GpuContextManager::reset() {
    if (pending_) core::Runtime::get().removeFrameWork(pending_);
    pending_ = 0;
    created_ = 0;
}

} // namespace platform::native
