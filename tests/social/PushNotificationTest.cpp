/*
 * Checks the PushNotification wrapper: what its init asks of the extension, which log lines
 * channel reports produce, and which text reaches onNotification when the application is launched
 * with arguments. Reports and launches are separate paths, the first coming from a channel made by
 * init and the second from Invocation, and only launches hand text on. A fake extension is used
 * throughout, except in the last test, which runs on the desktop channel.
 */
#include "FakePushExtension.h"
#include "dravik/utilities/extensions/PushNotification.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/extensions/DesktopPushChannel.h"
#include <gtest/gtest.h>

using dravik::utilities::extensions::PushNotification;
using platform::core::Log;
using platform::extensions::PushExtension;
using platform::extensions::PushReport;
using json = nlohmann::json;

namespace {

const char* kLaunched = "The app has been run by clicking on the notification";

class PushNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        Log::capture(true);
        fake = std::make_shared<FakePushExtension>();
        PushExtension::install(fake);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Starts push notifications and collects what reaches `onNotification`.
    void startCollecting() {
        // The handler can be set after init because it is looked up when a launch arrives, not
        // when init runs.
        PushNotification::init("sender-123");
        PushNotification::settings().onNotification = [this](const std::string& t) { handed.push_back(t); };
    }

    std::shared_ptr<FakePushExtension> fake;
    std::vector<std::string> handed;
};

TEST_F(PushNotificationTest, InitMakesOneChannelWithTheSenderIdsAndRegisters) {
    EXPECT_FALSE(PushNotification::started());
    PushNotification::init("android-sender", "ios-sender");
    ASSERT_EQ(fake->channels.size(), 1u);
    EXPECT_EQ(fake->channels[0]->androidSenderID, "android-sender");
    EXPECT_EQ(fake->channels[0]->iosSenderID, "ios-sender");
    EXPECT_EQ(fake->channels[0]->registrations, 1);
    EXPECT_TRUE(PushNotification::started());
}

// The ids must arrive as absent optionals and not as empty strings, which an extension could take
// for real ids.
TEST_F(PushNotificationTest, SenderIdsDefaultToNone) {
    PushNotification::init();
    ASSERT_EQ(fake->channels.size(), 1u);
    EXPECT_FALSE(fake->channels[0]->androidSenderID.has_value());
    EXPECT_FALSE(fake->channels[0]->iosSenderID.has_value());
}

// Each report must write exactly one line, so the log is cleared before each case; that also drops
// anything init wrote.
TEST_F(PushNotificationTest, ReportsOnlyWriteDebugLines) {
    struct Case {
        PushReport::Kind kind;
        std::string value, line;
    };
    const std::vector<Case> cases{
        {PushReport::Kind::Registered, "reg-id-42", "PushNotification onRegistered: reg-id-42"},
        {PushReport::Kind::Unregistered, "bye", "PushNotification onUnregistered: bye"},
        {PushReport::Kind::Error, "SERVICE_NOT_AVAILABLE", "PushNotification onError: SERVICE_NOT_AVAILABLE"},
        {PushReport::Kind::Message, "hello", "PushNotification onMessage: hello"},
    };
    startCollecting();
    for (const auto& c : cases) {
        Log::clearCaptured();
        fake->channels[0]->report(c.kind, c.value);
        EXPECT_EQ(Log::captured(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(handed.empty());
}

// The test environment is switched on only when both answers are yes: iOS with debug gives true,
// while iOS alone or debug alone gives false.
TEST_F(PushNotificationTest, OnIOSDebugRunsUseTheTestEnvironment) {
    struct Case {
        bool ios, debug, sandbox;
    };
    for (const auto& c : std::vector<Case>{{true, true, true}, {true, false, false}, {false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.ios) + std::to_string(c.debug));
        // A new fake starts with sandboxOn false, so a true left by the first case can't leak into
        // the next. The two settings are replaced before init, which reads them.
        platform::core::Reset::all();
        fake = std::make_shared<FakePushExtension>();
        PushExtension::install(fake);
        PushNotification::settings().isIOS = [c] { return c.ios; };
        PushNotification::settings().isDebug = [c] { return c.debug; };
        PushNotification::init(std::nullopt, "ios-sender");
        EXPECT_EQ(fake->sandboxOn, c.sandbox);
    }
}

// These calls go straight to the extension and work without init.
TEST_F(PushNotificationTest, SettingsAndCancelGoToTheExtension) {
    PushNotification::setIsSandbox(true);
    EXPECT_TRUE(fake->sandboxOn);
    EXPECT_TRUE(PushNotification::isSandbox());
    PushNotification::setIosBadge(7);
    EXPECT_EQ(fake->badgeValue, 7);
    EXPECT_EQ(PushNotification::iosBadge(), 7);
    PushNotification::cancel(12);
    EXPECT_EQ(fake->cancelled, std::vector<int>{12});
}

// An object counts as a notification only if it has "aps", and yields "info = " plus the info
// field, or nothing after it when that is missing. A string counts as a link and yields what
// follows the first "://", with escapes decoded: "a%20b" becomes "a b", but reserved characters
// such as %3F stay escaped. A bad escape or invalid UTF-8 drops the whole text.
TEST_F(PushNotificationTest, InvocationsHandTheirText) {
    struct Case {
        const char* name;
        json argument;
        std::vector<std::string> handed;
    };
    const std::vector<Case> cases{
        {"payload with aps", json{{"aps", {{"alert", "Your turn"}}}, {"gcm.notification.info", "game:77"}},
         {"info = game:77"}},
        {"aps without info", json{{"aps", json::object()}}, {"info = "}},
        {"payload without aps", json{{"gcm.notification.info", "game:77"}}, {}},
        {"link", "scheme://a%20b", {"a b"}},
        {"link keeps reserved escapes", "scheme://open%3Fid%3D5%26x%2F", {"open%3Fid%3D5%26x%2F"}},
        {"link with UTF-8 escapes", "scheme://caf%C3%A9", {"caf\xC3\xA9"}},
        {"link holding another link", "scheme://go?to=https://host/p%20q", {"go?to=https://host/p q"}},
        {"link with nothing after the scheme", "scheme://", {""}},
        {"text without a scheme", "a%20b", {}},
        {"malformed escape", "scheme://a%2", {}},
        {"escape that is not UTF-8", "scheme://a%FFb", {}},
        {"truncated UTF-8 escape", "scheme://caf%C3", {}},
        {"number", 5, {}},
        {"list", json::array({"scheme://a"}), {}},
    };
    startCollecting();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handed.clear();
        Log::clearCaptured();
        // Only the first argument is looked at; the second must leave no trace.
        FakePushExtension::invoke({c.argument, "second argument"});
        EXPECT_EQ(handed, c.handed);
        // The launch line is written in every case, even when no text is handed over.
        EXPECT_EQ(Log::captured(), std::vector<std::string>{kLaunched});
    }
}

// Without a handler the launch is still logged and the text is dropped. With an empty argument
// list not even the log line is written.
TEST_F(PushNotificationTest, InvocationWithoutHandlerOrArgumentsChangesNothing) {
    PushNotification::init("sender-123");
    FakePushExtension::invoke({"scheme://a%20b"});
    EXPECT_TRUE(Log::capturedContains(kLaunched));

    Log::clearCaptured();
    PushNotification::settings().onNotification = [this](const std::string& t) { handed.push_back(t); };
    FakePushExtension::invoke({});
    EXPECT_TRUE(Log::captured().empty());
    EXPECT_TRUE(handed.empty());
}

// Setting a handler is not enough, as it is init that starts listening for launches.
TEST_F(PushNotificationTest, InvocationsBeforeInitAreNotHeard) {
    PushNotification::settings().onNotification = [this](const std::string& t) { handed.push_back(t); };
    FakePushExtension::invoke({"scheme://a%20b"});
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(Log::capturedContains(kLaunched));
}

// After a second init the first channel is cut off, so its report logs nothing. The launch
// listener is replaced and not added to, or "x" would be handed twice; the handler itself
// survives.
TEST_F(PushNotificationTest, SecondInitReplacesTheRegistrationAndHandsOnce) {
    startCollecting();
    PushNotification::init("sender-456");
    ASSERT_EQ(fake->channels.size(), 2u);
    Log::clearCaptured();
    fake->channels[0]->report(PushReport::Kind::Registered, "old");
    EXPECT_TRUE(Log::captured().empty());
    fake->channels[1]->report(PushReport::Kind::Registered, "new");
    EXPECT_EQ(Log::captured(), std::vector<std::string>{"PushNotification onRegistered: new"});

    FakePushExtension::invoke({"scheme://x"});
    EXPECT_EQ(handed, std::vector<std::string>{"x"});
}

// With no extension installed the desktop channel answers, and its error comes one frame after
// init. There is no fixture here, so the test does its own reset at both ends.
TEST(DesktopPushTest, RegistrationReportsAnErrorOnTheNextFrame) {
    platform::core::Reset::all();
    Log::capture(true);
    PushNotification::init("sender-123");
    EXPECT_FALSE(Log::capturedContains("PushNotification onError"));
    platform::core::Runtime::get().frame();
    EXPECT_TRUE(Log::capturedContains(std::string("PushNotification onError: ") +
                                      platform::extensions::DesktopPushChannel::kUnavailable));
    platform::core::Reset::all();
}

} // namespace
