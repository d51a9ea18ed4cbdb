/*
 * Drives the one-on-one results with scripted replies and virtual time. The display checks the
 * room one second after opening; while the opponent is unfinished it sends GetRoomInfo every two
 * seconds until a reply marks seat 9 complete. Completion enables the rematch button and, after a
 * Facebook sign-in, the share button. A rematch request is followed by GetRematchStatus every two
 * seconds until it is accepted, declined or the player leaves. Tests therefore call openVersus(),
 * then firstCheck() or opponentFinishes(), and only then tap or call askForRematch(). The last
 * test measures the layout at three view sizes.
 */
#include "ResultsFixture.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/RankDialog.h"
#include "components/VersusProfiles.h"
#include "dravik/utilities/Save.h"
#include "scenes/match/ShareText.h"
#include "scenes/match/VersusDisplay.h"
#include "architecture/game/Question.h"
#include "controls/CategoryPerformanceBar.h"
#include "dravik/device/Screen.h"

namespace resultstest {
namespace {

using architecture::game::Room;
using architecture::game::User;

class VersusResultsTest : public ResultsFixture {
protected:
    // A versus room of the player (3500) and player 9 with `opponent`, results open.
    void openVersus(Seat opponent, bool fromFacebook = true) {
        // Saved before the screen opens; with false the share button stays untouchable even after
        // completion.
        dravik::utilities::Save::data("fromFacebook", fromFacebook);
        makeRoom(Room::MODE_VERSUS, {{7, 3500, true, "0,0,0,0,0,0,0,1,2,3"}, opponent});
        openResults();
    }
    std::shared_ptr<scenes::match::VersusDisplay> versus() { return results()->versus; }
    // Lets the first check of the room run (1 s after the layout).
    void firstCheck() { advance(1.0); }
    // Completes the wait: the opponent has finished with `score`.
    void opponentFinishes(int score, const std::string& answers = "0,0,0,1,1,1,1,1,1,1") {
        // Two seconds is the gap between polls, so a GetRoomInfo is waiting to be answered
        // afterwards.
        advance(2.0);
        ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500, true, "0,0,0,0,0,0,0,1,2,3"},
                                                           {9, score, true, answers}})));
        answerUsers();
        frames(1);
    }
    // Starts a rematch request and answers it; the first status check is then 2 s away.
    void askForRematch() {
        // The button can be touched only once the room is complete, so the wait must be over
        // before this helper is called. The count of exactly one request below also limits it to
        // one call in a test.
        ASSERT_TRUE(results()->rematch->touchable());
        tapOn(results()->rematch);
        ASSERT_EQ(sent("RequestRematch"), 1u);
        ASSERT_TRUE(svc().answer("RequestRematch", "<root/>"));
    }
    // Both flags false describe a player who has not answered yet, which is different from one who
    // declined.
    static std::string status(int user, bool accepted, bool declined) {
        return "<row UserID=\"" + std::to_string(user) + "\" RoomID=\"55\" Accepted=\"" + (accepted ? "1" : "0") +
               "\" Declined=\"" + (declined ? "1" : "0") + "\"/>";
    }
};

TEST_F(VersusResultsTest, AnOpponentWhoFinishedFirstCompletesAtTheFirstCheck) {
    openVersus({9, 2000, true, "0,0,1,1,1,1,1,1,1,1"});
    EXPECT_FALSE(versus()->completed());
    // A code of 0 counts as a correct answer: the opponent's list holds two zeros and the player's
    // holds seven.
    EXPECT_EQ(versus()->opponentCorrect->text(), "2/10");
    EXPECT_EQ(versus()->playerCorrect->text(), "7/10");
    EXPECT_FALSE(results()->rematch->touchable());
    firstCheck();
    EXPECT_TRUE(versus()->completed());
    // The room loaded during the set-up already says that both seats are complete, so no poll is
    // needed.
    EXPECT_EQ(sent("GetRoomInfo"), 0u);
    EXPECT_TRUE(results()->rematch->touchable());
    EXPECT_TRUE(results()->shareBtn->touchable());
}

TEST_F(VersusResultsTest, TheWaitPollsEveryTwoSecondsUntilTheOpponentHasCompleted) {
    openVersus({9, 0, false, ""});
    // No answer codes yet: the count shows a dash.
    EXPECT_EQ(versus()->opponentCorrect->text(), "-/10");
    firstCheck();
    EXPECT_FALSE(versus()->completed());
    EXPECT_GT(results()->waitingGraphic->alpha(), 0.0);
    // Each reply leaves the opponent unfinished, so each brings another poll two seconds later.
    // These three and the one answered in opponentFinishes() make the four counted at the end.
    for (int poll = 1; poll <= 3; ++poll) {
        advance(2.0);
        ASSERT_EQ(sent("GetRoomInfo"), size_t(poll));
        ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500}, {9, 900, false, "0,1"}})));
        EXPECT_FALSE(versus()->completed());
    }
    opponentFinishes(2800);
    EXPECT_TRUE(versus()->completed());
    advance(1.0);
    // The default answers of opponentFinishes() hold three zeros, and the score is shown with a
    // thousands separator.
    EXPECT_EQ(versus()->opponentCorrect->text(), "3/10");
    EXPECT_EQ(versus()->opponentScoreText->text(), "2,800");
    // Nothing more is asked once the room is complete.
    advance(10.0);
    EXPECT_EQ(sent("GetRoomInfo"), 4u);
}

TEST_F(VersusResultsTest, APlayerAloneKeepsWaitingAndWillNotifyKeepsTheRankDialogAway) {
    // This state belongs to the screen class and not to one screen, so it can be set before the
    // results open.
    scenes::Results::state().willNotify = true;
    dravik::utilities::Save::data("fromFacebook", false);
    // Only the player's own seat exists. The first poll below still finds nobody else, and the
    // second brings player 9 already complete.
    makeRoom(Room::MODE_VERSUS, {{7, 3500, true, "0,0,0"}});
    openResults();
    firstCheck();
    // The placeholder's name never makes an empty text.
    EXPECT_EQ(scenes::match::ShareText::nameOf(versus()->opponent()), "your opponent");
    advance(2.0);
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500, true, "0,0,0"}})));
    EXPECT_FALSE(versus()->completed());
    advance(2.0);
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500, true, "0,0,0"}, {9, 100, true, "1,1,0"}})));
    answerUsers();
    EXPECT_TRUE(versus()->completed());
    auto dialog = results()->getComponent<components::RankDialog>();
    // The dialog must exist for its visibility to mean anything: it is present but stays hidden.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->visible());
    // The share stays dimmed after a sign-in by name.
    EXPECT_FALSE(results()->shareBtn->touchable());
}

TEST_F(VersusResultsTest, ATieIsAWinInTheAnimationAndInTheSharedPost) {
    // Both players have 3500, and the player's side gets the starburst and the word "defeated".
    openVersus({9, 3500, true, "0,0,0,0,0,0,0,1,1,1"});
    firstCheck();
    ASSERT_TRUE(versus()->completed());
    auto header = results()->getComponent<components::VersusProfiles>();
    ASSERT_TRUE(header && header->player && header->enemy);
    ASSERT_TRUE(header->player->starburst());
    EXPECT_TRUE(header->player->starburst()->visible());
    // Passes both when the opponent's side has no starburst and when it has a hidden one.
    EXPECT_FALSE(header->enemy->starburst() && header->enemy->starburst()->visible());
    advance(1.0);
    tapOn(results()->shareBtn);
    ASSERT_EQ(social->shares.size(), 1u);
    EXPECT_EQ(social->shares[0].content.title,
              "Zorp defeated Player 9 with a score of 3,500 to 3,500 in Halvex Zorp Vantle!");
    EXPECT_EQ(social->shares[0].content.description, "Halvex Zorp Vantle is a networking trivia game.");
}

TEST_F(VersusResultsTest, ALossIsALossInBoth) {
    openVersus({9, 4000, true, "0,0,0,0,0,0,0,0,1,1"});
    firstCheck();
    auto header = results()->getComponent<components::VersusProfiles>();
    ASSERT_TRUE(header->enemy->starburst());
    EXPECT_TRUE(header->enemy->starburst()->visible());
    advance(1.0);
    tapOn(results()->shareBtn);
    ASSERT_EQ(social->shares.size(), 1u);
    // The winner's score comes first, so the opponent's 4,000 stands before the player's 3,500.
    EXPECT_EQ(social->shares[0].content.title,
              "Zorp was defeated by Player 9 with a score of 4,000 to 3,500 in Halvex Zorp Vantle!");
}

TEST_F(VersusResultsTest, CompletionRunsOnceWhateverLateRepliesCome) {
    openVersus({9, 0, false, ""});
    firstCheck();
    auto dialog = results()->getComponent<components::RankDialog>();
    // Two polls in flight; both come back complete.
    advance(2.0);
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500}, {9, 100, false, "0"}})));
    advance(2.0);
    // Counted just before the completing reply, so that only the requests set off by the
    // completion are measured.
    const auto before = sent("GetUserData");
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500}, {9, 200, true, "0,0"}})));
    ASSERT_TRUE(versus()->completed());
    // The rank dialog refreshes the player once: one GetUserData for the one completion.
    EXPECT_EQ(sent("GetUserData"), before + 1);
    // Calls the room handler directly once more, without any reply data. The room is already
    // complete, so the rank dialog must not refresh the player a second time.
    results()->waitForRoom(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(sent("GetUserData"), before + 1);
    EXPECT_TRUE(dialog);
}

TEST_F(VersusResultsTest, AnAcceptedRematchStartsTheWaitingRoomWithoutDeclining) {
    openVersus({9, 2000, true, "0,0"});
    firstCheck();
    askForRematch();
    EXPECT_EQ(versus()->message->text(), "You challenged Player 9 to a rematch!");
    advance(2.0);
    ASSERT_EQ(sent("GetRematchStatus"), 1u);
    // Nobody else has answered: the screen keeps asking.
    ASSERT_TRUE(svc().answer("GetRematchStatus", "<root>" + status(7, true, false) + "</root>"));
    EXPECT_EQ(versus()->message->text(), "You challenged Player 9 to a rematch!");
    advance(2.0);
    ASSERT_EQ(sent("GetRematchStatus"), 2u);
    // Now the opponent's row is accepted too, which starts the new match.
    ASSERT_TRUE(svc().answer("GetRematchStatus",
                             "<root>" + status(7, true, false) + status(9, true, false) + "</root>"));
    frames(2);
    EXPECT_EQ(Room::state().mode, Room::MODE_VERSUS_REMATCH);
    EXPECT_EQ(current(), "PregameSplash");
    // Leaving for an accepted rematch must not send the decline that leaving through the home
    // button sends.
    EXPECT_EQ(sent("DeclineRematch"), 0u);
}

TEST_F(VersusResultsTest, ADeclinedRematchSaysSoAndStopsAsking) {
    openVersus({9, 2000, true, "0,0"});
    firstCheck();
    askForRematch();
    advance(2.0);
    ASSERT_TRUE(svc().answer("GetRematchStatus",
                             "<root>" + status(7, true, false) + status(9, false, true) + "</root>"));
    advance(0.6);
    EXPECT_EQ(versus()->message->text(), "Player 9 declined the rematch.");
    EXPECT_FALSE(results()->rematch->touchable());
    EXPECT_FALSE(versus()->pulsing());
    // Ten seconds would hold five more checks at two-second steps, so a count that stays at one
    // shows that the asking has stopped.
    advance(10.0);
    EXPECT_EQ(sent("GetRematchStatus"), 1u);
    EXPECT_EQ(current(), "Results");
}

TEST_F(VersusResultsTest, AnOpponentWhoHasNotAnsweredHasNotDeclined) {
    openVersus({9, 2000, true, "0,0"});
    firstCheck();
    askForRematch();
    advance(2.0);
    // The opponent's row is there but neither accepted nor declined, so the message stays and the
    // display goes on listening.
    ASSERT_TRUE(svc().answer("GetRematchStatus",
                             "<root>" + status(7, true, false) + status(9, false, false) + "</root>"));
    EXPECT_EQ(versus()->message->text(), "You challenged Player 9 to a rematch!");
    EXPECT_TRUE(versus()->listening());
}

TEST_F(VersusResultsTest, LeavingStopsThePollingAndDeclines) {
    openVersus({9, 2000, true, "0,0"});
    firstCheck();
    askForRematch();
    advance(2.0);
    ASSERT_TRUE(svc().answer("GetRematchStatus", "<root>" + status(7, true, false) + "</root>"));
    // Fixes the random draw, so that the way out of the screen is the same in every run.
    scenes::Results::state().random = [] { return 0.95; };
    tapOn(results()->home);
    frames(2);
    EXPECT_EQ(current(), "Menu");
    // The request was still open when the player left, so it is withdrawn once, and the status
    // checks end with it.
    EXPECT_EQ(sent("DeclineRematch"), 1u);
    advance(10.0);
    EXPECT_EQ(sent("GetRematchStatus"), 1u);
}

TEST_F(VersusResultsTest, RepliesAfterTheScreenIsGoneAreDropped) {
    openVersus({9, 0, false, ""});
    firstCheck();
    advance(2.0);
    ASSERT_EQ(sent("GetRoomInfo"), 1u);
    // Keeps the display alive past its screen, so that its state can still be read after the late
    // reply.
    auto display = versus();
    std::weak_ptr<scenes::Results> gone = results();
    dravik::scene::SceneController::transition(Menu::staticClass(), 0, 1, true);
    frames(2);
    ASSERT_EQ(current(), "Menu");
    // The poll comes back complete after the screen was left: nothing completes, nothing is shown.
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 3500}, {9, 200, true, "0,0"}})));
    answerUsers();
    advance(5.0);
    EXPECT_FALSE(display->completed());
    EXPECT_EQ(sent("GetRoomInfo"), 1u);
    EXPECT_EQ(current(), "Menu");
}

} // namespace
} // namespace resultstest

namespace resultstest {
namespace {

// The versus display on every screen shape: the rematch message stays on the visible screen, and
// the category bars' icons stand apart.
TEST_F(ResultsFixture, TheRematchMessageAndTheCategoryIconsFitEveryShape) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        // Six categories: the most a match can hold.
        makeRoom(Room::MODE_VERSUS, {{7, 3500, true, "0,0,0,0,0,0,0,1,2,3"}, {9, 2000, true, "0,0,0,0,1,1,1,1,1,1"}});
        // Spreads the ten questions over six categories before the screen builds its bars: 1 to 4
        // get two questions each, 5 and 6 get one.
        for (size_t i = 0; i < Room::state().current->questions.size(); ++i)
            Room::state().current->questions[i]->categoryID = int32_t(i % 6) + 1;
        openResults();
        advance(3.0);
        tapOn(results()->rematch);
        ASSERT_TRUE(svc().answer("RequestRematch", "<root/>"));
        advance(1.0);
        auto versus = results()->versus;
        ASSERT_TRUE(versus);
        // In the screen's own units: the design surface, whose visible part runs from
        // Screen::left() to Screen::right().
        auto* stage = results().get();
        // Bounds are taken relative to the screen, so they can be compared with Screen's edges
        // whatever the view size.
        const auto m = versus->message->getBounds(stage);
        EXPECT_FALSE(versus->message->text().empty());
        // Centred on the screen and, at rest (it pulses), no wider than the visible screen.
        EXPECT_NEAR(m.x + m.width / 2, 540, 1e-6);
        // Dividing by the scale takes the pulse out: a width of 880 measured at scale 1.1 counts
        // as 800.
        EXPECT_LE(m.width / versus->message->scaleX(), dravik::device::Screen::width() + 1e-6);
        std::vector<platform::display::Rectangle> icons;
        for (const auto& bar : versus->bars) {
            // Entries that are not category bars give null here and are passed over.
            auto performance = std::dynamic_pointer_cast<controls::CategoryPerformanceBar>(bar);
            if (performance) icons.push_back(performance->icon->getBounds(stage));
        }
        // Also makes sure that front() and back() below have an element to return.
        ASSERT_EQ(icons.size(), 6u);
        // Each icon must end before the next begins, so the bars have to be listed from left to
        // right. With that order proved, checking the first and last icon against the screen's
        // edges covers those between.
        for (size_t i = 1; i < icons.size(); ++i) EXPECT_LE(icons[i - 1].x + icons[i - 1].width, icons[i].x) << i;
        EXPECT_GE(icons.front().x, dravik::device::Screen::left());
        EXPECT_LE(icons.back().x + icons.back().width, dravik::device::Screen::right());
        // Ends this size's round before the next start().
        TearDown();
    }
}

} // namespace
} // namespace resultstest
