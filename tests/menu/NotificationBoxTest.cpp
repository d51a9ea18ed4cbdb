/*
 * Follows replies of the service to what the player sees: queued notifications, an event's welcome
 * and a refused transfer in the message box, and an invitation as a bar. The fixture installs the
 * model and its widgets, creates a user and records opened web addresses; answer() then makes a
 * check and replies to it in one step. The queue belongs to Notification and not to a screen, so
 * it outlasts a change of screen, while box() looks on the current one. Tests let virtual time
 * pass between showing a message and tapping it, and again before they look at the next.
 */
#include "MenuFixture.h"
#include "architecture/game/Notification.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "architecture/game/Challenge.h"
#include "architecture/game/ServiceModel.h"
#include "architecture/game/Widgets.h"
#include "components/CustomError.h"
#include "components/ModelWidgets.h"
#include "controls/ProfileBar.h"
#include "components/RankDialog.h"
#include "controls/Setting.h"
#include "dravik/device/Screen.h"
#include "platform/core/UrlOpener.h"
#include "platform/xml/XMLNode.h"

using architecture::game::Notification;
using components::CustomError;
using dravik::scene::SceneController;

namespace {

// Server notifications, event welcomes and transfer errors in the game's own message box and rank
// dialog.
class NotificationBoxTest : public menutest::MenuFixture {
protected:
    void registerWidgets() override {
        using dravik::base::ClassList;
        // Friends gets no message box, which the test of a screen without one relies on.
        dravik::scene::GpuScene::addComponent(
            CustomError::staticClass(), ClassList{&menutest::Menu::staticClass(), &menutest::Store::staticClass()});
        dravik::scene::GpuScene::addComponent(components::RankDialog::staticClass(),
                                              ClassList{&menutest::Menu::staticClass()});
        // What the game installs for the model below the screens.
        architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
        architecture::game::installWidgets(std::make_shared<components::ModelWidgets>());
    }
    void SetUp() override {
        MenuFixture::SetUp();
        architecture::game::User::create(
            platform::xml::XMLNode::parse("<root><row ID=\"7\" Username=\"zorp\" Password=\"c7\"/></root>"), nullptr, true);
        // Addresses are collected in order in `opened`, where a test can compare them.
        platform::core::UrlOpener::setOpener([this](const std::string& url) { opened.push_back(url); });
        go(menutest::Menu::staticClass(), true);
    }
    void TearDown() override {
        // The opener captures this fixture, so it has to be taken off before the fixture is
        // destroyed.
        platform::core::UrlOpener::setOpener(nullptr);
        MenuFixture::TearDown();
    }
    static std::shared_ptr<CustomError> box() { return SceneController::state().currentScene->getComponent<CustomError>(); }
    static void tapOutside() { tap(540, 100); }
    // Of use only for a notification with an accepted target, since the button is hidden for
    // others.
    static void tapView() {
        auto c = centreOf(box()->button);
        tap(c.x, c.y);
    }
    // The check must come first, as it makes the request that is answered here. Empty `rows` stand
    // for a check that brings nothing new. With notifications switched off there would be no
    // request to answer.
    void answer(const std::string& rows) {
        Notification::check();
        svc().answer("CheckNotifications", "<root>" + rows + "</root>");
    }
    std::vector<std::string> opened;
};

// Four messages for four ways on: the first leads to the rank dialog, the second to a screen of
// the game, the third to a web address, and the last has no target and is just closed.
TEST_F(NotificationBoxTest, InTurnWithGameCompleteAndAViewThatLetsTheQueueGoOn) {
    answer("<row Message=\"Game Complete! You won.\" ButtonTarget=\"\"/>"
           "<row Message=\"New power-ups in the store\" ButtonTarget=\"Store\"/>"
           "<row Message=\"Read the news\" ButtonTarget=\"https://example.com/news\"/>"
           "<row Message=\"See you soon\" ButtonTarget=\"\"/>");
    // Held because box() finds another widget once the store is current.
    auto menuBox = box();
    EXPECT_EQ(menuBox->errorMessage->text(), "Game Complete! You won.");
    EXPECT_TRUE(menuBox->tapToText->visible());
    advance(0.8);
    shoot("notification_game_complete.png");
    tapOutside();
    advance(0.8);
    // The rank dialog refreshes the player first; the next notification is in the box already.
    EXPECT_TRUE(svc().pending("GetUserData"));
    EXPECT_EQ(menuBox->errorMessage->text(), "New power-ups in the store");
    EXPECT_TRUE(menuBox->button->visible());
    advance(0.8);
    shoot("notification_view.png");
    tapView();
    advance(1);
    EXPECT_EQ(current(), "Store");
    // The queue goes on in the store's own box: the web link, then the last one.
    frames(2);
    EXPECT_EQ(box()->errorMessage->text(), "Read the news");
    advance(0.8);
    tapView();
    advance(1);
    // One address only: the "Store" target opened a screen and did not go through the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/news"});
    EXPECT_EQ(box()->errorMessage->text(), "See you soon");
    advance(0.8);
    tapOutside();
    advance(1);
    EXPECT_TRUE(Notification::state().queue.empty());
    EXPECT_FALSE(Notification::showing());
}

// "Evil" is no name bound by the fixture, so the message is treated like one without a target. The
// second row lacks the attribute altogether and must still be shown.
TEST_F(NotificationBoxTest, ATargetOutsideTheGameOffersNoView) {
    answer("<row Message=\"Odd\" ButtonTarget=\"Evil\"/><row Message=\"Next\"/>");
    EXPECT_FALSE(box()->button->visible());
    EXPECT_TRUE(box()->tapToText->visible());
    advance(0.8);
    tapOutside();
    advance(1);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(box()->errorMessage->text(), "Next");
}

// "Game" is bound in the screen table, so being a known name is not enough: a match screen is
// refused as a target.
TEST_F(NotificationBoxTest, AMatchScreenTargetOffersNoView) {
    answer("<row Message=\"Your opponent finished\" ButtonTarget=\"Game\"/>");
    EXPECT_FALSE(box()->button->visible());
    EXPECT_TRUE(box()->tapToText->visible());
    advance(0.8);
    tapOutside();
    advance(1);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(NotificationBoxTest, AScreenWithoutMessageBoxShowsNoneAndLosesNone) {
    go(menutest::Friends::staticClass(), true);
    answer("<row Message=\"Kept for later\"/>");
    EXPECT_FALSE(Notification::showing());
    ASSERT_EQ(Notification::state().queue.size(), 1u);
    go(menutest::Menu::staticClass(), true);
    // The reply carries no rows, so the text shown next can only be the one that waited since
    // Friends.
    answer("");
    EXPECT_EQ(box()->errorMessage->text(), "Kept for later");
}

TEST_F(NotificationBoxTest, TheNotificationsSettingSwitchesTheChecks) {
    controls::Setting setting(controls::Setting::NOTIFICATIONS);
    setting.setEnabled(false);
    EXPECT_FALSE(Notification::state().enabled);
    Notification::check();
    // Switched off, the check sends no request at all, rather than ignoring the reply.
    EXPECT_FALSE(svc().pending("CheckNotifications"));
    setting.setEnabled(true);
    EXPECT_TRUE(Notification::state().enabled);
}

TEST_F(NotificationBoxTest, AnEventsWelcomeAndATransfersRefusalInTheBox) {
    architecture::game::ZVEvent::join("cup");
    svc().answer("JoinEvent", "<root><row ID=\"5\" Name=\"cup\" WelcomeMessage=\"Welcome, quizzers\"/></root>");
    EXPECT_EQ(CustomError::state().current->errorMessage->text(), "Welcome, quizzers");
    advance(0.8);
    // The welcome is closed first, so the refusal finds the box free.
    tapOutside();
    advance(1);
    architecture::game::ProfileTransfer::complete("quinn", "K7", [] {});
    svc().answer("TransferProfile", "<root><row Error=\"Invalid transfer code.\"/></root>");
    EXPECT_EQ(box()->errorMessage->text(), "Invalid transfer code.");
    advance(0.8);
    shoot("transfer_refused.png");
}

} // namespace

namespace {

TEST_F(NotificationBoxTest, AnInvitationIsAChallengeBarWhoseRejectRemovesIt) {
    std::vector<architecture::game::ChallengePtr> list;
    // The callback fills `list` when the reply arrives, so the list is looked at only after the
    // answer below.
    architecture::game::Challenge::getChallenges([&](std::vector<architecture::game::ChallengePtr> l) { list = l; });
    svc().answer("CheckInvites", "<root><row InviteID=\"3\" RoomID=\"40\" ID=\"12\" Username=\"alice\"/></root>");
    ASSERT_EQ(list.size(), 1u);
    auto bar = std::dynamic_pointer_cast<controls::ProfileBar>(list[0]->profileBar);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->type(), controls::ProfileBar::TYPE_CHALLENGE);
    EXPECT_EQ(bar->user(), list[0]->sender);
    // Put on the screen by hand, so that its removal can be seen later as a null parent.
    SceneController::state().currentScene->addChild(bar);
    bar->reject();
    ASSERT_TRUE(svc().pending("RejectInvite"));
    // The 3 comes from InviteID, not from the room's 40 or the sender's 12.
    EXPECT_EQ(svc().pending("RejectInvite")->param("inviteID"), "3");
    // Gives up the test's hold on the challenge before the reply arrives: the removal must work
    // without it. `bar` keeps the control itself alive for the last check.
    list.clear();
    svc().answer("RejectInvite", "<root/>");
    advance(1);
    EXPECT_EQ(bar->parent(), nullptr);
}

} // namespace
