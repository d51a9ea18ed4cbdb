// The waiting room's join without a reply, in each kind of match: the player is told, keeps the
// back button, and the next try (Play again in practice, the search itself otherwise) plays.
#include "SplashFixture.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "dravik/components/SpinnerRing.h"
#include <functional>

namespace splashtest {
namespace {

using architecture::game::Room;
using dravik::scene::SceneController;
using scenes::PregameSplash;

class NoReplyTest : public SplashFixture {
protected:
    // Gives an empty string both when no box exists and when it is hidden, so a box that was
    // closed earlier cannot pass for a new message.
    static std::string boxText(const std::shared_ptr<PregameSplash>& splash) {
        auto box = splash->getComponent<components::CustomError>();
        return box && box->visible() ? box->errorMessage->text() : "";
    }
    void tapPlay(const std::shared_ptr<PregameSplash>& splash) {
        tap(splash->play);
        advance(0.3);
    }
};

// Each case fails one request, checks the message and the cleared room, then lets the second try
// succeed and follows it into the game.
TEST_F(NoReplyTest, AFailedJoinSaysSoAndTheNextTryPlaysTheMatch) {
    struct Case {
        std::string name;
        Room::Mode mode;
        std::string failedOp;
        std::vector<int> seats;   // of the room the second try joins
        bool retryByPlay;         // practice: Play again; the others search again by themselves
    };
    const std::vector<Case> cases{
        {"practice, JoinRoom", Room::MODE_SINGLE, "JoinRoom", {7}, true},
        {"practice, its questions", Room::MODE_SINGLE, "GetQuestionSetByID", {7}, true},
        {"versus, JoinRoom", Room::MODE_VERSUS, "JoinRoom", {7, 9}, false},
        {"versus, its questions", Room::MODE_VERSUS, "GetQuestionSetByID", {7, 9}, false},
        {"group, JoinRoom", Room::MODE_GROUP_RANKED, "JoinRoom", {7, 9, 11}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the fixture is torn down and rebuilt by hand for each.
        // The first pass discards the setup made by the test framework, and the framework's own
        // teardown closes the last one.
        TearDown();
        SetUp();
        Room::state().selectedCategory = 2;
        auto splash = open(c.mode);
        ASSERT_TRUE(splash);
        if (c.retryByPlay) {
            advance(0.6);
            tapPlay(splash);
        }
        ASSERT_TRUE(scripted->pending("JoinRoom"));
        // Answers the join directly instead of through answerRoom, which would answer the
        // questions as well and leave no GetQuestionSetByID to fail.
        if (c.failedOp == "GetQuestionSetByID") {
            ASSERT_TRUE(service().answer("JoinRoom", roomReply({7})));
            ASSERT_TRUE(scripted->pending("GetQuestionSetByID"));
        }
        ASSERT_TRUE(service().fail(c.failedOp));
        advance(0.05);
        EXPECT_EQ(boxText(splash), components::CONNECTION_FAILED_TEXT);
        EXPECT_EQ(current(), "PregameSplash");
        EXPECT_EQ(Room::state().current, nullptr) << "no half-loaded room stays current";
        // Counted before the box is closed, because in versus and group closing it is what sends
        // the next join. Practice keeps this count until Play is tapped, and both paths must end
        // at exactly one more.
        const size_t joins = sentCount("JoinRoom");
        closeBox();
        if (c.retryByPlay) {
            EXPECT_EQ(sentCount("JoinRoom"), joins) << "practice joins again only on Play";
            EXPECT_TRUE(splash->play->touchable());
            tapPlay(splash);
        }
        ASSERT_EQ(sentCount("JoinRoom"), joins + 1);
        answerRoom("JoinRoom", c.seats);
        // Practice was started by the tap that sent the join, so it goes on by itself after the
        // 0.1 s delay. The others need time for the players and Play to appear, then a tap of
        // their own.
        if (c.mode == Room::MODE_SINGLE) {
            advance(0.15);
        } else {
            advance(2.5);
            tapPlay(splash);
        }
        EXPECT_EQ(current(), "Game");
    }
}

TEST_F(NoReplyTest, BackStillLeadsHomeWhileTheSearchIsBroken) {
    auto splash = open(Room::MODE_VERSUS);
    ASSERT_TRUE(service().fail("JoinRoom"));
    advance(0.05);
    EXPECT_EQ(boxText(splash), components::CONNECTION_FAILED_TEXT);
    closeBox();
    ASSERT_TRUE(service().fail("JoinRoom"));
    advance(0.05);
    closeBox();
    // One join from the entry and one after each of the two closed boxes.
    EXPECT_EQ(sentCount("JoinRoom"), 3u);
    tap(splash->backButton);
    EXPECT_EQ(current(), "Menu");
    // The third join is still pending after the player has left, so its failure arrives at a
    // splash that is no longer current. It must neither change the scene nor send a fourth join.
    ASSERT_TRUE(service().fail("JoinRoom"));
    advance(3);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(sentCount("JoinRoom"), 3u) << "no search once the player has gone";
}

TEST_F(NoReplyTest, AFailedReReadCountsAsACheckAndTheSearchGoesOn) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    advance(5.1);
    // The failed re-read must not end the polling: the next one follows after another interval,
    // and its reply seats opponent 9 as usual.
    ASSERT_TRUE(service().fail("GetRoomInfo"));
    advance(5.1);
    ASSERT_EQ(sentCount("GetRoomInfo"), 2u);
    answerRoom("GetRoomInfo", {7, 9});
    EXPECT_FALSE(splash->spinner->visible());
    ASSERT_TRUE(splash->opponentProfile);
    EXPECT_EQ(splash->opponentProfile->user->id, 9);
}

} // namespace
} // namespace splashtest
