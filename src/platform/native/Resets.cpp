// The native display list's and the 3D contexts' process-wide state, put back to its start by
// stage (see platform/core/Reset.h).
#include "platform/core/Reset.h"
#include "platform/native/DisplayList.h"
#include "platform/native/GpuContextManager.h"

namespace {

using platform::core::Reset;

const bool services = Reset::add(Reset::Stage::Services, [] {
    platform::native::GpuContextManager::get().reset();
    platform::native::DisplayList::get().reset();
});

} // namespace
