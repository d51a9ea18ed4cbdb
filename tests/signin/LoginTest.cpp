/*
 * Drives the sign-in screen from the outside: taps and typed text make it send service calls,
 * which the tests then answer, fail or leave waiting before they check the message, the spinner,
 * the saved values and the current scene. Time moves when a test moves it, so a tap is followed by
 * advance() before its call is looked up, and a reply by frames() before its effect is checked.
 * Save, User, Store and SceneController hold state shared with the screen, and values that matter
 * at opening are saved before open(). The social tests add a fake phone, whose profile answer
 * comes before the service call.
 */
#include "SigninFixture.h"
#include "support/ServiceTestKit.h"
#include "architecture/game/User.h"
#include "components/CustomError.h"
#include "components/LoginInfo.h"
#include "components/TransferDialog.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/System.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SecretSealer.h"
#include "scenes/Login.h"
#include "scenes/SocialSignIn.h"
#include "scenes/store/Store.h"
#include "SocialPhone.h"
#include <algorithm>
#include <fstream>

using architecture::game::User;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using platform::core::Value;
using scenes::Login;

namespace {

const std::string kUserRow = "<root><row ID=\"7\" Username=\"zorpy\" Password=\"c7\"/></root>";

// Adds what the sign-in tests share on top of the fixture: opening the screen, and reading the
// state of its buttons, spinner and calls.
class LoginTest : public signintest::SigninFixture {
protected:
    // Gives null if the current scene is not a Login after the short wait. The pointer shares
    // ownership, so a test that wants the screen destroyed must let go of it first.
    std::shared_ptr<Login> open() {
        go(Login::staticClass());
        advance(0.1);
        return std::dynamic_pointer_cast<Login>(SceneController::state().currentScene);
    }
    // Both signs are needed: a button that is dimmed but still takes taps, or looks ready but is
    // dead, does not count as enabled.
    static bool enabled(const controls::QuiboButtonPtr& b) { return b->touchable() && b->alpha() == 1; }
    static bool spinning() {
        return SceneController::state().currentScene->getComponent<dravik::components::SpinnerRing>()->turning();
    }
    // The operations sent from the first Login on.
    std::vector<std::string> opsFromLogin() const {
        // Opening the screen sends calls of its own, such as GetStoreItems, and starting at Login
        // leaves those out. With no Login among the operations, find() gives the end and the
        // result is empty.
        auto ops = scripted->ops();
        auto it = std::find(ops.begin(), ops.end(), "Login");
        return {it, ops.end()};
    }
};

// Walks across the limit in both directions: four letters are too few, a blank leaves them at
// four, the y makes five, and a backspace returns to four.
TEST_F(LoginTest, LogInNeedsFiveCharacters) {
    auto login = open();
    EXPECT_DOUBLE_EQ(login->loginButton->alpha(), Login::DISABLED_ALPHA);
    type(login->loginInfo->email, "zorp");
    EXPECT_FALSE(enabled(login->loginButton));
    // Pins the number itself; the check against the constant would pass with whatever value the
    // constant had.
    EXPECT_DOUBLE_EQ(login->loginButton->alpha(), 0.625);
    // The tap must be swallowed by the button, not just look unavailable, so no call may have been
    // sent.
    tapOn(login->loginButton);
    advance(0.3);
    EXPECT_EQ(svc().count("Login"), 0u);
    // Blanks never count: they are dropped as they are typed.
    type(login->loginInfo->email, " ");
    EXPECT_FALSE(enabled(login->loginButton));
    type(login->loginInfo->email, "y");
    EXPECT_TRUE(enabled(login->loginButton));
    backspace();
    // Had the blank been kept, the text would be "zorp " here.
    EXPECT_EQ(login->loginInfo->email->text(), "zorp");
    EXPECT_FALSE(enabled(login->loginButton));
}

TEST_F(LoginTest, TheFieldStartsWithTheSavedNameOnlyAfterASignInByName) {
    // An empty optional stands for a device on which the key was not written, which must behave
    // like a social sign-in and not like false.
    struct Case {
        std::optional<bool> fromFacebook;
        std::string expected;
    };
    for (const Case& c : {Case{false, "zorpy"}, Case{true, ""}, Case{std::nullopt, ""}}) {
        start(1080, 1920);
        Save::data("username", "zorpy");
        if (c.fromFacebook) Save::data("fromFacebook", *c.fromFacebook);
        auto login = open();
        EXPECT_EQ(login->loginInfo->email->text(), c.expected);
        // The saved name has exactly five letters, so a filled field enables the button at once,
        // while an empty one leaves it off.
        EXPECT_EQ(enabled(login->loginButton), !c.expected.empty());
    }
}

TEST_F(LoginTest, AnErrorRowIsShownUnchangedAndLogInWorksAgain) {
    // The credential is stored under "password" followed by the name, so zorpy's is found at
    // passwordzorpy and must be sent as the password parameter.
    Save::data("passwordzorpy", "c7");
    auto login = open();
    type(login->loginInfo->email, "zorpy");
    tapOn(login->loginButton);
    advance(0.3);
    ASSERT_NE(svc().pending("Login"), nullptr);
    EXPECT_EQ(svc().pending("Login")->param("username"), "zorpy");
    EXPECT_EQ(svc().pending("Login")->param("password"), "c7");
    // While the call waits, the form gives way to the spinner, which also leaves no button to send
    // a second one.
    EXPECT_TRUE(spinning());
    EXPECT_FALSE(login->loginButton->visible());
    EXPECT_FALSE(login->loginInfo->visible());
    // The entity is decoded once by the XML reader, so the player sees a plain ampersand and
    // otherwise the exact text of the service.
    svc().answer("Login", "<root><row Error=\"Invalid password &amp; name.\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Invalid password & name.");
    EXPECT_FALSE(spinning());
    for (const auto& o : std::vector<platform::display::DisplayObjectPtr>{login->loginInfo, login->loginButton,
                                                                         login->registerText, login->transferText})
        EXPECT_TRUE(o->visible());
    EXPECT_EQ(User::state().current, nullptr);
    closeMessage();
    tapOn(login->loginButton);
    advance(0.3);
    // The first call is still counted, so two means the second tap sent a new one.
    EXPECT_EQ(svc().count("Login"), 2u);
}

TEST_F(LoginTest, AReplyThatNamesNoPlayerIsARefusal) {
    // The ways a reply can lack a player: no row, a row with no ID, an ID of 0, and an empty ID.
    // The last one also has an empty Error, which must not be shown as an empty message.
    const char* replies[] = {
        "<root/>",
        "<root><row/></root>",
        "<root><row Username=\"zorpy\"/></root>",
        "<root><row ID=\"0\" Username=\"zorpy\"/></root>",
        "<root><row ID=\"\" Error=\"\"/></root>",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        auto login = open();
        type(login->loginInfo->email, "zorpy");
        tapOn(login->loginButton);
        advance(0.3);
        ASSERT_TRUE(svc().answer("Login", reply));
        frames(1);
        EXPECT_EQ(message(), Login::CONNECTION_FAILED);
        EXPECT_FALSE(spinning());
        EXPECT_EQ(User::state().current, nullptr);
        // The typed name is stored on success, so a refusal must not leave it behind to fill the
        // field at the next visit.
        EXPECT_NE(Save::data("username").asText(), "zorpy");
        closeMessage();
        // Longer than the second that a successful sign-in waits before the menu, so a menu change
        // wrongly scheduled by this reply would show.
        advance(2);
        EXPECT_EQ(current(), "Login");
        EXPECT_TRUE(login->loginButton->visible());
        EXPECT_TRUE(login->loginButton->touchable());
    }
}

TEST_F(LoginTest, ASignInFetchesAchievementsJoinsTheEventAndOpensTheMenuASecondLater) {
    Save::data("passwordzorpy", "c7");
    auto login = open();
    // These two are sent by opening the screen, before anybody signs in.
    EXPECT_GE(svc().count("GetPlayerLevelThresholds"), 1u);
    EXPECT_GE(svc().count("GetStoreItems"), 1u);
    type(login->loginInfo->email, "zorpy");
    tapOn(login->loginButton);
    advance(0.3);
    svc().answer("Login", kUserRow);
    frames(1);
    // The order matters too: the achievements are asked for before the event is joined, and both
    // come after the reply to Login.
    EXPECT_EQ(opsFromLogin(), (std::vector<std::string>{"Login", "GetUserAchievements", "JoinEvent"}));
    ASSERT_NE(User::state().current, nullptr);
    EXPECT_EQ(User::state().current->id, 7);
    EXPECT_EQ(Save::data("fromFacebook"), Value(false));
    EXPECT_EQ(Save::data("username").asText(), "zorpy");
    // The menu is due after one second. At 0.9 the screen must still be there, and 0.2 more makes
    // 1.1, just past it.
    advance(0.9);
    EXPECT_EQ(current(), "Login");
    advance(0.2);
    frames(2);
    EXPECT_EQ(current(), "Menu");
}

// The rows are out of ID order and include an unknown item, so matching by position would give
// wrong prices. ShowStats, the third item by ID but the fourth row, must end up in priceAudience,
// and the 999 of Bomb in none of the three.
TEST_F(LoginTest, TheStoreItemsSetTheStorePricesByName) {
    using scenes::Store;
    open();
    ASSERT_NE(svc().pending("GetStoreItems"), nullptr);
    svc().answer("GetStoreItems", "<root><row ID=\"1\" DisplayName=\"50/50\" Price=\"150\"/>"
                                  "<row ID=\"2\" DisplayName=\"Freeze\" Price=\"100\"/>"
                                  "<row ID=\"4\" DisplayName=\"Bomb\" Price=\"999\"/>"
                                  "<row ID=\"3\" DisplayName=\"ShowStats\" Price=\"2500\"/></root>");
    frames(1);
    EXPECT_EQ(Store::state().price5050, 150);
    EXPECT_EQ(Store::state().priceFreeze, 100);
    EXPECT_EQ(Store::state().priceAudience, 2500);
    // A later visit whose load fails keeps the prices; one that answers replaces them.
    go(signintest::Store::staticClass());
    // Going through another scene makes this a new visit, which sends GetStoreItems again.
    go(Login::staticClass());
    const auto* again = svc().pending("GetStoreItems");
    ASSERT_NE(again, nullptr);
    // The callback is copied before it is called, so it stays valid whatever the call does to the
    // pending entry that again points to.
    if (auto failure = again->onFailure) failure();
    frames(1);
    EXPECT_EQ(Store::state().priceFreeze, 100);
    go(signintest::Store::staticClass());
    go(Login::staticClass());
    svc().answer("GetStoreItems", "<root><row ID=\"2\" DisplayName=\"Freeze\" Price=\"120\"/></root>");
    frames(1);
    EXPECT_EQ(Store::state().priceFreeze, 120);
    // A price whose item is absent from the reply keeps its value: Freeze goes from 100 to 120
    // while 50/50 stays at 150.
    EXPECT_EQ(Store::state().price5050, 150);
}

TEST_F(LoginTest, ASavedSignInThatCannotBeReadSaysSoInsteadOfSendingNone) {
    // Saved while the old key is in place; the credential has to be sealed with it for the later
    // key change to make it unreadable.
    Save::data("username", "zorpy");
    Save::data("fromFacebook", false);
    Save::data("passwordzorpy", "c7");
    // The store's key file is replaced; the next start cannot open the saved credential.
    std::ofstream(platform::storage::DataDirectory::path() / platform::storage::SecretSealer::kKeyFileName,
                  std::ios::binary | std::ios::trunc)
        << std::string(32, 'k');
    // Loads the saved data anew, as a start of the program would; without it the values already in
    // memory would still be readable.
    Save::init("HalvexVorlap", true);
    // Unreadable is not the same as absent. The test depends on this difference, since a name with
    // no credential is still sent to the service.
    ASSERT_TRUE(Save::unreadable("passwordzorpy"));

    auto login = open();
    ASSERT_EQ(login->loginInfo->email->text(), "zorpy");
    // Done twice to show that the first refusal neither clears the unreadable mark nor leaves the
    // form locked.
    for (int attempt = 0; attempt < 2; ++attempt) {
        tapOn(login->loginButton);
        advance(0.3);
        EXPECT_EQ(svc().count("Login"), 0u);
        EXPECT_EQ(message(), Login::SAVED_SIGN_IN_UNREADABLE);
        EXPECT_FALSE(spinning());
        EXPECT_TRUE(login->loginInfo->visible());
        EXPECT_TRUE(enabled(login->loginButton));
        closeMessage();
    }
    // Another name, with no credential here at all, still asks the service.
    type(login->loginInfo->email, "");
    // Five backspaces take away the five letters of zorpy, which the field was filled with on
    // opening.
    for (int i = 0; i < 5; ++i) backspace();
    type(login->loginInfo->email, "other1");
    ASSERT_EQ(login->loginInfo->email->text(), "other1");
    tapOn(login->loginButton);
    advance(0.3);
    ASSERT_NE(svc().pending("Login"), nullptr);
    // No credential was stored for other1, and the call goes out all the same, leaving the
    // decision to the service.
    EXPECT_EQ(svc().pending("Login")->param("username"), "other1");
}

TEST_F(LoginTest, ATransportFailureSaysSoAndLogInWorksAgain) {
    auto login = open();
    type(login->loginInfo->email, "zorpy");
    tapOn(login->loginButton);
    advance(0.3);
    // Taken as a copy, because making the call may change the list of pending calls it came from.
    auto failure = svc().pending("Login")->onFailure;
    ASSERT_TRUE(failure);
    failure();
    frames(1);
    EXPECT_EQ(message(), Login::CONNECTION_FAILED);
    EXPECT_FALSE(spinning());
    closeMessage();
    tapOn(login->loginButton);
    advance(0.3);
    // The failed attempt counts as one, so the second tap got through.
    EXPECT_EQ(svc().count("Login"), 2u);
}

TEST_F(LoginTest, ALateReplyAfterTheScreenIsGoneIsDropped) {
    auto login = open();
    type(login->loginInfo->email, "zorpy");
    tapOn(login->loginButton);
    advance(0.3);
    // Watches the screen without keeping it alive. The reset that follows drops the test's own
    // reference, which would otherwise hold the screen past the scene change.
    std::weak_ptr<Login> weak = login;
    login.reset();
    go(signintest::Store::staticClass());
    advance(1);
    // The call is still unanswered here, so this also proves that its callbacks do not own the
    // screen.
    EXPECT_TRUE(weak.expired());
    svc().answer("Login", kUserRow);
    frames(2);
    // The reply would be a good sign-in on a living screen. With the screen gone it must set no
    // player and start none of the follow-up calls.
    EXPECT_EQ(User::state().current, nullptr);
    EXPECT_EQ(svc().count("GetUserAchievements"), 0u);
}

TEST_F(LoginTest, OnADesktopTheSocialButtonIsDimmedAndDead) {
    // States the condition the test rests on: with a phone in place the same button works, as the
    // social tests show.
    ASSERT_TRUE(dravik::device::System::isDesktop());
    auto login = open();
    EXPECT_DOUBLE_EQ(login->facebookButton->alpha(), Login::DESKTOP_SOCIAL_ALPHA);
    EXPECT_FALSE(login->facebookButton->touchable());
}

TEST_F(LoginTest, ProfileNamesSplitAtTheFirstBlank) {
    struct Case {
        std::string name, first, last;
    };
    // Everything before the first blank is the first name and the rest is the last name, further
    // blanks included. With no blank the whole name becomes the last name, and an empty name
    // leaves both empty.
    for (const Case& c : {Case{"Ann Lee Smith", "Ann", "Lee Smith"}, Case{"Cher", "", "Cher"}, Case{"", "", ""}}) {
        auto p = scenes::SocialSignIn::readProfile(
            {{"third_party_id", "abc"}, {"name", c.name}, {"picture", {{"data", {{"url", "https://p/x.jpg"}}}}}});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->firstName, c.first) << c.name;
        EXPECT_EQ(p->lastName, c.last) << c.name;
        EXPECT_EQ(p->photo, "https://p/x.jpg");
        // The player's name is built as "user" followed by the third_party_id, here abc, and does
        // not depend on the profile's name.
        EXPECT_EQ(p->username(), "userabc");
    }
    // An answer holding an error in place of a player gives no profile at all, rather than one
    // with empty fields.
    EXPECT_FALSE(scenes::SocialSignIn::readProfile({{"error", {{"message", "bad token"}}}}));
}

// Runs the same screen with a fake phone, so that the social button can be tapped and the
// network's side of the sign-in answered by the test.
class SocialLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Has to exist before open(), so that the screen is built with a phone present; on a
        // desktop the social button is dead.
        phone = std::make_unique<signintest::SocialPhone>();
        login = open();
    }
    void TearDown() override {
        // Taken down in reverse: the screen is released before the phone it was opened with, and
        // the base fixture goes last.
        login.reset();
        phone.reset();
        LoginTest::TearDown();
    }
    // Taps the social button and lets the social network answer the profile query with `answer`.
    void signInWith(const std::string& answer) {
        tapOn(login->facebookButton);
        // The tap needs this time to reach the network, otherwise there would be no profile query
        // to answer.
        advance(0.3);
        phone->answerProfile(answer);
        frames(1);
    }
    std::unique_ptr<signintest::SocialPhone> phone;
    std::shared_ptr<Login> login;
};

TEST_F(SocialLoginTest, AnErrorRowEndsTheSpinnerWithTheServiceText) {
    signInWith(signintest::SocialPhone::PROFILE);
    const auto* sent = svc().pending("FBLogin");
    ASSERT_NE(sent, nullptr);
    // The name comes from the profile, not from the form, by the same "user" plus id rule that
    // readProfile's result follows.
    EXPECT_EQ(sent->param("username"), "user42");
    EXPECT_TRUE(spinning());
    svc().answer("FBLogin", "<root><row Error=\"Facebook account locked\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Facebook account locked");
    EXPECT_FALSE(spinning());
    EXPECT_EQ(User::state().current, nullptr);
    // Compared with true rather than false, because after a refusal the key may also be unset.
    EXPECT_NE(Save::data("fromFacebook"), Value(true));
    EXPECT_TRUE(login->facebookButton->visible());
}

TEST_F(SocialLoginTest, AReplyWithoutAPlayerEndsTheSpinnerWithAMessage) {
    signInWith(signintest::SocialPhone::PROFILE);
    svc().answer("FBLogin", "<root/>");
    frames(1);
    // The social path has its own text for a reply without a player, kept apart from the one the
    // form shows.
    EXPECT_EQ(message(), scenes::SocialSignIn::NO_PLAYER_MESSAGE);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(User::state().current, nullptr);
    EXPECT_TRUE(login->facebookButton->visible());
}

TEST_F(SocialLoginTest, AnAnswerWithoutAPlayerShowsAMessageAndSendsNothing) {
    signInWith(R"({"error":{"message":"expired"}})");
    // With no profile there is no name to send, so the sign-in must end before the service is
    // asked.
    EXPECT_EQ(svc().count("FBLogin"), 0u);
    EXPECT_EQ(message(), scenes::SocialSignIn::NO_PROFILE_MESSAGE);
    EXPECT_FALSE(spinning());
}

TEST_F(SocialLoginTest, ASocialSignInOpensTheMenuASecondLater) {
    signInWith(signintest::SocialPhone::PROFILE);
    svc().answer("FBLogin", "<root><row ID=\"9\" Username=\"user42\" Password=\"42\"/></root>");
    frames(1);
    // This is what later keeps the saved user42 out of the name field, which is filled after a
    // sign-in by name.
    EXPECT_EQ(Save::data("fromFacebook"), Value(true));
    EXPECT_EQ(svc().count("GetUserAchievements"), 1u);
    // Just past the one second wait, the same as for a sign-in by name.
    advance(1.1);
    frames(2);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(SocialLoginTest, AFailedLogInShowsItsMessageAndACancelOnlyReArms) {
    tapOn(login->facebookButton);
    advance(0.3);
    phone->social->failLogin("No network");
    frames(1);
    EXPECT_EQ(message(), "No network");
    closeMessage();
    tapOn(login->facebookButton);
    advance(0.3);
    phone->social->cancelLogin();
    frames(1);
    EXPECT_FALSE(messageShowing());
    tapOn(login->facebookButton);
    advance(0.3);
    // One login for each of the three taps: both a failure and a cancel must leave the button
    // ready for the next.
    EXPECT_EQ(phone->social->logins.size(), 3u);
}

TEST_F(LoginTest, ATransferClosedBesideTheFormStillSendsAndShowsTheRefusal) {
    auto login = open();
    tapOn(login->transferText);
    advance(1);
    auto dialog = SceneController::state().currentScene->getComponent<components::TransferDialog>();
    ASSERT_TRUE(dialog->visible());
    // Lands outside the dialog, which closes it. No field was filled in, and the transfer is sent
    // even so.
    tap(540, 150);
    // Gives the dialog time to close before the call is expected.
    advance(1.5);
    ASSERT_EQ(svc().count("TransferProfile"), 1u);
    svc().answer("TransferProfile", "<root><row Error=\"Unknown transfer code\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Unknown transfer code");
    // A refused transfer must not put a name into the form.
    EXPECT_EQ(login->loginInfo->email->text(), "");
}

TEST_F(LoginTest, AfterATransferTheNextVisitStartsWithTheTransferredName) {
    // The last sign-in here went through the social network; the profile that arrives is one
    // signed in by name.
    Save::data("fromFacebook", true);
    auto login = open();
    tapOn(login->transferText);
    advance(1);
    auto dialog = SceneController::state().currentScene->getComponent<components::TransferDialog>();
    ASSERT_TRUE(dialog->visible());
    type(dialog->usernameField, "quinn01");
    type(dialog->codeField, "K7Q2X");
    tap(540, 150);
    advance(1.5);
    // The reply carries a credential but no name, so the name shown afterwards has to be the one
    // typed into the dialog.
    ASSERT_TRUE(svc().answer("TransferProfile", "<root><row NewPassword=\"fresh-cred\"/></root>"));
    frames(1);
    EXPECT_EQ(login->loginInfo->email->text(), "quinn01");
    closeMessage();
    // The next launch.
    go(signintest::Store::staticClass());
    login = open();
    // The field is filled from a saved name when fromFacebook is false. It was true at the start,
    // so this passes only if the transfer stored the name and also changed the flag.
    EXPECT_EQ(login->loginInfo->email->text(), "quinn01");
    EXPECT_TRUE(enabled(login->loginButton));
}

TEST_F(LoginTest, Screenshots) {
    // A 16:9 phone, a taller phone and a 3:4 tablet, so the layout is drawn at clearly different
    // proportions.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        start(w, h);
        // Saved after start() and before open(), so the picture shows a filled field and an
        // enabled button.
        Save::data("fromFacebook", false);
        Save::data("username", "zorpy");
        open();
        advance(1);
        shoot("login_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    }
}

} // namespace
