// The waiting room in each kind of match: what it shows, what it joins, how it polls and when it
// lets the player start.
#include "SplashFixture.h"
#include "scenes/social/WaitingRoomStart.h"
#include "components/CustomError.h"
#include "components/PlayerList.h"
#include "dravik/components/SpinnerRing.h"
#include "scenes/match/Results.h"

namespace splashtest {
namespace {

using architecture::game::Room;
using dravik::scene::SceneController;
using scenes::PregameSplash;
using scenes::WaitingRoomStart;

class ModesTest : public SplashFixture {};

// Returns the text of the first direct TextField child, without looking inside nested containers,
// and an empty string when there is none. The splash must have built its logoContainer, which is
// not checked for null here.
std::string logoText(const PregameSplash& s) {
    for (int i = 0; i < s.logoContainer->numChildren(); ++i)
        if (auto t = std::dynamic_pointer_cast<platform::display::TextField>(s.logoContainer->getChildAt(i)))
            return t->text();
    return "";
}

// Opens with `enter` false, so the test itself steps through the 2 s entry: at 1.9 s the
// transition is still pending and nothing has been sent, at 2.1 s it is complete and the join has
// gone out.
TEST_F(ModesTest, EntryCompletesTheTransitionAfterTwoSeconds) {
    auto splash = open(Room::MODE_VERSUS, false);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(SceneController::manualPending());
    advance(1.9);
    EXPECT_TRUE(SceneController::manualPending()) << "the opener stays shown under the splash";
    EXPECT_TRUE(scripted->sent().empty()) << "nothing is joined before the entry completes";
    advance(0.2);
    EXPECT_FALSE(SceneController::manualPending());
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_EQ(sentCount("JoinRoom"), 1u);
}

TEST_F(ModesTest, SingleShowsTheCategoryAndJoinsOnlyOnTheFirstStart) {
    // Set before the splash opens; the join further down must carry it as categoryID "3".
    Room::state().selectedCategory = 3;
    auto splash = open(Room::MODE_SINGLE);
    EXPECT_EQ(logoText(*splash), "SINGLE\nPLAYER");
    ASSERT_TRUE(splash->categoryName && splash->categoryTitle && splash->categoryIcon);
    EXPECT_EQ(splash->categoryTitle->text(), "Category");
    EXPECT_FALSE(splash->categoryName->text().empty());
    EXPECT_TRUE(scripted->sent().empty()) << "a practice room is joined only on a tap";
    advance(0.6);
    EXPECT_NEAR(splash->play->alpha(), 1, 1e-6);
    tap(splash->play);
    advance(0.3);
    // These two taps land while the first start is under way, one on the logo and one on Play,
    // since both can start the match. Neither may add a second JoinRoom.
    tap(splash->logoContainer);
    tap(splash->play);
    advance(0.3);
    ASSERT_EQ(sentCount("JoinRoom"), 1u) << "one join however often the player taps";
    EXPECT_EQ(scripted->pending("JoinRoom")->param("numPlayers"), "1");
    EXPECT_EQ(scripted->pending("JoinRoom")->param("categoryID"), "3");
    answerRoom("JoinRoom", {7});
    EXPECT_EQ(current(), "PregameSplash") << "the start waits 0.1 s";
    // 0.15 s gets past the 0.1 s start delay. Game is then the current scene, but its ready() runs
    // only after the splash has animated out, so `readies` is still 0 here and becomes 1 during
    // the next 2.6 s.
    advance(0.15);
    EXPECT_EQ(current(), "Game");
    EXPECT_TRUE(onStage(splash)) << "the splash animates out above the game";
    EXPECT_EQ(Game::readies, 0);
    advance(2.6);
    EXPECT_FALSE(onStage(splash));
    EXPECT_EQ(Game::readies, 1);
    EXPECT_EQ(Game::made, 1);
    EXPECT_EQ(sentCount("LeaveRoom"), 0u);
}

TEST_F(ModesTest, VersusRereadsThreeTimesThenOffersToPlayAlone) {
    auto splash = open(Room::MODE_VERSUS);
    EXPECT_EQ(logoText(*splash), "VERSUS");
    EXPECT_FALSE(splash->play->visible());
    ASSERT_TRUE(splash->spinner);
    EXPECT_TRUE(splash->spinner->visible());
    ASSERT_TRUE(scripted->pending("JoinRoom"));
    EXPECT_EQ(scripted->pending("JoinRoom")->param("numPlayers"), "2");
    // A versus match sends -1 as the category, unlike practice, which sends the selected one.
    EXPECT_EQ(scripted->pending("JoinRoom")->param("categoryID"), "-1");
    answerRoom("JoinRoom", {7, -1});
    for (int reread = 1; reread <= 3; ++reread) {
        // Brackets the 5 s interval: 4.9 s after a reply the count has not moved, and at 5.1 s it
        // is one higher. Each reply must be given before the next round, because the wait for the
        // next check is measured with it answered.
        advance(4.9);
        EXPECT_EQ(sentCount("GetRoomInfo"), size_t(reread - 1));
        advance(0.2);
        ASSERT_EQ(sentCount("GetRoomInfo"), size_t(reread));
        answerRoom("GetRoomInfo", {7, -1});
    }
    auto box = splash->getComponent<components::CustomError>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->errorMessage->text(), PregameSplash::ALONE_VERSUS);
    EXPECT_TRUE(scenes::Results::state().willNotify);
    EXPECT_TRUE(splash->spinner->paused());
    // 20 s would hold several more 5 s checks, so a count that stays at 3 shows that polling has
    // stopped and not merely slowed.
    advance(20);
    EXPECT_EQ(sentCount("GetRoomInfo"), 3u) << "no check after the message";
    EXPECT_EQ(current(), "PregameSplash");
    closeBox();
    EXPECT_EQ(sentCount("NotifyOnGameComplete"), 1u);
    // 55 is the default room number of roomReply. The request can still be found as pending here
    // because nobody has answered it, which is what proves that the match does not wait for it.
    EXPECT_EQ(scripted->pending("NotifyOnGameComplete")->param("roomid"), "55");
    EXPECT_EQ(current(), "Game") << "the match starts without waiting for the reply";
}

TEST_F(ModesTest, VersusOpponentShowsPlayAndThePhotoThenStarts) {
    auto splash = open(Room::MODE_VERSUS);
    answerRoom("JoinRoom", {7, -1});
    advance(5.1);
    // answerRoom also answers the profile requests, so the name "Player 9" can be checked straight
    // away.
    answerRoom("GetRoomInfo", {7, 9});
    EXPECT_FALSE(splash->spinner->visible());
    ASSERT_TRUE(splash->opponentProfile);
    EXPECT_EQ(splash->opponentProfile->user->id, 9);
    EXPECT_TRUE(splash->opponentProfile->nameField()->visible());
    EXPECT_EQ(splash->opponentProfile->nameField()->text(), "Player 9");
    EXPECT_FALSE(splash->startArmed()) << "the start waits for the photo to pop in";
    // A tap before the start is armed must be dropped, not remembered: 0.6 s later the splash is
    // armed but still current. The later tap on Play is the one that starts the match.
    tap(splash->logoContainer);
    advance(0.6);
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_TRUE(splash->startArmed());
    advance(1.5);
    EXPECT_TRUE(splash->play->visible());
    EXPECT_NEAR(splash->play->alpha(), 1, 1e-6);
    tap(splash->play);
    advance(0.4);
    EXPECT_EQ(current(), "Game");
    advance(3);
    EXPECT_EQ(Game::readies, 1);
}

TEST_F(ModesTest, RematchJoinsWithThePreviousRoom) {
    // The previous room has to exist before the splash opens, since the rematch is requested from
    // it with JoinRankedRematch in place of JoinRoom.
    makeRoom("rematch", tenQuestions(), {{7, ""}, {9, ""}});
    auto splash = open(Room::MODE_VERSUS_REMATCH);
    EXPECT_EQ(logoText(*splash), "VERSUS");
    ASSERT_TRUE(scripted->pending("JoinRankedRematch"));
    EXPECT_EQ(sentCount("JoinRoom"), 0u);
}

// A player alone in a group room gets the message at the fourth check; a seated second player
// brings Play; a start sends FillRoom only when more than two players are in.
TEST_F(ModesTest, GroupPlayAndFillRoomByTheNumberOfUsers) {
    struct Case {
        std::vector<int> seats;
        bool fill;
    };
    // Both rooms have four seats and differ in the number taken. Two users, 7 and 8, start without
    // FillRoom; adding user 9 makes three, and one FillRoom goes out. open() clears the recorded
    // requests, so the second count starts from zero.
    for (const Case& c : {Case{{7, 8, -1, -1}, false}, Case{{7, 8, 9, -1}, true}}) {
        SCOPED_TRACE(c.seats.size());
        auto splash = open(Room::MODE_GROUP_RANKED);
        EXPECT_EQ(logoText(*splash), "MULTI\nPLAYER");
        ASSERT_TRUE(scripted->pending("JoinRoom"));
        EXPECT_EQ(scripted->pending("JoinRoom")->param("numPlayers"), "10");
        answerRoom("JoinRoom", c.seats);
        EXPECT_TRUE(splash->play->visible());
        advance(0.6);
        EXPECT_TRUE(splash->startArmed());
        tap(splash->play);
        advance(0.25);
        EXPECT_EQ(sentCount("FillRoom"), c.fill ? 1u : 0u);
        advance(0.2);
        EXPECT_EQ(current(), "Game");
        // Gives the splash time to animate out before the next case opens another one.
        advance(3);
    }
}

// The join reply counts as the first check and the three re-reads as the second to fourth. A group
// room polls about every 4 s, so steps of 4.05 s each let one re-read through.
TEST_F(ModesTest, GroupAloneGetsTheMessageAtTheFourthCheck) {
    auto splash = open(Room::MODE_GROUP_RANKED);
    answerRoom("JoinRoom", {7, -1, -1});
    EXPECT_FALSE(splash->play->visible());
    EXPECT_TRUE(splash->startArmed()) << "the logo starts as soon as the first check ran";
    for (int reread = 1; reread <= 3; ++reread) {
        advance(4.05);
        ASSERT_EQ(sentCount("GetRoomInfo"), size_t(reread));
        answerRoom("GetRoomInfo", {7, -1, -1});
    }
    auto box = splash->getComponent<components::CustomError>();
    EXPECT_EQ(box->errorMessage->text(), PregameSplash::ALONE_GROUP);
    EXPECT_TRUE(scenes::Results::state().willNotify);
    advance(10);
    EXPECT_EQ(sentCount("GetRoomInfo"), 3u);
    closeBox();
    EXPECT_EQ(sentCount("NotifyOnGameComplete"), 1u);
    EXPECT_EQ(current(), "Game");
}

TEST_F(ModesTest, InviteeWaitsForTheHostAndStartsByItself) {
    Room::state().mode = Room::MODE_INVITE;
    // An invitee already has a room when the splash opens, so it is created and fully loaded here,
    // host 3 beside player 7. That is why no JoinRoom is expected afterwards; open() then clears
    // the requests made by this preparation.
    Room::create(widgettest::xml(roomReply({3, 7, -1})));
    answerQuestions();
    answerUsers();
    auto splash = open(Room::MODE_INVITE);
    ASSERT_TRUE(splash->invitePlayers);
    EXPECT_EQ(splash->invitePlayers->text(), "Waiting for the host...");
    EXPECT_FALSE(splash->play->visible());
    EXPECT_EQ(sentCount("JoinRoom"), 0u);
    advance(4.05);
    // A re-read that still shows a free seat must leave the invitee waiting.
    answerRoom("GetRoomInfo", {3, 7, -1});
    EXPECT_EQ(current(), "PregameSplash");
    advance(4.05);
    // The host's "Start Game" filled the room: the free seat is gone.
    answerRoom("GetRoomInfo", {3, 7});
    advance(0.2);
    EXPECT_EQ(current(), "Game");
    EXPECT_EQ(sentCount("FillRoom"), 0u);
}

TEST_F(ModesTest, HostsStartPassesThroughWithoutJoinOrDisplay) {
    // With showDetails off the splash only passes through: it builds no logo or profile, sends
    // nothing and goes to the game shortly after its entry. The flag must be back to true by then,
    // or the next waiting room would open without its display too.
    WaitingRoomStart::state().showDetails = false;
    auto splash = open(Room::MODE_INVITE, false);
    advance(2.05);
    EXPECT_TRUE(WaitingRoomStart::state().showDetails);
    EXPECT_FALSE(splash->logoContainer);
    EXPECT_FALSE(splash->profile);
    EXPECT_FALSE(splash->play->visible());
    advance(0.1);
    EXPECT_EQ(current(), "Game");
    EXPECT_TRUE(scripted->sent().empty());
    advance(2.6);
    EXPECT_FALSE(onStage(splash));
    EXPECT_EQ(Game::readies, 1);
}

TEST_F(ModesTest, BackLeavesTheRoomAndReturnsToTheKeptMenu) {
    auto splash = open(Room::MODE_VERSUS);
    // Remembered before going back, so that the later comparison proves the same menu object
    // returns and not a new one of the same class. If no scene was kept this is null and that
    // comparison fails.
    auto menu = SceneController::keptScenes().empty() ? nullptr : SceneController::keptScenes().front();
    answerRoom("JoinRoom", {7, -1});
    tap(splash->backButton);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(SceneController::state().currentScene, menu) << "the kept menu comes back";
    EXPECT_EQ(sentCount("LeaveRoom"), 1u);
    advance(2.7);
    EXPECT_FALSE(onStage(splash));
    EXPECT_FALSE(SceneController::manualPending());
    // Long enough for two 5 s checks, so a timer that outlived the splash would show up as a
    // GetRoomInfo.
    advance(10);
    EXPECT_EQ(sentCount("GetRoomInfo"), 0u) << "the checks died with the screen";
}

} // namespace
} // namespace splashtest
