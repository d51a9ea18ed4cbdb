#pragma once
#include "platform/extensions/Invocation.h"
#include "platform/extensions/PushExtension.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A push extension under the test's control: it records the channels it made and lets the test
// send their reports and launch the application with arguments.
class FakePushChannel : public platform::extensions::PushChannel {
public:
    std::optional<std::string> androidSenderID, iosSenderID;
    int registrations = 0;
    void registerDevice() override { ++registrations; }

    void report(platform::extensions::PushReport::Kind kind, const std::string& value) {
        if (onReport) onReport({kind, value});
    }
};

class FakePushExtension : public platform::extensions::PushExtension {
public:
    std::vector<std::shared_ptr<FakePushChannel>> channels;
    bool sandboxOn = false;
    int badgeValue = 0;
    std::vector<int> cancelled;

    std::shared_ptr<platform::extensions::PushChannel> create(const std::optional<std::string>& android,
                                                              const std::optional<std::string>& ios) override {
        auto c = std::make_shared<FakePushChannel>();
        c->androidSenderID = android;
        c->iosSenderID = ios;
        channels.push_back(c);
        return c;
    }
    bool sandbox() const override { return sandboxOn; }
    void setSandbox(bool on) override { sandboxOn = on; }
    int badge() const override { return badgeValue; }
    void setBadge(int value) override { badgeValue = value; }
    void cancel(int id) override { cancelled.push_back(id); }

    // The system launches the application with these arguments.
    static void invoke(const platform::extensions::Invocation::Arguments& arguments) {
        platform::extensions::Invocation::dispatch(arguments);
    }
};
