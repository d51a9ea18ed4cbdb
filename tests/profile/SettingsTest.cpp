/*
 * Drives the settings screen with taps and clock steps, then checks what it shows, what it asks of
 * the service and what it leaves behind. In the first fixture user 7 is signed in and the service
 * is played by hand: a tap sends a request, which stays open until the test answers or fails it,
 * and a frame later the outcome is on the screen. Name changes and profile transfers both follow
 * this path. The waits are part of the tests, since the screen ignores touches while it swaps
 * between name and editor. The second fixture runs a name change against a started service, and so
 * has to wait for real replies.
 */
#include "ProfileFixture.h"
#include "architecture/game/ProfileTransfer.h"
#include "components/BackButton.h"
#include "dravik/base/Application.h"
#include "dravik/utilities/Save.h"
#include "scenes/profile/Settings.h"

namespace profiletest {

using architecture::game::User;
using dravik::utilities::Save;
using scenes::Settings;

namespace {
const char* const ME = "ID=\"7\" Username=\"zorpy\" DisplayName=\"Zorpy\" Password=\"c7\"";
const char* const RENAMED = "<root><row ID=\"7\" Username=\"zorpy\" DisplayName=\"%s\"/></root>";

// Builds the reply to an accepted name change. The name goes into an XML attribute as it is, so it
// must hold no quote, ampersand or other character that would need escaping there.
std::string renamed(const std::string& name) {
    std::string s = RENAMED;
    // Plain text replacement, not printf formatting: the two characters of the placeholder give
    // way to the name, and a percent sign inside the name does no harm.
    return s.replace(s.find("%s"), 2, name);
}
} // namespace

class SettingsTest : public ProfileFixture {
protected:
    // The menu is opened before any test opens the settings, so that leaving them has a screen to
    // come back to.
    void SetUp() override {
        ProfileFixture::SetUp();
        signIn(ME);
        go(Menu::staticClass());
    }
    // Gives the change of screen a second to finish before looking the screen up. The result may
    // be null, so each caller asserts it before use.
    std::shared_ptr<Settings> open() {
        go(Settings::staticClass(), true);
        advance(1);
        return screen<Settings>();
    }
    std::shared_ptr<Settings> editing() {
        auto s = open();
        // A null is handed on because ASSERT_TRUE works only in functions that return void; the
        // check is left to the test.
        if (!s) return s;
        tapOn(s->btnEdit);
        // Longer than the swap to the editor, so the screen takes touches again when the caller
        // gets it.
        advance(0.6);
        return s;
    }
    // Needs the editor open and its swap over, or the tap is ignored. On return the request is out
    // but unanswered: the test decides how it ends.
    void rename(const std::shared_ptr<Settings>& s, const std::string& name) {
        s->txtChangeName->setText(name);
        tapOn(s->btnUpdate);
        advance(0.3);
    }
    static bool touchable(const std::shared_ptr<Settings>& s) { return s->touchable(); }
};

TEST_F(SettingsTest, ThePhotoOpensTheEditorAndBackClosesItBeforeLeaving) {
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->txtFullName->text(), "Zorpy");
    EXPECT_FALSE(s->txtChangeName->visible());
    tapOn(s->btnEdit);
    EXPECT_TRUE(s->editing());
    // editing() turns true with the tap itself, while touch stays off until the swap has run. Code
    // that waits for the editor to be usable has to look at touchable(), not editing().
    EXPECT_FALSE(touchable(s));
    advance(0.6);
    EXPECT_TRUE(touchable(s));
    EXPECT_TRUE(s->txtChangeName->visible());
    EXPECT_FALSE(s->txtFullName->visible());
    EXPECT_EQ(s->txtChangeName->text(), "Zorpy");
    // The first back tap is taken by the editor and the second by the screen, which is why
    // Settings is still current after the first.
    backTap();
    EXPECT_FALSE(s->editing());
    advance(0.6);
    EXPECT_EQ(current(), "Settings");
    EXPECT_TRUE(s->txtFullName->visible());
    backTap();
    advance(0.5);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(SettingsTest, TapsDuringTheSwapAreIgnored) {
    auto s = open();
    ASSERT_TRUE(s);
    tapOn(s->btnEdit);
    advance(0.2);
    // About 0.2 s into the swap, while touch is still off.
    tapOn(s->btnUpdate);
    advance(0.3);
    EXPECT_EQ(svc().count("ChangeDisplayName"), 0u);
    advance(0.4);
    tapOn(s->btnUpdate);
    advance(0.3);
    // A total of 1 also shows that the early tap was dropped and not kept for later: otherwise
    // this would be 2.
    EXPECT_EQ(svc().count("ChangeDisplayName"), 1u);
}

TEST_F(SettingsTest, AnAcceptedNameIsShownAsItWasSent) {
    auto s = editing();
    ASSERT_TRUE(s);
    // Forgets the requests made so far, so the counts below are those of this name change.
    svc().clear();
    const std::string typed = "Gigi the Great";
    rename(s, typed);
    ASSERT_EQ(svc().count("ChangeDisplayName"), 1u);
    // Read from the request and not taken from what was typed, so the test holds even if the
    // screen alters the text before sending it. The label and the signed-in user must both end up
    // with this value.
    const std::string sent = svc().pending("ChangeDisplayName")->param("displayName").value_or("");
    EXPECT_EQ(svc().pending("ChangeDisplayName")->param("userid"), "7");
    // Touch is off while the reply is awaited, so a second tap can't send the name twice.
    EXPECT_FALSE(touchable(s));
    svc().answer("ChangeDisplayName", renamed(sent));
    frames(1);
    EXPECT_EQ(s->txtFullName->text(), sent);
    EXPECT_FALSE(s->editing());
    advance(0.6);
    EXPECT_TRUE(touchable(s));
    EXPECT_TRUE(s->txtFullName->visible());
    EXPECT_EQ(User::state().current->displayName.value_or(""), sent);
}

TEST_F(SettingsTest, ARefusedNameGivesTheTouchBackAndSaysWhy) {
    // The service may put its error on a row or on the root element; the screen has to find it in
    // either place.
    const struct {
        const char* reply;
        const char* shown;
    } cases[] = {
        {"<root><row Error=\"That display name is already taken.\"/></root>", "That display name is already taken."},
        {"<root Error=\"Display names must be 1 to 30 characters long.\"/>",
         "Display names must be 1 to 30 characters long."},
    };
    for (const auto& c : cases) {
        auto s = editing();
        ASSERT_TRUE(s);
        rename(s, "Taken");
        ASSERT_TRUE(svc().answer("ChangeDisplayName", c.reply));
        frames(1);
        EXPECT_TRUE(touchable(s));
        EXPECT_TRUE(s->editing());
        EXPECT_EQ(message(), c.shown);
        // Nothing of the refused name may stick: the label and the signed-in user keep the old
        // one.
        EXPECT_EQ(s->txtFullName->text(), "Zorpy");
        EXPECT_EQ(User::state().current->displayName.value_or(""), "Zorpy");
        closeMessage();
        EXPECT_FALSE(messageShowing());
        // Still in the editor: back leaves it.
        backTap();
        EXPECT_FALSE(s->editing());
        advance(0.6);
        // Back to the menu, so the next case starts with a newly opened screen.
        go(Menu::staticClass());
    }
}

TEST_F(SettingsTest, ANameChangeThatFailsOnItsWayGivesTheTouchBack) {
    auto s = editing();
    ASSERT_TRUE(s);
    rename(s, "Nowhere");
    const auto* sent = svc().pending("ChangeDisplayName");
    // pending gives a pointer and onFailure is a callback that may be unset; calling through
    // either without this check could crash the whole test run.
    ASSERT_TRUE(sent && sent->onFailure);
    sent->onFailure();
    frames(1);
    EXPECT_TRUE(touchable(s));
    EXPECT_EQ(message(), Settings::CONNECTION_FAILED);
}

TEST_F(SettingsTest, ANameChangeThatFailedOnItsWayGoesThroughOnTheNextTry) {
    auto s = editing();
    ASSERT_TRUE(s);
    rename(s, "Nowhere");
    ASSERT_TRUE(svc().fail("ChangeDisplayName"));
    frames(1);
    EXPECT_EQ(message(), Settings::CONNECTION_FAILED);
    EXPECT_TRUE(s->editing()) << "the editor stays open with the typed name";
    closeMessage();
    rename(s, "Nowhere");
    // count takes in requests that are already settled: the failed try and this one make 2.
    ASSERT_EQ(svc().count("ChangeDisplayName"), 2u);
    const std::string sent = svc().pending("ChangeDisplayName")->param("displayName").value_or("");
    svc().answer("ChangeDisplayName", renamed(sent));
    frames(1);
    EXPECT_EQ(s->txtFullName->text(), sent);
    EXPECT_FALSE(s->editing());
    EXPECT_EQ(User::state().current->displayName.value_or(""), sent);
}

TEST_F(SettingsTest, ANameChangeAnsweredAfterLeavingTouchesNothing) {
    auto s = editing();
    ASSERT_TRUE(s);
    rename(s, "Later");
    go(Menu::staticClass());
    EXPECT_FALSE(components::BackButton::hasOnClick());
    // The reply carries an error on purpose, since that would open a message box if the screen
    // still listened. The test holds the screen through s, so its silence can't come from having
    // been freed.
    svc().answer("ChangeDisplayName", "<root><row Error=\"Too late.\"/></root>");
    frames(1);
    EXPECT_FALSE(messageShowing());
}

// The back handler is kept by the class and not by the screen, so it would outlast the screen if
// nothing cleared it. Here the editor is left open and the store is opened directly, without the
// back tap that normally closes the editor.
TEST_F(SettingsTest, TheBackHandlerOfTheEditorIsClearedWhenTheScreenIsLeftAnotherWay) {
    auto s = editing();
    ASSERT_TRUE(s);
    EXPECT_TRUE(components::BackButton::hasOnClick());
    go(Store::staticClass());
    EXPECT_FALSE(components::BackButton::hasOnClick());
}

TEST_F(SettingsTest, ASocialAccountCannotTransferItsProfile) {
    // Saved before the screen opens, so it is in place when the screen is built.
    Save::data("fromFacebook", true);
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->transferProfile->alpha(), Settings::SOCIAL_ALPHA);
    tapOn(s->transferProfile);
    advance(0.3);
    EXPECT_EQ(svc().count("TransferProfile"), 0u);
}

TEST_F(SettingsTest, TheCodeIsShownAndPolledUntilTheBoxIsClosed) {
    auto s = open();
    ASSERT_TRUE(s);
    svc().clear();
    tapOn(s->transferProfile);
    advance(0.3);
    ASSERT_EQ(svc().count("TransferProfile"), 1u);
    EXPECT_EQ(svc().pending("TransferProfile")->param("username"), "zorpy");
    // The text "null" is sent as the code when a new one is asked for, not an empty or absent
    // parameter.
    EXPECT_EQ(svc().pending("TransferProfile")->param("code"), "null");
    svc().answer("TransferProfile", "<root><row ID=\"5\" UserID=\"7\" Code=\"QX7P2A\" Success=\"0\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Your code is:\nQX7P2A");
    // The first poll goes out with the code, without a wait. Each answer with Success 0 then
    // brings the next one within 2.05 s, so the count is 1, 2 and 3 at the top of the three
    // rounds. Polls never overlap: without an answer no further one would be due.
    for (int poll = 1; poll <= 3; ++poll) {
        ASSERT_EQ(svc().count("GetTransferStatus"), size_t(poll));
        EXPECT_EQ(svc().pending("GetTransferStatus")->param("transferid"), "5");
        svc().answer("GetTransferStatus", "<root><row ID=\"5\" Success=\"0\"/></root>");
        advance(2.05);
    }
    closeMessage();
    EXPECT_EQ(svc().count("CancelTransfer"), 1u);
    // Taken after closing, as a poll may still be on its way then. Its answer must not start
    // another: 6 s would leave room for two more.
    const size_t polls = svc().count("GetTransferStatus");
    svc().answer("GetTransferStatus", "<root><row ID=\"5\" Success=\"0\"/></root>");
    advance(6);
    EXPECT_EQ(svc().count("GetTransferStatus"), polls);
    EXPECT_EQ(current(), "Settings");
}

TEST_F(SettingsTest, ATransferWithoutAReplySaysSoAndTheNextTapShowsTheCode) {
    auto s = open();
    ASSERT_TRUE(s);
    svc().clear();
    tapOn(s->transferProfile);
    advance(0.3);
    ASSERT_TRUE(svc().fail("TransferProfile"));
    frames(1);
    EXPECT_EQ(message(), Settings::CONNECTION_FAILED);
    // The transfer's ID comes with the reply, so without one there is nothing to poll for.
    EXPECT_EQ(svc().count("GetTransferStatus"), 0u);
    closeMessage();
    tapOn(s->transferProfile);
    advance(0.3);
    ASSERT_EQ(svc().count("TransferProfile"), 2u);
    svc().answer("TransferProfile", "<root><row ID=\"5\" UserID=\"7\" Code=\"QX7P2A\" Success=\"0\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Your code is:\nQX7P2A");
}

TEST_F(SettingsTest, ARefusedTransferShowsTheErrorAndPollsNothing) {
    auto s = open();
    ASSERT_TRUE(s);
    tapOn(s->transferProfile);
    advance(0.3);
    svc().answer("TransferProfile", "<root><row Error=\"Invalid Credentials\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "Invalid Credentials");
    // More than two poll periods, so a poll started by mistake would show up.
    advance(5);
    EXPECT_EQ(svc().count("GetTransferStatus"), 0u);
}

TEST_F(SettingsTest, TheNewDevicesUseOfTheCodeFadesToTheSignIn) {
    auto s = open();
    ASSERT_TRUE(s);
    tapOn(s->transferProfile);
    advance(0.3);
    svc().answer("TransferProfile", "<root><row ID=\"5\" UserID=\"7\" Code=\"QX7P2A\" Success=\"0\"/></root>");
    frames(1);
    svc().answer("GetTransferStatus", "<root><row ID=\"5\" Success=\"0\"/></root>");
    advance(2.05);
    svc().answer("GetTransferStatus", "<root><row ID=\"5\" Success=\"1\"/></root>");
    // Success 1 ends the polling, and the two seconds cover the fade to the sign-in.
    advance(2);
    EXPECT_EQ(current(), "Login");
}

TEST_F(SettingsTest, ATransferCodeThatArrivesAfterLeavingIsGivenUp) {
    auto s = open();
    ASSERT_TRUE(s);
    tapOn(s->transferProfile);
    advance(0.3);
    go(Menu::staticClass());
    svc().answer("TransferProfile", "<root><row ID=\"5\" UserID=\"7\" Code=\"QX7P2A\" Success=\"0\"/></root>");
    frames(1);
    EXPECT_FALSE(messageShowing());
    // By the time the code arrives the service has already opened transfer 5, so the screen that
    // was left must still cancel it, though it shows no box.
    EXPECT_EQ(svc().count("CancelTransfer"), 1u);
    svc().answer("GetTransferStatus", "<root><row ID=\"5\" Success=\"0\"/></root>");
    advance(5);
    // One status request does go out with the late code; its answer must not lead to a second.
    EXPECT_EQ(svc().count("GetTransferStatus"), 1u);
}

TEST_F(SettingsTest, TheSwitchesAreListedUnderTheName) {
    auto s = open();
    ASSERT_TRUE(s);
    // Asserted and not just expected, because the next lines index into the list.
    ASSERT_EQ(s->settings.size(), 2u);
    EXPECT_EQ(s->settings[0]->type(), "Notifications");
    EXPECT_EQ(s->settings[1]->type(), "Sound");
    EXPECT_EQ(s->settingsScroller->numChildren(), 2);
}

} // namespace profiletest

namespace profiletest {

// Has none of the sign-in of SettingsTest, since here the account has to come from the service
// itself.
class SettingsAtStandinTest : public ProfileFixture {};

// Against the stand-in service: a taken name and a blank one are refused with the service's
// reason, and a free one is taken.
TEST_F(SettingsAtStandinTest, TakenAndBlankNamesAreRefusedWithTheReasonAndAFreeOneIsTaken) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    ASSERT_TRUE(signInAtStandin("demo_player", "demo-credential-0006"));
    go(Menu::staticClass());
    go(Settings::staticClass(), true);
    advance(1);
    auto s = screen<Settings>();
    ASSERT_TRUE(s);
    tapOn(s->btnEdit);
    advance(0.6);
    const struct {
        const char* name;
        const char* shown;
    } refused[] = {{"NetBot Alpha", "That display name is already taken."},
                   {"   ", "Display names must contain letters or digits."}};
    for (const auto& r : refused) {
        s->txtChangeName->setText(r.name);
        tapOn(s->btnUpdate);
        advance(0.3);
        // The reply comes in its own time, so moving the clock by a fixed amount isn't enough;
        // this keeps pumping until the box is there.
        ASSERT_TRUE(testsupport::pumpUntil([&] { return messageShowing(); }));
        EXPECT_EQ(message(), r.shown);
        EXPECT_TRUE(s->touchable());
        EXPECT_TRUE(s->editing());
        // Needed before the next round: a box left open would end its wait at once, with the old
        // text still showing.
        closeMessage();
    }
    s->txtChangeName->setText("Demo Renamed");
    tapOn(s->btnUpdate);
    advance(0.3);
    // The editor closes only on an accepted name, so this is the sign of success to wait for.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !s->editing(); }));
    EXPECT_EQ(s->txtFullName->text(), "Demo Renamed");
    EXPECT_EQ(User::state().current->displayName.value_or(""), "Demo Renamed");
    EXPECT_FALSE(messageShowing());
}

} // namespace profiletest
