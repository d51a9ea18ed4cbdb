/*
 * Holds the one push extension in use and creates the desktop one on demand when the slot is
 * empty.
 */
#include "platform/extensions/PushExtension.h"
#include "platform/extensions/DesktopPushExtension.h"

namespace platform::extensions {

namespace {
std::shared_ptr<PushExtension>& installed() {
    static std::shared_ptr<PushExtension> e;
    return e;
}
} // namespace

std::shared_ptr<PushExtension> PushExtension::current() {
    auto& e = installed();
    if (!e) e = std::make_shared<DesktopPushExtension>();
    return e;
}

void PushExtension::install(std::shared_ptr<PushExtension> extension) {
    installed() = std::move(extension);
}


// The next `current()` makes a new desktop extension, with its sandbox and badge settings at their
// defaults.
void PushExtension::reset() { installed().reset(); }
} // namespace platform::extensions
