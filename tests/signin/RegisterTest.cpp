/*
 * Checks the register and password reset screens from the typed text to the screen or message they
 * end on. Text goes in through the form, and a request then waits in the scripted service until
 * the test answers or fails it. A few frames are run before the result is read, so that the screen
 * has reacted. The social tests build on the register fixture and add a phone whose profile answer
 * triggers the request. One reset test swaps the scripted service for a local server and waits on
 * conditions instead of fixed frames.
 */
#include "SigninFixture.h"
#include "support/ServiceTestKit.h"
#include "SocialPhone.h"
#include "support/FramePump.h"
#include "support/ScreenBoot.h"
#include "support/ServiceTestKit.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/LoginInfo.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "scenes/ForgotPassword.h"
#include "scenes/Register.h"

using architecture::game::User;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using platform::core::Value;
using scenes::ForgotPassword;
using scenes::Register;

namespace {

class RegisterTest : public signintest::SigninFixture {
protected:
    std::shared_ptr<Register> open() {
        go(Register::staticClass());
        advance(0.1);
        return std::dynamic_pointer_cast<Register>(SceneController::state().currentScene);
    }
    // Stricter than a plain visibility check: the alpha must be exactly 1, so a dimmed button
    // counts as disabled.
    static bool enabled(const controls::QuiboButtonPtr& b) { return b->touchable() && b->alpha() == 1; }
    static bool spinning() {
        return SceneController::state().currentScene->getComponent<dravik::components::SpinnerRing>()->turning();
    }
    static std::shared_ptr<components::BackButton> back() {
        return SceneController::state().currentScene->getComponent<components::BackButton>();
    }
    // Types `name`, taps Register and closes the warning.
    void registerAs(const std::shared_ptr<Register>& reg, const std::string& name) {
        reg->loginInfo->email->setText(name);
        tapOn(reg->registerButton);
        advance(0.3);
        // A failed ASSERT leaves only this helper, not the test that called it. The warning then
        // stays unclosed and the test body carries on, so later failures may stem from this one.
        ASSERT_EQ(message(), Register::DEVICE_WARNING);
        closeMessage();
    }
};

TEST_F(RegisterTest, TheNameRulesComeBeforeTheWarning) {
    // enabled is the state of the Register button after typing, and message is what shows after
    // the tap. No text means that the tap brings up nothing.
    struct Case {
        std::string name;
        bool enabled;
        std::string message;
    };
    // Names of 5 to 14 characters reach the warning. "zorp" has 4 and leaves the button disabled;
    // "zorpy" has 5 and passes; the row ending in n has 14 and passes; the row ending in o has 15
    // and is refused. Long names keep the button enabled and are turned down only on the tap.
    const std::vector<Case> cases{
        {"zorp", false, ""},
        {"zorpy", true, Register::DEVICE_WARNING},
        {"abcdefghijklmn", true, Register::DEVICE_WARNING},
        {"abcdefghijklmno", true, Register::INVALID_NAME},
        {std::string(30, 'q'), true, Register::INVALID_NAME},
    };
    for (const auto& c : cases) {
        start(1080, 1920);
        auto reg = open();
        type(reg->loginInfo->email, c.name);
        EXPECT_EQ(enabled(reg->registerButton), c.enabled) << c.name;
        // The tap is made on a disabled button too, to show that it has no effect there.
        tapOn(reg->registerButton);
        advance(0.3);
        EXPECT_EQ(message(), c.message) << c.name;
        // The message is left open for these five seconds, so even an accepted name must not be
        // sent while the warning is unanswered.
        advance(5);
        EXPECT_EQ(svc().count("Register"), 0u) << c.name;
    }
}

TEST_F(RegisterTest, TheRequestGoesOutOnlyWhenTheWarningHasClosedWithTheFilteredName) {
    auto reg = open();
    reg->loginInfo->email->setText("shitzorp");
    tapOn(reg->registerButton);
    advance(3);
    EXPECT_EQ(svc().count("Register"), 0u);
    closeMessage();
    // The request is out as soon as the warning closes, with no time stepped in between.
    ASSERT_EQ(svc().count("Register"), 1u);
    // What replaces the filtered part is left open; the test asks only that the name was changed
    // and the word is gone.
    EXPECT_NE(svc().last().param("username"), "shitzorp");
    EXPECT_EQ(svc().last().param("username")->find("shit"), std::string::npos);
    // While the request is pending the spinner turns, and the back button, the social button and
    // the warning text are hidden.
    EXPECT_TRUE(spinning());
    EXPECT_FALSE(back()->visible());
    EXPECT_FALSE(reg->facebookButton->visible());
    EXPECT_FALSE(reg->warningText->visible());
}

TEST_F(RegisterTest, ARefusedNameIsShownAndTheNextNameCanBeTried) {
    auto reg = open();
    registerAs(reg, "zorpy");
    // The text of the Error attribute reaches the player word for word.
    svc().answer("Register", "<root><row Error=\"That username is taken.\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "That username is taken.");
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(back()->visible());
    EXPECT_TRUE(reg->loginInfo->visible());
    closeMessage();
    // registerAs expects the device warning again, so a second name goes through the same warning
    // as the first.
    registerAs(reg, "zorpy2");
    EXPECT_EQ(svc().count("Register"), 2u);
}

TEST_F(RegisterTest, ARegistrationOpensTheMenuAtOnce) {
    auto reg = open();
    registerAs(reg, "zorpy");
    svc().answer("Register", "<root><row ID=\"11\" Username=\"zorpy\" Password=\"p11\"/></root>");
    // Two frames are enough to reach the menu, with no delay to step through.
    frames(2);
    // A plain registration stores false here, while the social path stores true.
    EXPECT_EQ(Save::data("fromFacebook"), Value(false));
    EXPECT_EQ(svc().count("GetUserAchievements"), 1u);
    ASSERT_NE(User::state().current, nullptr);
    EXPECT_EQ(User::state().current->id, 11);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(RegisterTest, BackLeadsToSignIn) {
    // The store is opened first so that Back has a different screen behind it. Ending on Login
    // shows that the button has a fixed target and does not simply return to the previous screen.
    go(signintest::Store::staticClass());
    open();
    tapOn(back());
    frames(2);
    EXPECT_EQ(current(), "Login");
}

TEST_F(RegisterTest, OnADesktopTheSocialButtonIsDimmedAndDead) {
    // No SocialPhone is created in this test, so the screen comes up in its desktop form.
    auto reg = open();
    EXPECT_DOUBLE_EQ(reg->facebookButton->alpha(), Register::DESKTOP_SOCIAL_ALPHA);
    EXPECT_FALSE(reg->facebookButton->touchable());
}

// Adds a phone to the register fixture and opens the screen during set-up, so the tests start with
// reg ready to tap.
class SocialRegisterTest : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // The phone comes before open, so it is already in place when the screen is built.
        phone = std::make_unique<signintest::SocialPhone>();
        reg = open();
    }
    void TearDown() override {
        // Undone in reverse order: the screen handle first, then the phone it was opened with,
        // then the base fixture.
        reg.reset();
        phone.reset();
        RegisterTest::TearDown();
    }
    // Taps through to a pending FBLogin request and leaves it for the test to answer.
    void signUp() {
        tapOn(reg->facebookButton);
        advance(0.3);
        phone->answerProfile(signintest::SocialPhone::PROFILE);
        frames(1);
        // The total must be exactly 1, so this helper works once per test. A second sign-up would
        // count 2 and has to repeat the steps by hand.
        ASSERT_EQ(svc().count("FBLogin"), 1u);
        EXPECT_TRUE(spinning());
        // The back button stays visible during a social sign-up, unlike during a registration by
        // name.
        EXPECT_TRUE(back()->visible());
    }
    std::unique_ptr<signintest::SocialPhone> phone;
    std::shared_ptr<Register> reg;
};

TEST_F(SocialRegisterTest, AMatchingReplyOpensTheMenu) {
    signUp();
    svc().answer("FBLogin", "<root><row ID=\"9\" Username=\"user42\" Password=\"42\"/></root>");
    frames(2);
    EXPECT_EQ(Save::data("fromFacebook"), Value(true));
    EXPECT_EQ(current(), "Menu");
}

TEST_F(SocialRegisterTest, AnErrorRowOrAnotherPlayerEndsTheSpinnerWithAMessage) {
    struct Case {
        std::string reply, message;
    };
    // First half: an Error row ends the spinner, shows its own text and signs nobody in.
    signUp();
    svc().answer("FBLogin", "<root><row Error=\"Facebook sign-up is closed\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Facebook sign-up is closed");
    EXPECT_FALSE(spinning());
    EXPECT_EQ(User::state().current, nullptr);
    closeMessage();
    // The steps are written out because signUp accepts only the first FBLogin request of a test.
    tapOn(reg->facebookButton);
    advance(0.3);
    phone->answerProfile(signintest::SocialPhone::PROFILE);
    frames(1);
    // The row is a complete account, but its name does not belong to the phone's profile. The
    // screen must refuse it instead of signing in as that player.
    svc().answer("FBLogin", "<root><row ID=\"3\" Username=\"someoneelse\" Password=\"x\"/></root>");
    frames(2);
    EXPECT_EQ(message(), Register::SOCIAL_MISMATCH);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(current(), "Register");
    // Nobody is signed in, and the other player's credential is not kept.
    EXPECT_EQ(User::state().current, nullptr);
    // The key is "password" followed by the name from the reply, so an absent value shows that the
    // refusal came before anything was saved.
    EXPECT_TRUE(Save::data("passwordsomeoneelse").isAbsent());
    EXPECT_TRUE(reg->facebookButton->visible());
}

TEST_F(SocialRegisterTest, AFailedOrCancelledLogInChangesNothing) {
    tapOn(reg->facebookButton);
    advance(0.3);
    // A failure and then a cancellation, each after a tap of its own. Neither shows a message;
    // they leave only the log lines checked below.
    phone->social->failLogin("No network");
    tapOn(reg->facebookButton);
    advance(0.3);
    phone->social->cancelLogin();
    frames(1);
    EXPECT_FALSE(messageShowing());
    const auto& lines = platform::core::Log::captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Facebook failed."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Facebook canceled."), lines.end());
    // Both taps reached the log-in, so the failure of the first did not disable the button.
    EXPECT_EQ(phone->social->logins.size(), 2u);
}

class ForgotPasswordTest : public signintest::SigninFixture {
protected:
    std::shared_ptr<ForgotPassword> open() {
        go(signintest::Store::staticClass());
        go(ForgotPassword::staticClass());
        advance(0.1);
        return std::dynamic_pointer_cast<ForgotPassword>(SceneController::state().currentScene);
    }
    // Returns with either a request pending or a refusal message showing, depending on the input.
    void submit(const std::shared_ptr<ForgotPassword>& f, const std::string& name, const std::string& password) {
        f->loginInfo->email->setText(name);
        f->loginInfo->password->setText(password);
        tapOn(f->loginInfo->getButton("Submit"));
        advance(0.3);
    }
};

TEST_F(ForgotPasswordTest, BadInputIsRefusedBeforeAnyRequest) {
    struct Case {
        std::string name, password, message;
    };
    auto f = open();
    // A name of 4 characters, an empty password and a password with a space are each refused with
    // the message for the field at fault.
    for (const auto& c : {Case{"zorp", "secret1", ForgotPassword::INVALID_NAME},
                          Case{"zorpy", "", ForgotPassword::INVALID_PASSWORD},
                          Case{"zorpy", "has space", ForgotPassword::INVALID_PASSWORD}}) {
        submit(f, c.name, c.password);
        EXPECT_EQ(message(), c.message) << c.name << "/" << c.password;
        // The message is closed before the next round so that it does not cover the form or get
        // read twice.
        closeMessage();
    }
    EXPECT_EQ(svc().count("BeginPasswordReset"), 0u);
}

TEST_F(ForgotPasswordTest, ARefusalIsShownHereAndAnAcceptedResetLeadsToSignIn) {
    auto f = open();
    EXPECT_TRUE(f->loginInfo->password->visible());
    EXPECT_EQ(f->loginInfo->password->prompt(), "New Password");
    submit(f, "zorpy", "secret1");
    // Asserted first because the next line dereferences the pending request.
    ASSERT_NE(svc().pending("BeginPasswordReset"), nullptr);
    EXPECT_EQ(svc().pending("BeginPasswordReset")->param("username"), "zorpy");
    svc().answer("BeginPasswordReset", "<root><row Error=\"No such user.\"/></root>");
    frames(2);
    EXPECT_EQ(message(), "No such user.");
    // A refusal keeps the player on the form, which is visible again and can be submitted a second
    // time.
    EXPECT_EQ(current(), "ForgotPassword");
    EXPECT_TRUE(f->loginInfo->visible());
    closeMessage();
    submit(f, "zorpy", "secret1");
    // A Success row leads to Login and not to the menu: the reset itself does not sign the player
    // in.
    svc().answer("BeginPasswordReset", "<root><row Success=\"1\"/></root>");
    frames(2);
    EXPECT_EQ(current(), "Login");
}

TEST_F(ForgotPasswordTest, TheStandInRefusesAnUnknownNameAndAcceptsAKnownOne) {
    scripted.reset();
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    // The account is created by calling the service directly, without the register screen. It
    // leaves one known name, "resetme1", to reset.
    standin.service->handle("Register", {{"username", "resetme1"}}, standin.server.baseURL());
    auto f = open();
    submit(f, "nosuchone", "secret1");
    // The reply crosses a real connection here, so the test waits for the message and not for a
    // set number of frames.
    ASSERT_TRUE(testsupport::pumpUntil([] { return messageShowing(); }));
    EXPECT_EQ(message(), "No account was found with that username.");
    EXPECT_EQ(current(), "ForgotPassword");
    closeMessage();
    submit(f, "resetme1", "secret1");
    EXPECT_TRUE(testsupport::pumpUntil([] { return current() == "Login"; }));
    // One request was refused and one accepted. The unknown name was therefore judged by the
    // server and not stopped by the form.
    EXPECT_EQ(standin.server.requests("BeginPasswordReset").size(), 2u);
}

TEST_F(ForgotPasswordTest, ALateReplyAfterLeavingIsDropped) {
    auto f = open();
    submit(f, "zorpy", "secret1");
    // The test gives up its own handle first, as otherwise the form would outlive the change of
    // screen.
    f.reset();
    go(signintest::Store::staticClass());
    advance(1);
    svc().answer("BeginPasswordReset", "<root><row Success=\"1\"/></root>");
    frames(2);
    EXPECT_EQ(current(), "Store");
}

// Still alive behind a handle but no longer the current screen: its reply and its failure are
// both dropped, with or without a refusal in the reply.
TEST_F(ForgotPasswordTest, AnOutcomeWhileAnotherScreenIsCurrentIsDroppedEvenIfTheFormLives) {
    for (const char* reply : {"<root><row Success=\"1\"/></root>", "<root><row Error=\"No such user.\"/></root>", ""}) {
        // f stays in scope until the end of each round, so the form is alive when the outcome
        // arrives. The form has to notice that it is no longer the current screen.
        auto f = open();
        submit(f, "zorpy", "secret1");
        go(signintest::Store::staticClass());
        advance(1);
        // An entry without text takes the other branch and fails the request instead of answering
        // it.
        if (*reply) svc().answer("BeginPasswordReset", reply);
        else svc().fail("BeginPasswordReset");
        frames(2);
        EXPECT_EQ(current(), "Store") << reply;
        // The change of screen and the message are checked separately, since a dropped outcome
        // must cause neither.
        EXPECT_EQ(messageIfShowing(), "") << reply;
    }
}

TEST_F(ForgotPasswordTest, RefusalScreenshots) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        start(w, h);
        auto f = open();
        submit(f, "nosuchone", "secret1");
        svc().answer("BeginPasswordReset", "<root><row Error=\"No account was found with that username.\"/></root>");
        // The extra time lets the message finish appearing before the picture is taken.
        advance(1.5);
        const std::string path = (testsupport::shotsDir("signin") / ("forgotpassword_refused_" + size + ".png")).string();
        // The result is checked, so a picture that could not be made fails the test. The first
        // path ends in forgotpassword_refused_1080x1920.png.
        EXPECT_TRUE(testsupport::shootStage(w, h, path)) << path;
    }
}

TEST_F(RegisterTest, Screenshots) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        start(w, h);
        open()->loginInfo->email->setText("zorpy");
        advance(1);
        shoot("register_" + size + ".png");
        // Both forms are pictured at each size, which makes six pictures in all. The store is
        // opened between them, as ForgotPasswordTest does before it opens the reset form.
        go(signintest::Store::staticClass());
        go(ForgotPassword::staticClass());
        advance(1);
        shoot("forgotpassword_" + size + ".png");
    }
}

} // namespace
