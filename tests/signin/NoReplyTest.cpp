// Every request of the sign-in screens that gets no usable reply ends for the player: the
// spinner stops, the controls come back, the message box says so, and the next try can succeed.
#include "SigninFixture.h"
#include "SocialPhone.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/ConnectionFailed.h"
#include "components/LoginInfo.h"
#include "components/TransferDialog.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "scenes/ForgotPassword.h"
#include "scenes/Login.h"
#include "scenes/Register.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

using architecture::game::User;
using dravik::scene::SceneController;
using scenes::ForgotPassword;
using scenes::Login;
using scenes::Register;

namespace {

// The name matches the "zorpy2" typed on the second try, so this row completes a registration or a
// log-in.
const std::string kAccount = "<root><row ID=\"11\" Username=\"zorpy2\" Password=\"p11\"/></root>";
// The social cases need a row that fits the phone's profile, because a row for another player is
// refused with a mismatch message.
const std::string kSocialAccount = "<root><row ID=\"9\" Username=\"user42\" Password=\"42\"/></root>";
// The html element is never closed, so this is not well-formed XML. It plays a reply that arrives
// but cannot be used.
const std::string kErrorPage = "<html><body><h1>502 Bad Gateway</h1></body>";

// Runs the same cycle over several screens: send a request, spoil its outcome, check the controls,
// try again. The screens are kept as members because the steps of a case are separate lambdas, and
// the check and the retry need the screen that the send step opened.
class NoReplyTest : public signintest::SigninFixture {
public:  // the cases' steps below reach these through the fixture
    // The phone is released while the fixture is still standing, ahead of the base tear-down.
    void TearDown() override {
        phone.reset();
        SigninFixture::TearDown();
    }

    // Returns null when the current scene is not a T, for instance when the transition ended on
    // another screen.
    template <class T>
    static std::shared_ptr<T> open(const dravik::base::ClassInfo& screen) {
        go(screen);
        advance(0.1);
        return std::dynamic_pointer_cast<T>(SceneController::state().currentScene);
    }
    // The current scene must own a SpinnerRing, since the component is used without a null check.
    static bool spinning() {
        return SceneController::state().currentScene->getComponent<dravik::components::SpinnerRing>()->turning();
    }
    // A null object counts as not usable. An alpha above 0 is enough, so a dimmed control still
    // passes as long as it is visible and takes touches.
    static bool usable(const platform::display::DisplayObjectPtr& o) {
        return o && o->visible() && o->touchable() && o->alpha() > 0;
    }
    static std::shared_ptr<components::BackButton> back() {
        return SceneController::state().currentScene->getComponent<components::BackButton>();
    }
    // Types `name`, taps Register and closes the warning.
    static void registerAs(const std::shared_ptr<Register>& reg, const std::string& name) {
        reg->loginInfo->email->setText(name);
        tapOn(reg->registerButton);
        advance(0.3);
        // Closing the warning is what sends the request, so a caller finds Register pending when
        // this returns.
        closeMessage();
    }
    // There is no warning on this path: the tap alone leads to the Login request, which is out
    // after the 0.3 s.
    static void logIn(const std::shared_ptr<Login>& login) {
        login->loginInfo->email->setText("zorpy2");
        tapOn(login->loginButton);
        advance(0.3);
    }
    void socialTap(const controls::QuiboButtonPtr& button) {
        // On a phone the social button is live.
        button->setTouchable(true);
        button->setAlpha(1);
        tapOn(button);
        advance(0.3);
        // The FBLogin request follows from this profile answer and not from the tap itself. The
        // phone member must therefore be set before socialTap is called.
        phone->answerProfile(signintest::SocialPhone::PROFILE);
        frames(1);
    }

    // Failed means that the request ends without a reply; Garbled means that a reply is delivered
    // with kErrorPage as its body.
    enum class Form { Failed, Garbled };
    // One row of the table. The test runs send, spoils the request named by op, runs the returned
    // check, then retries, answers with reply and expects to stand on endsOn.
    struct Case {
        std::string name;
        std::string op;
        Form form;
        // Opens the screen and sends the request; returns a check that the controls are back.
        std::function<std::function<void()>(NoReplyTest&)> send;
        // Tries again after the message has closed and answers with `reply`.
        std::function<void(NoReplyTest&)> retry;
        std::string reply;
        std::string endsOn;
    };

    // Set only by the social cases. The loop clears it and the three screens below before each
    // case, so nothing carries over.
    std::unique_ptr<signintest::SocialPhone> phone;
    std::shared_ptr<Register> reg;
    std::shared_ptr<Login> login;
    std::shared_ptr<ForgotPassword> reset;
};

TEST_F(NoReplyTest, EachScreenSaysSoGivesItsControlsBackAndTheNextTrySucceeds) {
    // The lambdas capture nothing, so they can call static helpers such as open directly but reach
    // socialTap and the stored screens through t.
    const std::vector<Case> cases{
        {"register, lost reply", "Register", Form::Failed,
         [](NoReplyTest& t) -> std::function<void()> {
             t.reg = open<Register>(Register::staticClass());
             registerAs(t.reg, "zorpy");
             EXPECT_TRUE(spinning());
             // The back button is hidden while the registration is pending, which gives the
             // usable(back()) check below its meaning.
             EXPECT_FALSE(back()->visible());
             // The check runs after send has returned. Capturing t is fine because it refers to
             // the fixture, which outlives the whole loop.
             return [&t] {
                 EXPECT_TRUE(usable(back()));
                 EXPECT_TRUE(usable(t.reg->loginInfo));
                 EXPECT_TRUE(usable(t.reg->registerButton));
                 EXPECT_TRUE(t.reg->warningText->visible());
                 // The form keeps the name that was tried.
                 EXPECT_EQ(t.reg->loginInfo->email->text(), "zorpy");
             };
         },
         [](NoReplyTest& t) { registerAs(t.reg, "zorpy2"); }, kAccount, "Menu"},
        {"register, error page", "Register", Form::Garbled,
         [](NoReplyTest& t) -> std::function<void()> {
             t.reg = open<Register>(Register::staticClass());
             registerAs(t.reg, "zorpy");
             // One control is enough here; the lost-reply case above goes through the others.
             return [&t] { EXPECT_TRUE(usable(t.reg->registerButton)); };
         },
         [](NoReplyTest& t) { registerAs(t.reg, "zorpy2"); }, kAccount, "Menu"},
        {"social sign-up", "FBLogin", Form::Failed,
         [](NoReplyTest& t) -> std::function<void()> {
             t.phone = std::make_unique<signintest::SocialPhone>();
             t.reg = open<Register>(Register::staticClass());
             t.socialTap(t.reg->facebookButton);
             EXPECT_TRUE(spinning());
             return [&t] {
                 EXPECT_TRUE(t.reg->facebookButton->visible());
                 EXPECT_TRUE(usable(t.reg->loginInfo));
             };
         },
         [](NoReplyTest& t) { t.socialTap(t.reg->facebookButton); }, kSocialAccount, "Menu"},
        {"social sign-in", "FBLogin", Form::Failed,
         [](NoReplyTest& t) -> std::function<void()> {
             t.phone = std::make_unique<signintest::SocialPhone>();
             t.login = open<Login>(Login::staticClass());
             t.socialTap(t.login->facebookButton);
             EXPECT_TRUE(spinning());
             return [&t] { EXPECT_TRUE(t.login->facebookButton->visible()); };
         },
         [](NoReplyTest& t) { t.socialTap(t.login->facebookButton); }, kSocialAccount, "Menu"},
        {"log in, error page", "Login", Form::Garbled,
         [](NoReplyTest& t) -> std::function<void()> {
             t.login = open<Login>(Login::staticClass());
             logIn(t.login);
             EXPECT_TRUE(spinning());
             return [&t] {
                 EXPECT_TRUE(usable(t.login->loginButton));
                 EXPECT_TRUE(usable(t.login->loginInfo));
             };
         },
         [](NoReplyTest&) {}, kAccount, "Menu"},
        {"password reset", "BeginPasswordReset", Form::Failed,
         [](NoReplyTest& t) -> std::function<void()> {
             go(signintest::Store::staticClass());
             t.reset = open<ForgotPassword>(ForgotPassword::staticClass());
             t.reset->loginInfo->email->setText("zorpy");
             t.reset->loginInfo->password->setText("secret1");
             tapOn(t.reset->loginInfo->getButton("Submit"));
             advance(0.3);
             // The form is hidden while the request is pending, so finding it usable in the check
             // means it was brought back.
             EXPECT_FALSE(t.reset->loginInfo->visible());
             return [&t] {
                 EXPECT_TRUE(usable(t.reset->loginInfo));
                 EXPECT_EQ(current(), "ForgotPassword");
             };
         },
         [](NoReplyTest& t) {
             // Nothing is typed again. An empty password would be refused before any request, so
             // this try works only if the form kept what was entered.
             tapOn(t.reset->loginInfo->getButton("Submit"));
             advance(0.3);
         },
         "<root><row Success=\"1\"/></root>", "Login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handles of the previous case are dropped before start, so that its screens are not
        // held over into the new one.
        phone.reset();
        reg = nullptr;
        login = nullptr;
        reset = nullptr;
        start(1080, 1920);
        auto controlsBack = c.send(*this);
        // The request must be waiting before it can be failed or answered. Stopping here also
        // keeps a case that sent nothing from passing by accident.
        ASSERT_NE(svc().pending(c.op), nullptr);
        ASSERT_TRUE(c.form == Form::Failed ? svc().fail(c.op) : svc().deliver(c.op, kErrorPage));
        frames(2);
        // Both kinds of outcome show the same text; the player is not told whether the reply was
        // lost or unreadable.
        EXPECT_EQ(message(), components::CONNECTION_FAILED_TEXT);
        EXPECT_FALSE(spinning());
        controlsBack();
        closeMessage();
        // The first try is already in this total, so the retry has to raise it by exactly one. A
        // request that was resent on its own as well would break the equality below.
        const size_t before = svc().count(c.op);
        if (c.op == "Login") {
            tapOn(login->loginButton);
            advance(0.3);
        } else {
            c.retry(*this);
        }
        ASSERT_EQ(svc().count(c.op), before + 1);
        svc().answer(c.op, c.reply);
        // More time is given here than after the failure, because a successful try also changes
        // the screen.
        advance(1.2);
        frames(2);
        EXPECT_EQ(current(), c.endsOn);
        EXPECT_FALSE(messageShowing());
    }
}

TEST_F(NoReplyTest, ATransferInWithoutAReplySaysSoAndTheNextTransferSignsIn) {
    login = open<Login>(Login::staticClass());
    // The first attempt loses its reply and the second gets one, both on the same Login screen.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        tapOn(login->transferText);
        advance(1);
        auto dialog = SceneController::state().currentScene->getComponent<components::TransferDialog>();
        ASSERT_TRUE(dialog->visible());
        tap(540, 150);
        advance(1.5);
        // The total equals the attempt number: 1, then 2. The lost transfer was therefore not sent
        // again between the attempts.
        ASSERT_EQ(svc().count("TransferProfile"), size_t(attempt));
        if (attempt == 1) {
            ASSERT_TRUE(svc().fail("TransferProfile"));
            frames(1);
            EXPECT_EQ(message(), components::CONNECTION_FAILED_TEXT);
            closeMessage();
        } else {
            svc().answer("TransferProfile", "<root><row NewPassword=\"fresh\"/></root>");
            frames(1);
            // The row with NewPassword leads to the completion message, which replaces the
            // connection text of the first attempt.
            EXPECT_EQ(message(), Login::TRANSFER_DONE);
        }
    }
}

// The name whose reply was lost is written to the debug output; nothing is sent again for it.
TEST_F(NoReplyTest, ALostRegistrationIsNotSentAgainOnItsOwn) {
    reg = open<Register>(Register::staticClass());
    registerAs(reg, "zorpy");
    platform::core::Log::capture(true);
    ASSERT_TRUE(svc().fail("Register"));
    // Five seconds leave room for an automatic resend, yet the total below must stay at 1.
    advance(5);
    EXPECT_EQ(svc().count("Register"), 1u);
    EXPECT_EQ(User::state().current, nullptr);
    // The quotation marks are part of the text searched for, so the name has to be logged inside
    // quotes.
    EXPECT_TRUE(platform::core::Log::capturedContains("\"zorpy\""));
    // Passwords are saved under "password" followed by the name. No account came back, so nothing
    // may be stored for zorpy.
    EXPECT_TRUE(dravik::utilities::Save::data("passwordzorpy").isAbsent());
}

} // namespace
