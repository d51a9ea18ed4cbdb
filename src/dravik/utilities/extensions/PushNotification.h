#pragma once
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

    // Receives the text of a notification or link that launched the application. None by default.
    static Handler onNotification;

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

    // Platform checks (tests replace them): whether this is iOS (`System::isIOS`), and whether
    // the application runs in debug mode (debug output on).
    static std::function<bool()> isIOS;
    static std::function<bool()> isDebug;
};

} // namespace dravik::utilities::extensions
