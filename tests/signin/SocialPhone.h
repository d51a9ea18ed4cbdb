#pragma once
#include "dravik/device/System.h"
#include "dravik/utilities/extensions/Facebook.h"
#include "platform/extensions/SocialExtension.h"
#include "scenes/SocialSignIn.h"
#include "social/FakeSocialExtension.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace signintest {

// A phone with the social network under the test's control, for as long as it lives.
class SocialPhone {
public:
    SocialPhone() : social(std::make_shared<FakeSocialExtension>()) {
        dravik::device::System::overrideRuntime("AND 30,0", "Android 13");
        platform::extensions::SocialExtension::install(social);
        dravik::utilities::extensions::Facebook::init("app");
    }
    ~SocialPhone() { dravik::device::System::clearOverride(); }

    // The log-in that `tapped` started succeeds and the profile query gets `answer`.
    void answerProfile(const std::string& answer) {
        ASSERT_FALSE(social->logins.empty());
        EXPECT_EQ(social->logins.back().permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
        EXPECT_FALSE(social->logins.back().publish);
        social->succeedLogin();
        ASSERT_FALSE(social->queries.empty());
        EXPECT_EQ(social->queries.back().query, scenes::SocialSignIn::PROFILE_QUERY);
        social->answer(social->queries.size() - 1, answer);
    }

    std::shared_ptr<FakeSocialExtension> social;
    static inline const std::string PROFILE =
        R"({"third_party_id":"42","name":"Ann Lee","picture":{"data":{"url":"https://p/a.jpg"}}})";
};

} // namespace signintest
