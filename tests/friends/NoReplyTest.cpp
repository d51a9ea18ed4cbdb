// Requests of the friends screen's rows and of the host's screen whose replies are lost: the
// player is told, gets the buttons back, and the next try goes through.
#include "FriendsFixture.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "components/ConnectionFailed.h"
#include "controls/ConfirmRejectButton.h"
#include "controls/ProfileBar.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "scenes/match/PregameSplash.h"
#include "scenes/social/WaitingRoomStart.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"

namespace friendstest {
namespace {

using controls::ConfirmRejectButton;
using controls::ProfileBar;
using dravik::scene::SceneController;
using scenes::CreateGroup;

// Adds lookups by user id and a check for usable buttons. The tests let one request fail with
// failNext(), read the message, close it and try the same action again.
class NoReplyTest : public FriendsFixture {
protected:
    void openFriends() {
        SceneController::transition(scenes::Friends::staticClass(), 0, 1, false);
        frames(3);
        ASSERT_EQ(current(), "Friends");
    }
    // Returns null when no bar belongs to the user. Bars without a user are skipped.
    static ProfileBar::Ptr rowOf(int id) {
        for (const auto& b : ProfileBar::state().bars)
            if (b->user() && b->user()->id == id) return b;
        return nullptr;
    }
    // Passes a null bar through as null, so pairOf(rowOf(id)) needs one check for both a missing
    // row and a row without the button pair.
    static std::shared_ptr<ConfirmRejectButton> pairOf(const ProfileBar::Ptr& bar) {
        return bar ? std::dynamic_pointer_cast<ConfirmRejectButton>(bar->rightPart) : nullptr;
    }
    // Visible is not enough: a button left faded or untouchable after the failure would count as
    // lost to the player.
    static bool live(const platform::display::DisplayObjectPtr& part) {
        return part && part->visible() && part->alpha() == 1 && part->touchable();
    }
    static std::shared_ptr<CreateGroup> host() {
        return std::dynamic_pointer_cast<CreateGroup>(SceneController::state().currentScene);
    }
};

TEST_F(NoReplyTest, ARequestRowsButtonsComeBackAfterALostReplyAndWorkAgain) {
    struct Case {
        std::string name, op;
        bool reject;
        ProfileBar::Type typeAfter;  // None: the row is gone
    };
    for (const auto& c : {Case{"confirm", "AddFriend", false, ProfileBar::TYPE_FRIEND_WINS},
                          Case{"reject", "RejectFriend", true, ProfileBar::Type::None}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh fixture. The framework has already run SetUp() once, so that one
        // is torn down first; the SetUp() of the last case is matched by the framework's own
        // TearDown().
        TearDown();
        SetUp();
        openFriends();
        // User 5 is the one whose friend request was received, so this row carries the accept and
        // reject pair.
        auto pair = pairOf(rowOf(5));
        ASSERT_TRUE(pair);
        advance(2);
        // Affects one call of the named operation, which is why the second tap below succeeds.
        svc->failNext(c.op);
        tapOn(c.reject ? pair->rejectPart : pair->acceptPart);
        frames(3);
        EXPECT_EQ(svc->count(c.op), 1u);
        EXPECT_EQ(message(), components::CONNECTION_FAILED_TEXT);
        // The row and its pair are looked up again, so the checks hold whether the bar was kept or
        // rebuilt after the failure.
        auto row = rowOf(5);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type(), ProfileBar::TYPE_ACCEPT_REJECT_FRIEND);
        auto again = pairOf(row);
        ASSERT_TRUE(again);
        EXPECT_TRUE(live(again->acceptPart));
        EXPECT_TRUE(live(again->rejectPart));
        closeMessage();
        tapOn(c.reject ? again->rejectPart : again->acceptPart);
        frames(3);
        advance(1);
        EXPECT_EQ(svc->count(c.op), 2u);
        EXPECT_FALSE(messageShowing());
        if (c.typeAfter == ProfileBar::Type::None) {
            // Either being out of the list or being off the stage counts as gone.
            EXPECT_FALSE(rowOf(5) && rowOf(5)->stage());
        } else {
            ASSERT_TRUE(rowOf(5));
            EXPECT_EQ(rowOf(5)->type(), c.typeAfter);
        }
    }
}

TEST_F(NoReplyTest, ALostRoomIsAskedForAgainOnceTheMessageHasClosed) {
    // Must come before hostGame(), which sends the room request.
    svc->failNext("CreatePrivateRoom");
    hostGame();
    ASSERT_EQ(current(), "CreateGroup");
    EXPECT_EQ(message(), components::CONNECTION_FAILED_TEXT);
    EXPECT_EQ(svc->count("CreatePrivateRoom"), 1u);
    auto back = host()->getComponent<components::BackButton>();
    // The player can leave while there is no room yet.
    ASSERT_TRUE(back && back->visible());
    closeMessage();
    frames(3);
    // Closing the message is what leads to the second request; no other button is tapped.
    EXPECT_EQ(svc->count("CreatePrivateRoom"), 2u);
    ASSERT_TRUE(architecture::game::Room::state().current);
    ASSERT_EQ(host()->bars.size(), 1u);
    EXPECT_TRUE(host()->btnInvite->visible());
}

TEST_F(NoReplyTest, ALostFillRoomGivesTheHostTheScreenBackAndStartWorksAgain) {
    hostGame();
    inviteIntoRoom(3);
    advance(4.1);
    auto screen = host();
    // The host's own bar and that of user 3.
    ASSERT_EQ(screen->bars.size(), 2u);
    svc->failNext("FillRoom");
    tapOn(screen->create);
    frames(3);
    EXPECT_EQ(svc->count("FillRoom"), 1u);
    EXPECT_EQ(current(), "CreateGroup");
    EXPECT_EQ(message(), components::CONNECTION_FAILED_TEXT);
    EXPECT_TRUE(screen->touchable());
    // After a lost reply the screen must be back in its waiting state: not marked as started, and
    // still polling for players. With the flag left on or the polling stopped, the host would be
    // stuck on a dead screen.
    EXPECT_FALSE(screen->started);
    EXPECT_TRUE(screen->polling());
    closeMessage();
    scenes::WaitingRoomStart::state().showDetails = true;
    tapOn(screen->create);
    frames(3);
    EXPECT_EQ(svc->count("FillRoom"), 2u);
    EXPECT_EQ(current(), "PregameSplash");
}

TEST_F(NoReplyTest, AfterALostFillRoomTheHostsBackButtonLeaves) {
    hostGame();
    inviteIntoRoom(3);
    advance(4.1);
    svc->failNext("FillRoom");
    tapOn(host()->create);
    frames(3);
    closeMessage();
    auto back = host()->getComponent<components::BackButton>();
    ASSERT_TRUE(back);
    tapOn(back->button);
    frames(3);
    // Leaving must also work after the failed start, and the service is told exactly once that the
    // player left the room.
    EXPECT_NE(current(), "CreateGroup");
    EXPECT_EQ(svc->count("LeaveRoom"), 1u);
}

} // namespace
} // namespace friendstest
