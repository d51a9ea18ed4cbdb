// The waiting room is left once: whichever taps and replies come after the first start or the
// back tap, one match starts (or none), the starting room is not left and the transition
// completes once. Replies and timers that arrive after the screen is gone touch nothing.
#include "SplashFixture.h"
#include "components/CustomError.h"
#include "components/VersusProfiles.h"

namespace splashtest {
namespace {

using architecture::game::Room;
using dravik::scene::SceneController;
using scenes::PregameSplash;

class LeavingGuardTest : public SplashFixture {
protected:
    // A versus waiting room with its opponent seated and the start armed.
    std::shared_ptr<PregameSplash> readyVersus() {
        auto splash = open(Room::MODE_VERSUS);
        answerRoom("JoinRoom", {7, 9});
        advance(2);
        EXPECT_TRUE(splash->startArmed());
        return splash;
    }
    // After the exit animation: one game, made current once, and the splash gone.
    void expectOneMatch(const std::shared_ptr<PregameSplash>& splash) {
        advance(4);
        EXPECT_EQ(current(), "Game");
        EXPECT_EQ(Game::made, 1);
        EXPECT_EQ(Game::readies, 1);
        EXPECT_EQ(Game::scripts, 1) << "the transition completed more than once";
        EXPECT_FALSE(onStage(splash));
        EXPECT_EQ(sentCount("LeaveRoom"), 0u) << "the starting room was left";
    }
};

TEST_F(LeavingGuardTest, ASecondStartDoesNothing) {
    auto splash = readyVersus();
    tap(splash->play);
    tap(splash->logoContainer);
    splash->start();
    advance(0.2);
    splash->start();
    expectOneMatch(splash);
}

TEST_F(LeavingGuardTest, BackDuringTheStartsExitIsIgnored) {
    auto splash = readyVersus();
    tap(splash->play);
    // Play runs its action once its squeeze is over; the start then waits 0.1 s.
    advance(0.25);
    ASSERT_TRUE(splash->leaving());
    tap(splash->backButton);
    advance(0.5);
    tap(splash->backButton);
    EXPECT_EQ(current(), "Game");
    expectOneMatch(splash);
}

TEST_F(LeavingGuardTest, ARearmedStartUnderTheGiveUpBoxStartsOnce) {
    auto splash = open(Room::MODE_GROUP_RANKED);
    answerRoom("JoinRoom", {7, -1, -1});
    for (int reread = 1; reread <= 3; ++reread) {
        advance(4.05);
        answerRoom("GetRoomInfo", {7, -1, -1});
    }
    ASSERT_TRUE(splash->getComponent<components::CustomError>()->visible());
    // The check armed the start again under the box; it runs before the box is closed.
    ASSERT_TRUE(splash->startArmed());
    splash->onStart();
    closeBox();
    EXPECT_EQ(sentCount("NotifyOnGameComplete"), 0u) << "the box closed after the match had started";
    expectOneMatch(splash);
}

TEST_F(LeavingGuardTest, AJoinAnsweredAfterBackStartsNothing) {
    auto splash = open(Room::MODE_SINGLE);
    advance(0.6);
    tap(splash->play);
    advance(0.25);
    ASSERT_TRUE(scripted->pending("JoinRoom"));
    tap(splash->backButton);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(sentCount("LeaveRoom"), 0u) << "no room exists yet";
    answerRoom("JoinRoom", {7});
    advance(4);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(Game::made, 0);
    EXPECT_FALSE(onStage(splash));
    EXPECT_FALSE(SceneController::manualPending());
}

TEST_F(LeavingGuardTest, BackTwiceLeavesOnce) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    tap(splash->backButton);
    splash->start();
    tap(splash->backButton);
    advance(4);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(sentCount("LeaveRoom"), 1u);
    EXPECT_EQ(Game::made, 0);
}

// Replies of every kind that come once the player has gone back: the screen is left alone and
// no further request goes out.
TEST_F(LeavingGuardTest, LateRepliesAreDropped) {
    struct Case {
        Room::Mode mode;
        std::string op;
        std::vector<int> seats;
    };
    for (const Case& c : {Case{Room::MODE_VERSUS, "JoinRoom", {7, 9}}, Case{Room::MODE_VERSUS, "GetRoomInfo", {7, 9}},
                          Case{Room::MODE_GROUP_RANKED, "JoinRoom", {7, 8, 9}},
                          Case{Room::MODE_GROUP_RANKED, "GetRoomInfo", {7, 8, 9}}}) {
        SCOPED_TRACE(std::string(toText(c.mode)) + " " + c.op);
        auto splash = open(c.mode);
        if (c.op == "GetRoomInfo") {
            answerRoom("JoinRoom", {7, -1, -1});
            advance(5.1);
            ASSERT_TRUE(scripted->pending("GetRoomInfo"));
        }
        tap(splash->backButton);
        const size_t before = scripted->sent().size();
        answerRoom(c.op, c.seats);
        advance(12);
        EXPECT_FALSE(splash->opponentProfile);
        EXPECT_FALSE(splash->play->visible() && splash->play->alpha() > 0.5);
        EXPECT_FALSE(splash->startArmed() && c.op == "JoinRoom");
        size_t after = 0;
        for (size_t i = before; i < scripted->sent().size(); ++i)
            after += scripted->sent()[i].op() == "GetRoomInfo" || scripted->sent()[i].op() == "FillRoom";
        EXPECT_EQ(after, 0u);
        EXPECT_EQ(current(), "Menu");
        EXPECT_EQ(Game::made, 0);
    }
}

// The opponent shown is a seated player: a room whose other seat is the player's own (or whose
// opponent has no name) never shows an empty name.
TEST_F(LeavingGuardTest, NoEmptyOpponentName) {
    components::VersusProfiles::state().oppUser = components::VersusProfiles::placeholder();
    auto splash = open(Room::MODE_VERSUS);
    EXPECT_FALSE(components::VersusProfiles::state().oppUser) << "the waiting room forgets the last opponent";
    components::VersusProfiles::state().oppUser = components::VersusProfiles::placeholder();
    ASSERT_TRUE(service().answer("JoinRoom", roomReply({7, 9})));
    answerQuestions();
    while (const auto* s = service().pending("GetUserData")) {
        const std::string id = s->param("userid").value_or("0");
        service().answer("GetUserData", "<root>" + widgettest::row({{"ID", id}, {"DisplayName", id == "7" ? "Ana" : ""}}) +
                                            "</root>");
    }
    advance(2);
    if (splash->opponentProfile) {
        EXPECT_GE(splash->opponentProfile->user->id, 0);
        const auto& name = splash->opponentProfile->nameField();
        EXPECT_TRUE(!name || !name->visible() || !name->text().empty());
    }
    EXPECT_TRUE(splash->startArmed());
}

} // namespace
} // namespace splashtest
