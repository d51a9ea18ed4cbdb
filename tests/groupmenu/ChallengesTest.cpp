#include "GroupMenuFixture.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "controls/ConfirmRejectButton.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"
#include "scenes/social/Challenges.h"
#include "scenes/social/MultiplayerMenu.h"

using architecture::game::Room;
using dravik::scene::SceneController;
using scenes::Challenges;

namespace {

class ChallengesTest : public groupmenutest::GroupMenuFixture {
protected:
    // The invitations screen reached through the group menu's "Challenges".
    void openFromGroupMenu() {
        openGroupMenu();
        auto m = std::dynamic_pointer_cast<scenes::MultiplayerMenu>(SceneController::state().currentScene);
        tapOn(m->btnChallenges);
        settle();
        ASSERT_EQ(current(), "Challenges");
    }
    static std::shared_ptr<Challenges> screen() {
        return std::dynamic_pointer_cast<Challenges>(SceneController::state().currentScene);
    }
    // Follows a row to its profile bar and on to the bar's right part. The result is null when
    // another screen is current, the row does not exist or the right part is of another type.
    static std::shared_ptr<controls::ConfirmRejectButton> buttonsOf(size_t row) {
        auto s = screen();
        if (!s || row >= s->challenges.size()) return nullptr;
        auto bar = std::dynamic_pointer_cast<controls::ProfileBar>(s->challenges[row]->profileBar);
        return bar ? std::dynamic_pointer_cast<controls::ConfirmRejectButton>(bar->rightPart) : nullptr;
    }
    // The stand-in's seats of `roomID`.
    std::vector<int> seatsOf(int roomID) {
        // The callback writes to these locals by reference, so the function waits for `done`
        // before it returns. A null reply still sets `done` and gives an empty list.
        std::vector<int> ids;
        bool done = false;
        architecture::Database::getRoomInfo(roomID, [&](platform::xml::XMLNodePtr reply) {
            if (reply)
                for (const auto& row : reply->children())
                    if (auto id = row->attribute("UserID")) ids.push_back(std::stoi(*id));
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return ids;
    }
    // Rejects every invitation still pending on the service.
    void clearInvitations() {
        // Waits for the list but not for the answers to the rejects, so the caller has to follow
        // with `pumpIdle()`. The "0" stands in for a missing id because `std::stoi` throws on
        // empty text.
        bool done = false;
        architecture::Database::checkInvites(me->id, [&](platform::xml::XMLNodePtr reply) {
            if (reply)
                for (const auto& row : reply->children())
                    architecture::Database::rejectInvite(std::stoi(row->attribute("InviteID").value_or("0")));
            done = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    bool seated(int roomID) {
        for (int id : seatsOf(roomID))
            if (id == me->id) return true;
        return false;
    }
};

TEST_F(ChallengesTest, NoInvitationsShowsOnlyNoResults) {
    openFromGroupMenu();
    auto s = screen();
    EXPECT_EQ(s->titlebg->title->text(), "Challenges");
    ASSERT_TRUE(s->noResults);
    EXPECT_EQ(s->noResults->text(), "No results!");
    EXPECT_DOUBLE_EQ(s->noResults->alpha(), 1);
    // The message itself is the one child. A list still waiting for its reply has neither message
    // nor children, as the test with the held reply shows.
    EXPECT_EQ(s->scroller->numChildren(), 1);
}

TEST_F(ChallengesTest, OneRowPerInvitationInReplyOrder) {
    invite(3);
    openFromGroupMenu();
    auto s = screen();
    ASSERT_EQ(s->challenges.size(), 3u);
    EXPECT_FALSE(s->noResults);
    EXPECT_EQ(s->scroller->numChildren(), 3);
    std::vector<std::string> names;
    for (const auto& c : s->challenges) names.push_back(c->sender->displayName.value_or(""));
    // Comparing the whole list checks the order as well as the names.
    EXPECT_EQ(names, (std::vector<std::string>{"NetBot Alpha", "Packet Pat", "Router Rita"}));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(buttonsOf(i) && buttonsOf(i)->rejectPart) << i;
}

TEST_F(ChallengesTest, AnAcceptedInvitationWaitsForTheHost) {
    // `invite()` returns the rooms in the order of the service's list, which is also the order of
    // the rows, so `rooms[1]` belongs to row 1.
    const auto rooms = invite(2, 5);
    openFromGroupMenu();
    tapOn(buttonsOf(1)->acceptPart);
    ASSERT_TRUE(pumpUntil([this] { return current() == "PregameSplash"; }));
    EXPECT_EQ(requests("AcceptInvite"), 1u);
    EXPECT_TRUE(SceneController::manualPending());
    EXPECT_EQ(Room::state().mode, Room::MODE_INVITE);
    ASSERT_TRUE(Room::state().current);
    EXPECT_EQ(Room::state().current->id(), rooms[1]);
    EXPECT_FALSE(Room::state().current->isRanked());
    EXPECT_TRUE(seated(rooms[1]));
    // Even with the transition ended and more time gone by, no further screen may open.
    SceneController::transitionComplete();
    settle();
    EXPECT_EQ(current(), "PregameSplash");
}

TEST_F(ChallengesTest, ARejectedInvitationLeavesTheList) {
    invite(2);
    openFromGroupMenu();
    auto s = screen();
    // Holding the bar keeps it alive after its row has gone, so that its parent can still be asked
    // for.
    auto bar = s->challenges[0]->profileBar;
    tapOn(buttonsOf(0)->rejectPart);
    // The reply has to come in first, since the fade that follows it runs in virtual time.
    pumpIdle();
    EXPECT_EQ(requests("RejectInvite"), 1u);
    advance(0.6);
    EXPECT_FALSE(bar->parent()) << "the row fades and goes";
    EXPECT_EQ(s->scroller->numChildren(), 1);
    EXPECT_EQ(current(), "Challenges");
    // Only the other invitation is left on the service.
    bool listed = false;
    size_t left = 0;
    architecture::Database::checkInvites(me->id, [&](platform::xml::XMLNodePtr reply) {
        // A lost reply counts as 0 and fails the check below, so it cannot pass for one remaining
        // invitation.
        left = reply ? reply->childCount() : 0;
        listed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    EXPECT_EQ(left, 1u);
}

TEST_F(ChallengesTest, WithoutAReplyTheListStaysEmptyAndBackWorks) {
    // Held before the screen opens, or the reply would arrive while the screen settles.
    // `pumpIdle()` does not wait for held replies, so opening still comes to an end.
    standin->server.hold("CheckInvites");
    openFromGroupMenu();
    EXPECT_FALSE(screen()->noResults);
    EXPECT_EQ(screen()->scroller->numChildren(), 0);
    tapBack();
    frames(2);
    EXPECT_EQ(current(), "MultiplayerMenu");
}

TEST_F(ChallengesTest, BackLeadsToTheGroupMenu) {
    // Reached as a notification's target, without the group menu.
    SceneController::transition(groupmenutest::Menu::staticClass());
    // The group menu has not been opened here, so Back cannot simply return to it and has to open
    // it.
    frames(2);
    SceneController::transition(Challenges::staticClass());
    settle();
    EXPECT_FALSE(components::BackButton::hasOnClick());
    tapBack();
    frames(2);
    EXPECT_EQ(current(), "MultiplayerMenu");
}

// Replies that come after the player has left the invitations screen.
TEST_F(ChallengesTest, LateRepliesAreDropped) {
    struct Case {
        const char* held;
        const char* tapped; // "accept", "reject" or "" (the list itself is late)
        // True for both accept cases: the service has already given the player a seat, so a
        // `LeaveRoom` must follow when the late reply comes in.
        bool seatGivenBack;
    };
    const std::vector<Case> cases = {
        {"CheckInvites", "", false},
        {"AcceptInvite", "accept", true},
        {"GetQuestionSetByID", "accept", true},
        {"RejectInvite", "reject", false},
    };
    for (const auto& c : cases) {
        const auto rooms = invite(1);
        ASSERT_EQ(rooms.size(), 1u);
        const std::string held = c.held, tapped = c.tapped;
        // The list is requested on opening, so it is held beforehand. The other operations are
        // held after opening, because their rows must arrive first to be tapped.
        if (held == "CheckInvites") standin->server.hold(held);
        openFromGroupMenu();
        auto s = screen();
        if (!tapped.empty()) {
            standin->server.hold(held);
            tapOn(tapped == "accept" ? buttonsOf(0)->acceptPart : buttonsOf(0)->rejectPart);
            // Waits until the request has reached the service, so that what comes late is the
            // reply and not the request.
            ASSERT_TRUE(pumpUntil([&] { return standin->server.heldCount(held) == 1; })) << held;
        }
        tapBack();
        frames(2);
        ASSERT_EQ(current(), "MultiplayerMenu") << held;
        // Emptied before the release, so the `LeaveRoom` count below covers just what the late
        // reply sets off.
        standin->server.clearRequests();
        standin->server.release(held);
        settle(2);
        EXPECT_EQ(current(), "MultiplayerMenu") << held;
        EXPECT_FALSE(Room::state().current) << held;
        // `s` still points to the screen that was left. Its list must stay as it was: empty if the
        // list was late, otherwise with its one row, even after a late reject.
        EXPECT_EQ(s->scroller->numChildren(), held == "CheckInvites" ? 0 : 1) << held;
        EXPECT_EQ(requests("LeaveRoom"), c.seatGivenBack ? 1u : 0u) << held;
        if (c.seatGivenBack) {
            EXPECT_FALSE(seated(rooms[0])) << held;
        }
        tapBack();
        settle();
        ASSERT_EQ(current(), "Menu");
        // An invitation may still be pending at this point, and the next pass expects `invite(1)`
        // to return exactly one room.
        clearInvitations();
        pumpIdle();
    }
}

} // namespace

namespace {

// An answer to an invitation whose reply is lost: the row's buttons come back with the message.
// A lost reject is simply sent again; a lost accept may have taken the seat and used up the
// invitation on the service, so the seat is given back and the next accept reads the service's
// refusal, after which the row goes.
TEST_F(ChallengesTest, ALostAnswerGivesTheRowItsButtonsBackAndTheNextTapIsAnswered) {
    struct Case {
        std::string name, op;
        bool accept;
    };
    for (const auto& c : {Case{"accept", "AcceptInvite", true}, Case{"reject", "RejectInvite", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto rooms = invite(2, 5);
        openFromGroupMenu();
        advance(1);
        // Loses just the first reply. The request itself still reaches the service, which is why
        // it is counted below and why an accept can take the seat.
        standin->server.drop(c.op, 1);
        auto pair = buttonsOf(1);
        ASSERT_TRUE(pair);
        tapOn(c.accept ? pair->acceptPart : pair->rejectPart);
        ASSERT_TRUE(pumpUntil([] { return messageShowing(); }));
        EXPECT_EQ(message(), "Could not connect to the server.");
        EXPECT_EQ(current(), "Challenges");
        EXPECT_EQ(requests(c.op), 1u);
        if (c.accept) {
            pumpIdle();
            EXPECT_EQ(requests("LeaveRoom"), 1u);
            EXPECT_FALSE(seated(rooms[1])) << "no seat is left taken by a player who never came";
            EXPECT_FALSE(Room::state().current);
        }
        // Read again through the row, so the check covers the buttons it has now.
        auto again = buttonsOf(1);
        ASSERT_TRUE(again);
        for (const auto& part : {again->acceptPart, again->rejectPart}) {
            EXPECT_TRUE(part->touchable());
            EXPECT_DOUBLE_EQ(part->alpha(), 1);
        }
        // The old message has to go before the next tap, or the wait below would end on it instead
        // of on the refusal.
        closeMessage();
        tapOn(c.accept ? again->acceptPart : again->rejectPart);
        if (c.accept) {
            ASSERT_TRUE(pumpUntil([] { return messageShowing(); }));
            EXPECT_EQ(message(), "This invitation is no longer valid.");
            EXPECT_EQ(current(), "Challenges");
        } else {
            pumpIdle();
        }
        advance(0.6);
        // Two rows less the answered one. A refused accept removes its row just as an answered
        // reject does.
        EXPECT_EQ(screen()->scroller->numChildren(), 1) << "the answered row goes";
        EXPECT_EQ(requests(c.op), 2u);
    }
}

} // namespace
