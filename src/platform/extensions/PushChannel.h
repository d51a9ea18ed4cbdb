#pragma once
#include <functional>
#include <string>

namespace platform::extensions {

// One report of the push service: the device was registered (value: the registration id) or
// unregistered, registration failed (value: the error text), or a message arrived (value: its text).
struct PushReport {
    enum class Kind { Registered, Unregistered, Error, Message };
    Kind kind = Kind::Registered;
    std::string value;
};

// One registration with the push service, made by `PushExtension::create`. Reports arrive later,
// on the one thread, through `onReport`.
class PushChannel {
public:
    virtual ~PushChannel() = default;
    // Asks the push service to register this device.
    virtual void registerDevice() = 0;

    std::function<void(const PushReport&)> onReport;
};

} // namespace platform::extensions
