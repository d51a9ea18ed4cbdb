/*
 * Checks the Facebook wrapper against a fake extension and, in DesktopSocialTest, against the
 * desktop one. A test adjusts the wrapper's settings, calls it, and plays the network's part
 * through the fake by ending a log-in, answering a query or ending a share; it then compares what
 * the callbacks heard with what was expected. The wrapper, the log and the installed extension are
 * reached through static functions and so are shared by the tests, which is why both fixtures
 * reset everything before and after each one.
 */
#include "FakeSocialExtension.h"
#include "dravik/utilities/extensions/Facebook.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/extensions/DesktopSocialExtension.h"
#include <gtest/gtest.h>

using dravik::utilities::extensions::Facebook;
using platform::core::Log;
using platform::core::Value;
using platform::extensions::ShareOutcome;
using platform::extensions::SocialExtension;

namespace {

// Texts the wrapper is expected to log, each for a different refusal: init off a mobile device, a
// log-in without a completed init, and a debug-run query before log-in.
const char* kDesktopOnly = "You can only use the Facebook helper class on mobile devices";
const char* kNotStarted = "You must call Facebook.init before using any of the Facebook helper functions";
const char* kNotLoggedIn = "Facebook.login() has not been called, or has not yet finished";
// The first element is the publish flag and the rest are permission names, so this list reaches
// the extension as publish = false with two names.
const std::vector<Value> kReadPermissions{false, "public_profile", "user_friends"};

// What the outcome functions of one call heard.
struct Heard {
    int success = 0, cancel = 0;
    std::vector<std::string> fail;
    // Adds up all three kinds, so a total of 1 shows that a single outcome function ran, and ran
    // once.
    int total() const { return success + cancel + static_cast<int>(fail.size()); }
};

class FacebookTest : public ::testing::Test {
protected:
    // The reset has to come before install, since it also returns the wrapper to having no
    // extension installed, the state DesktopSocialTest starts from.
    void SetUp() override {
        platform::core::Reset::all();
        Log::capture(true);
        fake = std::make_shared<FakeSocialExtension>();
        SocialExtension::install(fake);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Starts the wrapper as on a phone.
    void startOnPhone(const std::string& id = "app-id") {
        // Must be set before init, which asks it at once: when it says no, init logs kDesktopOnly
        // and never starts the extension.
        Facebook::settings().isMobile = [] { return true; };
        Facebook::init(id);
    }

    // The callbacks hold h by reference, so it has to outlive every outcome the fake may still
    // send to this log-in.
    void login(Heard& h, const std::vector<Value>& permissions = kReadPermissions) {
        Facebook::login(
            permissions, [&h] { ++h.success; }, [&h](const std::string& m) { h.fail.push_back(m); },
            [&h] { ++h.cancel; });
    }

    std::shared_ptr<FakeSocialExtension> fake;
};

// isMobile keeps its default here, so init stops after its log line and the log-in that follows
// counts as not started. Advancing the clock by 1 gives a delayed outcome the chance to show up;
// the total staying 0 shows there is none.
TEST_F(FacebookTest, OnDesktopInitOnlyWritesTheLineAndLoginEndsWithoutOutcome) {
    Facebook::init("app-id");
    EXPECT_TRUE(Log::capturedContains(kDesktopOnly));
    EXPECT_TRUE(fake->startedWith.empty());

    Heard h;
    login(h);
    EXPECT_TRUE(Log::capturedContains(kNotStarted));
    EXPECT_TRUE(fake->logins.empty());
    EXPECT_EQ(fake->loginListenerCount(), 0u);
    platform::core::Runtime::get().advance(1);
    EXPECT_EQ(h.total(), 0);
    EXPECT_FALSE(Facebook::loggedIn());
}

// The mobile check passes this time, so the missing init alone is what holds the log-in back.
TEST_F(FacebookTest, LoginBeforeInitOnPhoneEndsWithoutOutcome) {
    Facebook::settings().isMobile = [] { return true; };
    Heard h;
    login(h);
    EXPECT_TRUE(Log::capturedContains(kNotStarted));
    EXPECT_TRUE(fake->logins.empty());
}

// Comparing the whole list also shows that start ran just once.
TEST_F(FacebookTest, InitOnPhoneStartsTheExtensionWithTheId) {
    startOnPhone("1234567890");
    EXPECT_EQ(fake->startedWith, std::vector<std::string>{"1234567890"});
    EXPECT_FALSE(Log::capturedContains(kDesktopOnly));
}

// The mixed list is split on its way to the extension: {true, "publish_actions"} arrives as
// publish = true and the single name "publish_actions". Neither log-in is ended, since only the
// recorded requests matter.
TEST_F(FacebookTest, LoginPassesTheFlagAndPermissionNames) {
    startOnPhone();
    Heard a, b;
    login(a);
    login(b, {true, "publish_actions"});
    ASSERT_EQ(fake->logins.size(), 2u);
    EXPECT_FALSE(fake->logins[0].publish);
    EXPECT_EQ(fake->logins[0].permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
    EXPECT_TRUE(fake->logins[1].publish);
    EXPECT_EQ(fake->logins[1].permissions, std::vector<std::string>{"publish_actions"});
}

// Each case ends one log-in in its own way through `end` and lists the counts, messages and
// logged-in state that must follow.
TEST_F(FacebookTest, EachOutcomeCallsExactlyItsFunction) {
    struct Case {
        const char* name;
        std::function<void(FakeSocialExtension&)> end;
        int success, cancel;
        std::vector<std::string> fail;
        bool loggedIn;
    };
    const std::vector<Case> cases{
        {"success", [](FakeSocialExtension& f) { f.succeedLogin(); }, 1, 0, {}, true},
        {"cancel", [](FakeSocialExtension& f) { f.cancelLogin(); }, 0, 1, {}, false},
        {"error", [](FakeSocialExtension& f) { f.failLogin("Network unreachable"); }, 0, 0,
         {"Network unreachable"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh wrapper and fake. Without the reset, the logged-in state left by
        // the success case would still be true when the cancel case expects false.
        platform::core::Reset::all();
        fake = std::make_shared<FakeSocialExtension>();
        SocialExtension::install(fake);
        startOnPhone();
        Heard h;
        login(h);
        c.end(*fake);
        EXPECT_EQ(h.success, c.success);
        EXPECT_EQ(h.cancel, c.cancel);
        EXPECT_EQ(h.fail, c.fail);
        EXPECT_EQ(Facebook::loggedIn(), c.loggedIn);
        // The call stops listening at its outcome: a later one reaches nobody.
        EXPECT_EQ(fake->loginListenerCount(), 0u);
        fake->succeedLogin();
        EXPECT_EQ(h.total(), 1);
    }
}

// The first log-in has had its outcome before the second begins, so the success counts only for
// the second: first.total() stays at 1.
TEST_F(FacebookTest, CancelLeavesLoggedOutAndALaterSuccessLogsIn) {
    startOnPhone();
    Heard first, second;
    login(first);
    fake->cancelLogin();
    EXPECT_EQ(first.cancel, 1);
    EXPECT_FALSE(Facebook::loggedIn());

    login(second);
    fake->succeedLogin();
    EXPECT_EQ(second.success, 1);
    EXPECT_TRUE(Facebook::loggedIn());
    EXPECT_EQ(first.total(), 1);
}

// The outcome functions are optional. Without them the wrapper must still update its logged-in
// state on success and drop its listener after each outcome.
TEST_F(FacebookTest, OutcomesWithoutFunctionsAreQuiet) {
    startOnPhone();
    Facebook::login(kReadPermissions);
    fake->failLogin("boom");
    Facebook::login(kReadPermissions);
    fake->cancelLogin();
    EXPECT_FALSE(Facebook::loggedIn());
    Facebook::login(kReadPermissions);
    fake->succeedLogin();
    EXPECT_TRUE(Facebook::loggedIn());
    EXPECT_EQ(fake->loginListenerCount(), 0u);
}

// A log-in outcome carries nothing that says which call it belongs to, so one failure ends both
// pending log-ins. Each hears it once, which makes the two totals add up to 2.
TEST_F(FacebookTest, TwoLoginsInFlightBothReceiveTheOutcome) {
    startOnPhone();
    Heard a, b;
    login(a);
    login(b);
    fake->failLogin("denied");
    EXPECT_EQ(a.fail, std::vector<std::string>{"denied"});
    EXPECT_EQ(b.fail, std::vector<std::string>{"denied"});
    EXPECT_EQ(a.total() + b.total(), 2);
}

// Only a success changes the logged-in state. A later error or cancel ends its own log-in but does
// not log the user out.
TEST_F(FacebookTest, LoggedInStaysTrueAfterLaterFailures) {
    startOnPhone();
    Heard h;
    login(h);
    fake->succeedLogin();
    login(h);
    fake->failLogin("expired");
    login(h);
    fake->cancelLogin();
    EXPECT_TRUE(Facebook::loggedIn());
}

// In a debug run the wrapper checks for a log-in itself, so the query is logged as refused and
// never reaches the extension.
TEST_F(FacebookTest, DebugRunRefusesAQueryBeforeLogin) {
    Facebook::settings().isDebug = [] { return true; };
    int calls = 0;
    Facebook::request("/me", [&](const nlohmann::json&) { ++calls; });
    EXPECT_TRUE(Log::capturedContains(kNotLoggedIn));
    EXPECT_TRUE(fake->queries.empty());
}

// Outside debug runs that check is skipped and the query goes out. The network's refusal then
// comes back as an ordinary JSON reply, and the response function is called with it.
TEST_F(FacebookTest, OtherRunsSendAQueryBeforeLogin) {
    Facebook::settings().isDebug = [] { return false; };
    int calls = 0;
    Facebook::request("/me", [&](const nlohmann::json&) { ++calls; });
    EXPECT_FALSE(Log::capturedContains(kNotLoggedIn));
    ASSERT_EQ(fake->queries.size(), 1u);
    fake->answer(0, R"({"error":{"message":"An active access token must be used"}})", true);
    EXPECT_EQ(calls, 1);
}

// Whether the response function runs depends on the text alone, not on the error flag: an error
// object that parses is handed over, while "oops" with the same flag is dropped. Empty and cut-off
// texts do not parse and are dropped too.
TEST_F(FacebookTest, RepliesReachResponseParsedAndNonJsonCallsNothing) {
    struct Case {
        const char* name;
        std::string text;
        bool error;
        bool called;
    };
    const std::vector<Case> cases{
        {"profile", R"({"third_party_id":"abc123","name":"Ada Lovelace","picture":{"data":{"url":"https://pic/1.jpg"}}})",
         false, true},
        {"error object", R"({"error":{"message":"Invalid OAuth access token.","code":190}})", true, true},
        {"not json", "<html>Bad Gateway</html>", false, false},
        {"not json error", "oops", true, false},
        {"empty", "", false, false},
        {"truncated", R"({"name":"Ad)", false, false},
    };
    // With the debug check switched on, the queries below pass only because the log-in succeeds
    // first.
    Facebook::settings().isDebug = [] { return true; };
    startOnPhone();
    Facebook::login(kReadPermissions);
    fake->succeedLogin();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        std::vector<nlohmann::json> got;
        Facebook::request("/me?fields=third_party_id,name", [&](const nlohmann::json& j) { got.push_back(j); });
        // The fake keeps answered queries in its list, so case i is found at index i and the list
        // must hold i + 1 entries by now.
        ASSERT_EQ(fake->queries.size(), i + 1);
        EXPECT_EQ(fake->queries[i].query, "/me?fields=third_party_id,name");
        fake->answer(i, c.text, c.error);
        ASSERT_EQ(got.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(got[0], nlohmann::json::parse(c.text));
        }
    }
}

// The replies are sent in reverse order, index 1 before index 0, to show that each is matched to
// its own query and not to the order of arrival.
TEST_F(FacebookTest, EachQueryGetsItsOwnReply) {
    Facebook::settings().isDebug = [] { return false; };
    std::vector<std::string> first, second;
    Facebook::request("/me", [&](const nlohmann::json& j) { first.push_back(j.value("id", "")); });
    Facebook::request("/me/friends", [&](const nlohmann::json& j) { second.push_back(j.value("id", "")); });
    fake->answer(1, R"({"id":"friends"})");
    fake->answer(0, R"({"id":"me"})");
    EXPECT_EQ(first, std::vector<std::string>{"me"});
    EXPECT_EQ(second, std::vector<std::string>{"friends"});
}

// Runs each share outcome with its functions, then cancel and error again without them, where
// nothing may be heard. The link's four fields must arrive in the matching members of the content
// whatever the outcome.
TEST_F(FacebookTest, ShareHandsTheLinkPostAndDispatchesItsOutcome) {
    struct Case {
        const char* name;
        ShareOutcome::Kind kind;
        bool withOptional;
        int success, cancel;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{
        {"success", ShareOutcome::Kind::Success, true, 1, 0, {}},
        {"cancel", ShareOutcome::Kind::Cancel, true, 0, 1, {}},
        {"error", ShareOutcome::Kind::Error, true, 0, 0, {"Share failed"}},
        {"cancel without onCancel", ShareOutcome::Kind::Cancel, false, 0, 0, {}},
        {"error without onError", ShareOutcome::Kind::Error, false, 0, 0, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Heard h;
        // share takes its cancel function before its error function, the reverse of login, so the
        // two argument lists can't be copied from one another.
        if (c.withOptional)
            Facebook::share("I won!", "https://page/game", "https://pics/win.png", "Ten out of ten",
                            [&h] { ++h.success; }, [&h] { ++h.cancel; },
                            [&h](const std::string& m) { h.fail.push_back(m); });
        else
            Facebook::share("I won!", "https://page/game", "https://pics/win.png", "Ten out of ten",
                            [&h] { ++h.success; });
        ASSERT_EQ(fake->shares.size(), i + 1);
        const auto& content = fake->shares[i].content;
        EXPECT_EQ(content.title, "I won!");
        EXPECT_EQ(content.url, "https://page/game");
        EXPECT_EQ(content.imageURL, "https://pics/win.png");
        EXPECT_EQ(content.description, "Ten out of ten");
        fake->endShare(i, c.kind, c.kind == ShareOutcome::Kind::Error ? "Share failed" : "");
        EXPECT_EQ(h.success, c.success);
        EXPECT_EQ(h.cancel, c.cancel);
        EXPECT_EQ(h.fail, c.errors);
    }
}

// Neither call needs init or a log-in. The token is read from the extension, and the button is
// made for the page address held in the settings.
TEST_F(FacebookTest, TokenAndLikeButtonComeFromTheExtension) {
    fake->token = "EAAB-token";
    EXPECT_EQ(Facebook::token(), "EAAB-token");
    Facebook::settings().likePageURL = "https://social.example/ourpage";
    auto button = Facebook::showLikeButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pageURL(), "https://social.example/ourpage");
}

// Without an installed extension the desktop one answers: no social network here.
class DesktopSocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        Log::capture(true);
    }
    void TearDown() override { platform::core::Reset::all(); }
};

// Failures are reported through the callbacks, but not from inside the call: both lists are still
// empty until one frame has run. A request fails with a JSON error object and a share with a plain
// message, both carrying the same text. The like button is null here, so callers must test for it.
TEST_F(DesktopSocialTest, QueriesAndSharesFailOnTheNextFrame) {
    // Without this, a debug run would refuse the query before it reached the extension, as nobody
    // has logged in.
    Facebook::settings().isDebug = [] { return false; };
    std::vector<nlohmann::json> replies;
    std::vector<std::string> errors;
    Facebook::request("/me", [&](const nlohmann::json& j) { replies.push_back(j); });
    Facebook::share("t", "u", "i", "d", [] {}, nullptr, [&](const std::string& m) { errors.push_back(m); });
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(errors.empty());
    platform::core::Runtime::get().frame();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["error"]["message"], platform::extensions::DesktopSocialExtension::kUnavailable);
    EXPECT_EQ(errors, std::vector<std::string>{platform::extensions::DesktopSocialExtension::kUnavailable});
    EXPECT_EQ(Facebook::token(), "");
    EXPECT_EQ(Facebook::showLikeButton(), nullptr);
}

// Init goes through because isMobile says yes, so the failure comes from the extension and not
// from the wrapper's own checks.
TEST_F(DesktopSocialTest, LoginOnTheDesktopExtensionFails) {
    // A phone build whose platform has no social SDK.
    Facebook::settings().isMobile = [] { return true; };
    Facebook::init("app-id");
    Heard h;
    Facebook::login(kReadPermissions, [&h] { ++h.success; }, [&h](const std::string& m) { h.fail.push_back(m); },
                    [&h] { ++h.cancel; });
    // The outcome is not immediate; 0.1 of running time is enough for it to arrive.
    platform::core::Runtime::get().advance(0.1);
    EXPECT_EQ(h.fail, std::vector<std::string>{platform::extensions::DesktopSocialExtension::kUnavailable});
    EXPECT_EQ(h.total(), 1);
    EXPECT_FALSE(Facebook::loggedIn());
}

} // namespace
