/*
 * Drives the friends screen by simulated taps and checks the rows it lists, the requests it sends
 * and where its back button leads. A test gets to the screen with open() or from the host's invite
 * button, changes lists with tab(), and reads the shared ProfileBar state through rows(). Answers
 * come from the fixture's service: an override has to be set before the step that sends the
 * request, and a hold keeps replies back until release(). The later tests use that hold to let
 * replies arrive after a tab change or after the screen has been left.
 */
#include "FriendsFixture.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "controls/ConfirmRejectButton.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"
#include "standin/Reply.h"

namespace friendstest {
namespace {

using controls::ProfileBar;
using dravik::scene::SceneController;
using scenes::Friends;

class FriendsTest : public FriendsFixture {
protected:
    // Null whenever another scene is current, so use it after the screen has been reached.
    static std::shared_ptr<Friends> screen() {
        return std::dynamic_pointer_cast<Friends>(SceneController::state().currentScene);
    }
    void open() {
        SceneController::transition(Friends::staticClass(), 0, 1, false);
        frames(3);
        ASSERT_EQ(current(), "Friends");
    }
    // The rows listed, as "id:type".
    static std::vector<std::string> rows() {
        // The order of the bars is kept, so comparing the result also checks sorting. Each bar
        // must have a user, because the id is read without a null check.
        std::vector<std::string> out;
        for (const auto& b : ProfileBar::state().bars) out.push_back(std::to_string(b->user()->id) + ":" + std::string(toText(b->type())));
        return out;
    }
    // Tab 1 lists friends and requests, 2 recent opponents, 3 the search. The frames after the tap
    // let the reply arrive and the rows be built.
    void tab(int n) {
        tapOn(screen()->tabs->button(n));
        frames(2);
    }
    void tapBack() {
        tapOn(SceneController::state().currentScene->getComponent<components::BackButton>()->button);
        frames(2);
    }
    static std::string errorRow() { return standin::Reply::error("No friends found.").toXML(); }
};

TEST_F(FriendsTest, FriendsThenRequestsReceivedThenRequestsSent) {
    open();
    // Opening the screen selects the first tab and sends its request without a tap.
    EXPECT_EQ(svc->count("GetFriends"), 1u);
    // The stand-in answers 2 (friend), 4 (sent), 5 (received), in that order.
    EXPECT_EQ(rows(), (std::vector<std::string>{"2:friend", "5:add_friend", "4:friend_request_sent"}));
    EXPECT_FALSE(screen()->noResults);
    EXPECT_TRUE(screen()->scroller->visible());
    EXPECT_FALSE(screen()->txtSearch->visible());
}

TEST_F(FriendsTest, NoFriendsShowsNoResults) {
    // Set before open(), since the request already goes out while the screen opens.
    svc->override("GetFriends", errorRow());
    open();
    EXPECT_TRUE(rows().empty());
    ASSERT_TRUE(screen()->noResults);
    advance(1);
    EXPECT_TRUE(showsText("No results!"));
}

TEST_F(FriendsTest, RecentOpponentsSkipErrorRows) {
    open();
    tab(2);
    EXPECT_EQ(svc->count("GetRecentUsers"), 1u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"3:add_friend_recent", "4:add_friend_recent"}));

    // A mixed reply: the error row is passed over and the valid row after it still gets its bar,
    // so one bad row does not empty the list.
    svc->override("GetRecentUsers", "<Result><row Error=\"Something went wrong.\"/><row ID=\"3\" Username=\"packet_pat\" "
                                    "DisplayName=\"Packet Pat\"/></Result>");
    // The detour through tab 1 is needed because tapping the tab that is already selected sends no
    // request, and the new override would go unused.
    tab(1);
    tab(2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"3:add_friend_recent"}));
    EXPECT_FALSE(screen()->noResults);

    svc->override("GetRecentUsers", errorRow());
    tab(1);
    tab(2);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(screen()->noResults);
}

TEST_F(FriendsTest, SearchEmptiesTheListKeepsItsTextAndShowsWhatIsFound) {
    open();
    tab(3);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(screen()->txtSearch->visible());
    EXPECT_TRUE(screen()->btnSearch->visible());
    // Selecting the search tab asks the service nothing; the request waits for the button.
    EXPECT_EQ(svc->count("SearchForUser"), 0u);
    type(screen()->txtSearch, "pat");
    tapOn(screen()->btnSearch);
    frames(2);
    const auto* sent = svc->lastOf("SearchForUser");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.at("username"), "pat");
    EXPECT_EQ(rows(), (std::vector<std::string>{"3:add_friend_recent"}));

    // Leaving the tab and coming back clears the field, so the next text starts from empty.
    tab(1);
    tab(3);
    EXPECT_EQ(screen()->txtSearch->text(), "");
    type(screen()->txtSearch, "nobody-by-this-name");
    tapOn(screen()->btnSearch);
    frames(2);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(screen()->noResults);
}

TEST_F(FriendsTest, TheSelectedTabReloadsNothing) {
    open();
    tab(1);
    // Still the one request that open() caused.
    EXPECT_EQ(svc->count("GetFriends"), 1u);
}

TEST_F(FriendsTest, InInviteModeEveryRowInvitesIntoTheRoom) {
    hostGame();
    // User 3 joins the room here, and the time advanced below lets the host's screen take the
    // player in. The "In Game" label further down depends on it.
    inviteIntoRoom(3);
    advance(4.1);
    auto host = std::dynamic_pointer_cast<scenes::CreateGroup>(SceneController::state().currentScene);
    tapOn(host->btnInvite);
    frames(3);
    ASSERT_EQ(current(), "Friends");
    // The order differs from the normal list, where the received request (5) stands before the
    // sent one (4).
    EXPECT_EQ(rows(), (std::vector<std::string>{"2:invite", "4:invite", "5:invite"}));
    tab(2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"3:invite", "4:invite"}));
    // Packet Pat sits in the room already.
    EXPECT_EQ(ProfileBar::state().bars[0]->rightText ? ProfileBar::state().bars[0]->rightText->text() : "", "In Game");

    // Index 1 is user 4, as the row list checked above shows.
    auto pair = std::dynamic_pointer_cast<controls::ConfirmRejectButton>(ProfileBar::state().bars[1]->rightPart);
    ASSERT_TRUE(pair);
    advance(2);
    tapOn(pair->acceptPart);
    frames(3);
    const auto* sent = svc->lastOf("InvitePlayer");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.at("playerid"), "4");
    EXPECT_EQ(sent->params.at("questionset"), std::to_string(architecture::game::Room::state().current->id()));
    EXPECT_EQ(dravik::utilities::Save::data("invites").asText(), "4");
    // Coming back to the tab builds the rows anew, so the label has to come from what was
    // remembered about the invitation and not from the tapped bar.
    tab(1);
    tab(2);
    EXPECT_EQ(ProfileBar::state().bars[1]->rightText ? ProfileBar::state().bars[1]->rightText->text() : "", "Invited");
}

TEST_F(FriendsTest, BackLeavesInviteModeForTheScreenBefore) {
    open();
    // Set by hand, without a hosted room, so the check below can see the back button clear it.
    scenes::Friends::state().inviteModeEnabled = true;
    tapBack();
    EXPECT_EQ(current(), "Menu");
    EXPECT_FALSE(Friends::state().inviteModeEnabled);
    EXPECT_FALSE(components::BackButton::hasOnClick());
}

TEST_F(FriendsTest, OpenedFromAProfileBackLeadsToTheMenu) {
    // The profile is the scene before, yet back goes to the menu: the friends screen's own handler
    // decides, not the scene history.
    go(Profile::staticClass());
    open();
    tapBack();
    EXPECT_EQ(current(), "Menu");
}

TEST_F(FriendsTest, TheBackHandlerDoesNotRunOnALaterScreen) {
    open();
    EXPECT_TRUE(components::BackButton::hasOnClick());
    go(Profile::staticClass());
    EXPECT_FALSE(components::BackButton::hasOnClick());
    // With the handler gone, the back button follows the history again: from here it returns to
    // the profile.
    go(MultiplayerMenu::staticClass());
    tapBack();
    EXPECT_EQ(current(), "Profile");
}

TEST_F(FriendsTest, LateRepliesAreDropped) {
    open();
    // A reply of an earlier tab does not land in the next.
    svc->hold = true;
    // This request goes out while replies are held. The hold ends before the next tab is tapped,
    // and release() then delivers the old reply into the search tab, where accepting it would list
    // users 3 and 4.
    tab(2);
    svc->hold = false;
    tab(3);
    svc->release();
    frames(2);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(screen()->txtSearch->visible());

    // Nor any reply after the screen is gone.
    svc->hold = true;
    type(screen()->txtSearch, "pat");
    tapOn(screen()->btnSearch);
    // Two replies are now outstanding, the search and the friends list, when the screen is left.
    tab(1);
    go(Menu::staticClass());
    svc->hold = false;
    svc->release();
    frames(3);
    EXPECT_EQ(current(), "Menu");
    EXPECT_TRUE(rows().empty());
}

TEST_F(FriendsTest, ARepliedSearchIsDroppedWhileTheScreenLivesBehindAnother) {
    open();
    tab(3);
    // This pointer keeps the screen object alive after the scene change. The reply must therefore
    // be dropped because the screen is no longer current, not because the object has been
    // destroyed.
    auto kept = screen();
    svc->hold = true;
    type(kept->txtSearch, "pat");
    tapOn(kept->btnSearch);
    frames(1);
    go(Menu::staticClass());
    svc->hold = false;
    svc->release();
    frames(3);
    EXPECT_EQ(current(), "Menu");
    EXPECT_TRUE(rows().empty());
}

TEST_F(FriendsTest, AnInvitationAnsweredAfterTheScreenIsGoneIsStillRemembered) {
    hostGame();
    tapOn(std::dynamic_pointer_cast<scenes::CreateGroup>(SceneController::state().currentScene)->btnInvite);
    frames(3);
    tab(2);
    advance(2);
    auto pair = std::dynamic_pointer_cast<controls::ConfirmRejectButton>(ProfileBar::state().bars[1]->rightPart);
    ASSERT_TRUE(pair);
    // Held just before the tap, so that the invitation is the reply still outstanding when the
    // player goes back.
    svc->hold = true;
    tapOn(pair->acceptPart);
    frames(2);
    // The count rises when the request is sent, even though its reply is held.
    ASSERT_EQ(svc->count("InvitePlayer"), 1u);
    tapBack();
    ASSERT_EQ(current(), "CreateGroup");
    svc->hold = false;
    svc->release();
    frames(3);
    EXPECT_EQ(current(), "CreateGroup");
    // Unlike the list replies, this one still takes effect: the invited id is saved although the
    // screen that sent it has been left.
    EXPECT_EQ(dravik::utilities::Save::data("invites").asText(), "4");
}

} // namespace
} // namespace friendstest
