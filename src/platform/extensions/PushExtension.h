#pragma once
#include "platform/extensions/PushChannel.h"
#include <memory>
#include <optional>
#include <string>

namespace platform::extensions {

// The push-notification extension as the platform offers it: its class-wide settings (test
// environment, icon badge, cancelling a notification) and the registration channel.
//
// `current()` is the extension in use: the desktop one (no push service on this machine) unless
// another one was installed, as tests do with a fake.
class PushExtension {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    virtual ~PushExtension() = default;

    static std::shared_ptr<PushExtension> current();
    // Installs an extension; nullptr puts the desktop one back.
    static void install(std::shared_ptr<PushExtension> extension);

    // A registration channel for the given sender ids (none where the platform needs none).
    virtual std::shared_ptr<PushChannel> create(const std::optional<std::string>& androidSenderID,
                                                const std::optional<std::string>& iosSenderID) = 0;
    // Whether the push service's test environment is used.
    virtual bool sandbox() const = 0;
    virtual void setSandbox(bool on) = 0;
    // The number on the application's icon.
    virtual int badge() const = 0;
    virtual void setBadge(int value) = 0;
    // Removes the shown notification and the scheduled task with this id.
    virtual void cancel(int id) = 0;
};

} // namespace platform::extensions
