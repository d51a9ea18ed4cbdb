/*
 * Plays the host's side of a private game against the in-process service: making the room, polling
 * it about every four virtual seconds, then starting or leaving it. A typical test calls hostGame,
 * takes the live screen from host, changes the room with inviteIntoRoom or fillTheRoom, and
 * advances the clock until a poll brings the change to the screen. Request counts then show what
 * was sent or held back. Room, Friends and CreateGroup keep static state, so some tests set a
 * value first to prove that the step under test changes it.
 */
#include "FriendsFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/Menu.h"
#include "scenes/match/PregameSplash.h"
#include "scenes/social/WaitingRoomStart.h"
#include "scenes/social/Friends.h"
#include "standin/Reply.h"

namespace friendstest {
namespace {

using architecture::game::Room;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using scenes::CreateGroup;
using scenes::Friends;

class CreateGroupTest : public FriendsFixture {
protected:
    // Null when another screen is current. Getting the same pointer twice shows that the screen
    // was kept and not rebuilt.
    static std::shared_ptr<CreateGroup> host() {
        return std::dynamic_pointer_cast<CreateGroup>(SceneController::state().currentScene);
    }
    // Every seat of the room taken, by the stand-in's six players over and over.
    void fillTheRoom() {
        standin::Reply full;
        const std::string id = std::to_string(Room::state().current->id());
        // Seat 0 gets player 1, seat 5 gets player 6, who is the host, and seat 6 wraps round to
        // player 1.
        for (int seat = 0; seat < CreateGroup::SEATS; ++seat)
            full.row({{"QuestionSetID", id}, {"CategoryID", "2"}, {"NumPlayers", "15"},
                      {"UserID", std::to_string(seat % 6 + 1)}, {"Score", "0"}, {"isComplete", "0"}});
        // From here on polls get this canned reply without reaching the service, whose own room
        // stays as it was.
        svc->override("GetRoomInfo", full.toXML());
    }
    // A failed ASSERT leaves only this helper, so the caller still has to check which screen it
    // ended on.
    void tapBack() {
        auto back = SceneController::state().currentScene->getComponent<components::BackButton>();
        ASSERT_TRUE(back);
        tapOn(back->button);
        frames(2);
    }
};

TEST_F(CreateGroupTest, TheHostAloneCannotStartAndAJoinerIsListedAtTheNextPoll) {
    // Leftover invites from an earlier room, so that the empty value checked below can only come
    // from hosting.
    Save::data("invites", platform::core::Value(std::string("12|40")));
    hostGame();
    ASSERT_EQ(current(), "CreateGroup");
    const auto* made = svc->lastOf("CreatePrivateRoom");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->params.at("numPlayers"), "15");
    EXPECT_EQ(made->params.at("categoryID"), "2");
    EXPECT_EQ(made->params.at("userid"), std::to_string(DEMO));
    EXPECT_EQ(Room::state().mode, Room::MODE_INVITE);
    EXPECT_TRUE(CreateGroup::state().isHost);
    EXPECT_EQ(Save::data("invites").asText(), "");

    auto screen = host();
    ASSERT_EQ(screen->bars.size(), 1u);
    EXPECT_EQ(screen->bars[0]->user()->id, DEMO);
    EXPECT_EQ(screen->bars[0]->type(), controls::ProfileBar::TYPE_READY);
    inviteIntoRoom(2);
    // This stops just short of the first poll; the 0.3 seconds added below make 4.1 and pass it.
    // Until then the screen lists only the host, so the start button must be dimmed and dead.
    advance(3.8);
    EXPECT_DOUBLE_EQ(screen->create->alpha(), 0.5);
    EXPECT_FALSE(screen->create->touchable());
    tapOn(screen->create);
    EXPECT_EQ(svc->count("FillRoom"), 0u);
    EXPECT_EQ(svc->count("GetRoomInfo"), 0u);
    EXPECT_EQ(screen->bars.size(), 1u);
    advance(0.3);
    EXPECT_EQ(svc->count("GetRoomInfo"), 1u);
    ASSERT_EQ(screen->bars.size(), 2u);
    EXPECT_EQ(screen->bars[1]->user()->id, 2);
    EXPECT_DOUBLE_EQ(screen->create->alpha(), 1);
    EXPECT_TRUE(screen->create->touchable());
}

TEST_F(CreateGroupTest, StartClosesTheRoomThenOpensTheWaitingRoom) {
    hostGame();
    inviteIntoRoom(3);
    advance(4.1);
    auto screen = host();
    ASSERT_EQ(screen->bars.size(), 2u);
    // Set to the opposite of what is expected, so the false below proves that starting cleared it.
    scenes::WaitingRoomStart::state().showDetails = true;
    tapOn(screen->create);
    EXPECT_TRUE(screen->started);
    EXPECT_FALSE(screen->polling());
    frames(2);
    EXPECT_EQ(svc->count("FillRoom"), 1u);
    EXPECT_EQ(current(), "PregameSplash");
    // That waiting room starts the game at once.
    EXPECT_FALSE(scenes::WaitingRoomStart::state().showDetails);
    EXPECT_TRUE(CreateGroup::state().isHost);
    const size_t polls = svc->count("GetRoomInfo");
    // Nine seconds would hold two more polls, so an unchanged count shows that polling ended with
    // the start.
    advance(9);
    EXPECT_EQ(svc->count("GetRoomInfo"), polls);
}

TEST_F(CreateGroupTest, PollingGoesOnUnderTheFriendsScreenAndStopsWhenTheHostLeaves) {
    hostGame();
    auto screen = host();
    tapOn(screen->btnInvite);
    frames(2);
    ASSERT_EQ(current(), "Friends");
    EXPECT_TRUE(Friends::state().inviteModeEnabled);
    inviteIntoRoom(4);
    // Long enough for the polls at about 4 and 8 seconds, both made while the friends screen is in
    // front.
    advance(8.2);
    EXPECT_EQ(svc->count("GetRoomInfo"), 2u);
    EXPECT_EQ(screen->bars.size(), 2u);

    tapBack();
    ASSERT_EQ(current(), "CreateGroup");
    // The host's screen waited behind the friends screen and is the same object, with its player
    // bars intact.
    EXPECT_EQ(host(), screen);
    EXPECT_FALSE(Friends::state().inviteModeEnabled);
    // The timer was not restarted by coming back: 8.2 and 4 seconds together pass the third poll
    // at about 12.
    advance(4);
    EXPECT_EQ(svc->count("GetRoomInfo"), 3u);

    tapBack();
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(svc->count("LeaveRoom"), 1u);
    EXPECT_FALSE(CreateGroup::state().isHost);
    advance(12);
    EXPECT_EQ(svc->count("GetRoomInfo"), 3u);
}

TEST_F(CreateGroupTest, PollingStartsAgainWhenTheHostComesBackFromAProfile) {
    hostGame();
    auto screen = host();
    tapOn(screen->btnInvite);
    frames(2);
    SceneController::transition(Profile::staticClass(), 0, 1, false);
    frames(2);
    // Two polls would fit in this time, but a profile suspends polling, unlike the friends screen
    // alone.
    advance(8.2);
    EXPECT_EQ(svc->count("GetRoomInfo"), 0u);
    EXPECT_TRUE(Friends::state().inviteModeEnabled);
    SceneController::transition(Friends::staticClass());
    frames(2);
    tapBack();
    ASSERT_EQ(current(), "CreateGroup");
    // One full interval after the return gives one poll; those missed under the profile are not
    // made up.
    advance(4.1);
    EXPECT_EQ(svc->count("GetRoomInfo"), 1u);
}

TEST_F(CreateGroupTest, AJoinedPlayersProfileKeepsTheHostHosting) {
    hostGame();
    auto screen = host();
    SceneController::transition(Profile::staticClass(), 0, 1, false);
    frames(2);
    // The profile opened by this transition leaves the host role alone, while the go call in the
    // back handler test below ends it.
    EXPECT_TRUE(CreateGroup::state().isHost);
    advance(4.1);
    EXPECT_EQ(svc->count("GetRoomInfo"), 0u);
    tapBack();
    ASSERT_EQ(host(), screen);
    advance(4.1);
    EXPECT_EQ(svc->count("GetRoomInfo"), 1u);
}

TEST_F(CreateGroupTest, WithoutARoomNothingIsSentAndNothingStarts) {
    Room::state().current = nullptr;
    // Entering by go skips hostGame, so the screen comes up with no room and none is requested.
    go(CreateGroup::staticClass());
    auto screen = host();
    ASSERT_TRUE(screen);
    advance(9);
    EXPECT_TRUE(svc->calls.empty() || (svc->count("CreatePrivateRoom") == 0 && svc->count("GetRoomInfo") == 0));
    EXPECT_FALSE(screen->btnInvite->touchable());
    // Calls the handler directly, past the button's touchable state, so the handler's own check
    // for a room is what gets tested.
    screen->create_click();
    frames(2);
    EXPECT_FALSE(screen->started);
    EXPECT_EQ(svc->count("FillRoom"), 0u);
    EXPECT_EQ(current(), "CreateGroup");
}

TEST_F(CreateGroupTest, TheHostsBackHandlerDoesNotRunOnALaterScreen) {
    hostGame();
    EXPECT_TRUE(components::BackButton::hasOnClick());
    go(Profile::staticClass());
    EXPECT_FALSE(components::BackButton::hasOnClick());
    EXPECT_FALSE(CreateGroup::state().isHost);
    go(MultiplayerMenu::staticClass());
    // The back handler is static and shared between screens. Had the host's stayed set, this tap
    // would run it; landing on Profile with no LeaveRoom sent shows the ordinary way back.
    tapBack();
    EXPECT_EQ(current(), "Profile");
    EXPECT_EQ(svc->count("LeaveRoom"), 0u);
    EXPECT_EQ(svc->count("FillRoom"), 0u);
}

TEST_F(CreateGroupTest, LateRepliesAfterTheHostIsGoneAreDropped) {
    // Holding starts before hosting, so the reply that brings the room is still waiting when the
    // host has gone to the menu.
    svc->hold = true;
    hostGame();
    go(Menu::staticClass());
    // Cleared before release, so that requests sent from the late replies are answered on the
    // following frames and not held in turn.
    svc->hold = false;
    svc->release();
    frames(2);
    EXPECT_EQ(current(), "Menu");
    // The room made for nobody is left again.
    EXPECT_EQ(svc->count("LeaveRoom"), 1u);
    EXPECT_FALSE(Room::state().current);

    hostGame();
    // The room has to load normally first. Holding then starts between 3.9 and 4.1 seconds, which
    // catches just the reply to the first poll.
    advance(3.9);
    svc->hold = true;
    advance(0.2);
    ASSERT_EQ(svc->count("GetRoomInfo"), 1u);
    go(Menu::staticClass());
    svc->hold = false;
    svc->release();
    advance(9);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(svc->count("GetRoomInfo"), 1u);
}

TEST_F(CreateGroupTest, AFullRoomStartsWithoutClosingIt) {
    hostGame();
    fillTheRoom();
    // One poll is enough: it reports a full room, and the game starts with no FillRoom because
    // there are no seats left to close.
    advance(4.2);
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_EQ(svc->count("FillRoom"), 0u);
    EXPECT_TRUE(CreateGroup::state().isHost);
}

TEST_F(CreateGroupTest, ARoomThatFillsWhileTheHostInvitesStartsFromTheFriendsScreen) {
    hostGame();
    tapOn(host()->btnInvite);
    frames(2);
    ASSERT_EQ(current(), "Friends");
    fillTheRoom();
    advance(4.2);
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_EQ(svc->count("FillRoom"), 0u);
    // The host's screen, kept behind the friends screen, is gone too.
    for (const auto& kept : SceneController::keptScenes()) EXPECT_NE(kept->className(), "CreateGroup");
    // The waiting room's entry completes: the friends screen goes, and invite mode with it.
    SceneController::transitionComplete();
    // Invite mode is checked only after the transition has completed, since the friends screen is
    // still there until then.
    frames(2);
    EXPECT_FALSE(Friends::state().inviteModeEnabled);
    EXPECT_TRUE(CreateGroup::state().isHost);
}

TEST_F(CreateGroupTest, HostingMarksThePlayerAsTheHostForTheResults) {
    // The flag is static and could already be true, which would let the check pass without
    // hosting.
    CreateGroup::state().isHost = false;
    hostGame();
    EXPECT_TRUE(CreateGroup::state().isHost);
}

TEST_F(CreateGroupTest, TheMenuEndsHosting) {
    // The fixture binds this name to its plain screen; the real menu is needed here because its
    // own code ends hosting.
    architecture::ScreenTable::bind("Menu", scenes::Menu::staticClass());
    CreateGroup::state().isHost = true;
    go(scenes::Menu::staticClass());
    EXPECT_EQ(current(), "Menu");
    EXPECT_FALSE(CreateGroup::state().isHost);
}

TEST_F(CreateGroupTest, SavedInvitesAreAppendedAndCleared) {
    CreateGroup::saveInvite(12);
    CreateGroup::saveInvite(40);
    // The third save shows that the separator goes only between ids, with none at either end.
    CreateGroup::saveInvite(7);
    EXPECT_EQ(Save::data("invites").asText(), "12|40|7");
    CreateGroup::clearSavedInvites();
    EXPECT_EQ(Save::data("invites").asText(), "");
}

} // namespace
} // namespace friendstest
