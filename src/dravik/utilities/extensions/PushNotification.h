#pragma once
#include "dravik/device/System.h"
#include "platform/core/Log.h"
#include <functional>
#include <optional>
#include <string>

namespace dravik::utilities::extensions {

// Push notifications, through the platform's push extension (`PushExtension::current()`).
// The service's reports only reach the debug output; a notification or link that launched the
// application reaches `onNotification`.
class PushNotification {
public:
    using Handler = std::function<void(const std::string& text)>;

    // Registers the device with the push service and listens for launches of the application.
    static void init(const std::optional<std::string>& androidSenderID = std::nullopt,
                     const std::optional<std::string>& iosSenderID = std::nullopt);

    struct Settings {
        // Receives the text of a notification or link that launched the application.
        Handler onNotification;
        // Platform checks (tests replace them): whether this is iOS, and whether the
        // application runs in debug mode (debug output on).
        std::function<bool()> isIOS = &device::System::isIOS;
        std::function<bool()> isDebug = &platform::core::Log::debug;
    };
    static Settings& settings();

    // Whether the extension uses the push service's test environment.
    static bool isSandbox();
    static void setIsSandbox(bool on);

    // The number on the application's icon.
    static int iosBadge();
    static void setIosBadge(int value);

    // Removes the shown notification and the scheduled task with this id.
    static void cancel(int id);

    // True once `init` has made the extension instance.
    static bool started();

    // Forgets the settings and the extension instance (tests).
    static void reset();
};

} // namespace dravik::utilities::extensions
