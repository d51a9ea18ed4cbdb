#pragma once
#include "platform/extensions/SocialExtension.h"

namespace platform::extensions {

// A desktop has no social-network SDK: nothing starts, and every log-in, query and share ends
// (on the next frame) with the error "The social network is not available on this device";
// a query's error reply is the JSON object {"error":{"message":...}}.
class DesktopSocialExtension : public SocialExtension {
public:
    static constexpr const char* kUnavailable = "The social network is not available on this device";

    void start(const std::string& appId) override {}
    void login(bool publish, const std::vector<std::string>& permissions) override;
    void graphRequest(const std::string& query, std::function<void(const GraphReply&)> done) override;
    void share(const LinkShare& content, std::function<void(const ShareOutcome&)> done) override;
    std::string accessToken() const override { return {}; }
    std::shared_ptr<LikeButton> createLikeButton(const std::string& pageURL) override { return nullptr; }
};

} // namespace platform::extensions
