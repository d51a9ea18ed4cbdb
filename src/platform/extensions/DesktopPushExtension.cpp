/*
 * Makes a separate desktop channel for each call and ignores both sender ids, as that channel only
 * ever reports an error.
 */
#include "platform/extensions/DesktopPushExtension.h"
#include "platform/extensions/DesktopPushChannel.h"

namespace platform::extensions {

std::shared_ptr<PushChannel> DesktopPushExtension::create(const std::optional<std::string>&,
                                                          const std::optional<std::string>&) {
    return std::make_shared<DesktopPushChannel>();
}

} // namespace platform::extensions
