/*
 * Plays through invitations: fetching the list, accepting one and declining one, with service
 * replies given by hand. The fixture replaces the making and removing of challenge bars by
 * recorders, so a test can press a bar's buttons by calling the stored functions. A test first
 * fetches a list, which fills the bars, and then answers the requests that its actions cause. The
 * reply decides whether a room is built, while a declined bar goes whatever the reply says.
 */
#include "PlayModelSupport.h"
#include "architecture/game/Challenge.h"
#include "platform/display/Sprite.h"

using namespace architecture::game;
using playmodel::reply;
using playmodel::row;

namespace {

class ChallengeTest : public playmodel::PlayModelTest {
protected:
    void SetUp() override {
        // The base set-up has to come first; the hooks and the change of screen below build on it.
        PlayModelTest::SetUp();
        widgets->on.makeChallengeBar = [this](const UserPtr& sender, std::function<void()> accept,
                                             std::function<void()> reject) {
            auto bar = platform::display::Sprite::create();
            // Bars are stored in the order they are made, so bars[i] belongs to the i-th
            // invitation of the first fetch.
            bars.push_back({bar, sender, std::move(accept), std::move(reject)});
            return bar;
        };
        widgets->on.killChallengeBar = [this](const platform::display::DisplayObjectPtr& bar) { killed.push_back(bar); };
        go(playmodel::Challenges::staticClass());
    }
    // Asks for the list and answers at once. The callback writes to locals of this method, and the
    // check on called tells an empty list from a callback that never ran.
    std::vector<ChallengePtr> fetch(const std::string& text) {
        std::vector<ChallengePtr> got;
        bool called = false;
        Challenge::getChallenges([&](std::vector<ChallengePtr> list) {
            got = std::move(list);
            called = true;
        });
        EXPECT_EQ(svc().last().param("userid"), "7");
        svc().answer("CheckInvites", text);
        EXPECT_TRUE(called);
        return got;
    }
    // One reply row holds both the invitation and its sender: InviteID and RoomID belong to the
    // first, ID and Username to the second. The code follows from the id, so invitation 3 has
    // "c3".
    std::string invite(int id, int room, int sender, const std::string& name) {
        return row({{"InviteID", std::to_string(id)}, {"RoomID", std::to_string(room)}, {"Code", "c" + std::to_string(id)},
                    {"CreatedOn", "2026-12-27"}, {"Expiration", "2026-12-28"}, {"ID", std::to_string(sender)},
                    {"Username", name}});
    }
    struct Bar {
        platform::display::DisplayObjectPtr view;
        UserPtr sender;
        std::function<void()> accept, reject;
    };
    std::vector<Bar> bars;
    std::vector<platform::display::DisplayObjectPtr> killed;
};

TEST_F(ChallengeTest, OneInvitationPerRowWithItsSenderAndBar) {
    auto list = fetch(reply({invite(3, 40, 12, "alice"), invite(4, 41, 13, "bob")}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, 3);
    EXPECT_EQ(list[0]->roomID, 40);
    EXPECT_EQ(list[0]->invitePassword, "c3");
    EXPECT_EQ(list[0]->createdOn, "2026-12-27");
    EXPECT_EQ(list[0]->expiration, "2026-12-28");
    EXPECT_EQ(list[1]->sender->id, 13);
    EXPECT_EQ(list[1]->sender->displayName, "bob");
    ASSERT_EQ(bars.size(), 2u);
    // The bar gets the same user object as the invitation, not an equal one.
    EXPECT_EQ(bars[0].sender, list[0]->sender);
    EXPECT_EQ(list[0]->profileBar, bars[0].view);
    EXPECT_TRUE(fetch("<root/>").empty());
}

TEST_F(ChallengeTest, AcceptingJoinsAnUnrankedPrivateRoomAndOpensTheWaitingRoom) {
    auto list = fetch(reply({invite(3, 40, 12, "alice")}));
    // Starts from another mode, so that the change to the invite mode shows.
    Room::state().mode = Room::MODE_VERSUS;
    bars[0].accept();
    EXPECT_EQ(Room::state().mode, Room::MODE_INVITE);
    const auto& sent = svc().last();
    EXPECT_EQ(sent.op(), "AcceptInvite");
    EXPECT_EQ(sent.param("userid"), "7");
    EXPECT_EQ(sent.param("inviteid"), "3");
    EXPECT_EQ(sent.param("eventid"), "0");
    svc().answer("AcceptInvite", reply({row({{"UserID", "12"}, {"QuestionSetID", "40"}, {"CategoryID", "0"}}),
                                        row({{"UserID", "7"}, {"QuestionSetID", "40"}})}));
    ASSERT_TRUE(Room::state().current);
    EXPECT_FALSE(Room::state().current->isRanked());
    svc().answer("GetQuestionSetByID", reply({row({{"ID", "1"}, {"CategoryID", "1"}})}));
    // Having the questions is not enough: the screen stays until the players' data has come.
    EXPECT_EQ(currentScreen(), "Challenges");
    // Answers each open request with the id it asked for, until none is left, so the test does not
    // depend on how many are sent or in which order.
    while (const auto* asked = svc().pending("GetUserData")) {
        const std::string id = asked->param("userid").value_or("");
        svc().answer("GetUserData", reply({row({{"ID", id}})}));
    }
    EXPECT_EQ(currentScreen(), "PregameSplash");
}

TEST_F(ChallengeTest, AnAcceptWithoutARoomBuildsNothing) {
    auto list = fetch(reply({invite(3, 40, 12, "alice")}));
    // Neither an error row nor an empty reply may lead to a room or to a request for questions.
    for (const char* answer : {"<root><row Error=\"Invite expired\"/></root>", "<root/>"}) {
        list[0]->accept();
        svc().answer("AcceptInvite", answer);
        EXPECT_FALSE(Room::state().current) << answer;
        EXPECT_EQ(svc().count("GetQuestionSetByID"), 0u) << answer;
    }
    list[0]->accept();
    // This time no reply comes at all, and the time passing must not open a room either.
    advance(30);
    EXPECT_FALSE(Room::state().current);
    EXPECT_EQ(currentScreen(), "Challenges");
}

TEST_F(ChallengeTest, DecliningRemovesTheBarWhateverTheReplyEvenAfterTheListIsGone) {
    auto list = fetch(reply({invite(3, 40, 12, "alice"), invite(4, 41, 13, "bob")}));
    auto first = bars[0].view, second = bars[1].view;
    bars[0].reject();
    EXPECT_EQ(svc().last().op(), "RejectInvite");
    EXPECT_EQ(svc().last().param("inviteID"), "3");
    svc().answer("RejectInvite", "<root><row Error=\"whatever\"/></root>");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], first);

    // The list is dropped while the refusal is on its way: the reply still takes the bar away,
    // and the bar's buttons no longer reach the invitation.
    list[1]->decline();
    // Copied out because clearing the bars would destroy the stored function; it stands for a
    // button pressed late.
    auto reject = bars[1].reject;
    list.clear();
    bars.clear();
    svc().answer("RejectInvite", "<root/>");
    ASSERT_EQ(killed.size(), 2u);
    EXPECT_EQ(killed[1], second);
    reject();
    // The two are the earlier refusals; the late press sent no third one.
    EXPECT_EQ(svc().count("RejectInvite"), 2u);
}

} // namespace
