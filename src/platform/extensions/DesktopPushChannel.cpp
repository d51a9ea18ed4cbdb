/*
 * Answers a registration with an error report from a timer, so a handler set just after the call
 * still gets it.
 */
#include "platform/extensions/DesktopPushChannel.h"
#include "platform/core/Runtime.h"

namespace platform::extensions {

void DesktopPushChannel::registerDevice() {
    // Held weakly: a channel dropped before the timer fires reports nothing.
    std::weak_ptr<DesktopPushChannel> weak = weak_from_this();
    auto t = core::Timer::create(0, 1);
    t->onTimer = [weak] {
        auto self = weak.lock();
        if (self && self->onReport) {
            auto report = self->onReport; // copy: the handler may replace itself
            report({PushReport::Kind::Error, kUnavailable});
        }
    };
    t->start();
}

} // namespace platform::extensions
