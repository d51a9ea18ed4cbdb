#pragma once
#include "platform/extensions/PushExtension.h"

namespace platform::extensions {

// The push extension of a desktop: channels that cannot register, and settings that are kept but
// change nothing (a desktop shows no icon badge and no push notifications).
class DesktopPushExtension : public PushExtension {
public:
    std::shared_ptr<PushChannel> create(const std::optional<std::string>& androidSenderID,
                                        const std::optional<std::string>& iosSenderID) override;
    bool sandbox() const override { return sandbox_; }
    void setSandbox(bool on) override { sandbox_ = on; }
    int badge() const override { return badge_; }
    void setBadge(int value) override { badge_ = value; }
    void cancel(int id) override {}

private:
    bool sandbox_ = false;
    int badge_ = 0;
};

} // namespace platform::extensions
