#pragma once
#include "platform/extensions/PushChannel.h"
#include <memory>

namespace platform::extensions {

// A desktop has no push service: registering reports, on the next frame, the error
// "Push notifications are not available on this device".
class DesktopPushChannel : public PushChannel, public std::enable_shared_from_this<DesktopPushChannel> {
public:
    static constexpr const char* kUnavailable = "Push notifications are not available on this device";
    void registerDevice() override;
};

} // namespace platform::extensions
