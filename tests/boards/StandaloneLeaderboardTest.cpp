/*
 * Exercises the board that is looked up by a typed event name. A test types the name and presses
 * Load or the period button, reads the request with its name and lifetime flag, and answers it by
 * hand. Loading also starts a refresh that repeats every 30 seconds, so the amounts of time
 * advanced matter and add up across helper calls. Unlike the in-app leaderboard tests, nobody is
 * signed in by the fixture here.
 */
#include "BoardsFixture.h"
#include "components/BackButton.h"
#include "controls/ProfileBar.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "scenes/boards/StandaloneLeaderboard.h"

using controls::ProfileBar;
using scenes::StandaloneLeaderboard;

namespace {

class StandaloneLeaderboardTest : public boardstest::BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        go("StandaloneLeaderboard");
        // A fatal failure here makes the framework skip the test body, so the tests need not check
        // the screen pointer for null.
        ASSERT_EQ(current(), "StandaloneLeaderboard");
        s = std::dynamic_pointer_cast<StandaloneLeaderboard>(dravik::scene::SceneController::state().currentScene);
    }
    void TearDown() override {
        // Lets go of the screen before the base class tears down, so the fixture does not keep it
        // alive past that point.
        s.reset();
        BoardsFixture::TearDown();
    }
    size_t asked() { return svc().count("GetStandaloneEventLeaderboard"); }
    // Reads the latest request of whatever kind, so the board request must be the most recent one
    // when this is called.
    std::string lastAsk() {
        const auto& r = svc().last();
        return r.op() + " " + r.param("eventname").value_or("-") + " " + r.param("lifetime").value_or("-");
    }
    // The 0.3 seconds spent here count towards the refresh interval of the tests that follow it.
    void loadName(const std::string& name) {
        type(s->input, name);
        press(s->load);
        advance(0.3);
    }
    std::shared_ptr<StandaloneLeaderboard> s;
};

TEST_F(StandaloneLeaderboardTest, TheFrameHasNoBackButtonAndStartsWithTheNameInput) {
    EXPECT_FALSE(s->getComponent<components::BackButton>());
    EXPECT_EQ(s->header->subtitle->text(), "Daily");
    EXPECT_DOUBLE_EQ(s->title->alpha(), 0);
    EXPECT_DOUBLE_EQ(s->list->alpha(), 0);
    EXPECT_TRUE(s->input->visible());
    EXPECT_EQ(asked(), 0u);
}

TEST_F(StandaloneLeaderboardTest, TheDailyBoardIsTheTypedEventsAndRefreshesAtThirtyAndSixtySeconds) {
    loadName("lanparty");
    ASSERT_EQ(asked(), 1u);
    EXPECT_EQ(lastAsk(), "GetStandaloneEventLeaderboard lanparty false");
    EXPECT_EQ(svc().count("GetEventLeaderboard"), 0u) << "not event 1's board";
    // Time since Load is now 29.8 seconds, just short of the first refresh. The next steps reach
    // 30.4 and 60.4, one past each refresh. No reply is ever given, so the refresh does not depend
    // on one.
    advance(29.5);
    EXPECT_EQ(asked(), 1u);
    advance(0.6);
    EXPECT_EQ(asked(), 2u);
    advance(30);
    EXPECT_EQ(asked(), 3u);
}

TEST_F(StandaloneLeaderboardTest, ASecondLoadDoesNothingAndTheRefreshReadsANameTypedLater) {
    loadName("nosuch");
    svc().answer("GetStandaloneEventLeaderboard", "<root><row Error=\"No event found with that name.\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "No event found with that name.");
    closeMessage();
    // Load was used up by the first press, even though that one ended in an error. The running
    // refresh is what picks up a corrected name.
    press(s->load);
    advance(0.3);
    EXPECT_EQ(asked(), 1u) << "Load answers one tap";
    // The name is read when a request is sent, so a change made without pressing anything reaches
    // the next refresh.
    s->input->setText("lanparty");
    advance(30);
    ASSERT_EQ(asked(), 2u) << "one refresh, not two";
    EXPECT_EQ(lastAsk(), "GetStandaloneEventLeaderboard lanparty false");
}

TEST_F(StandaloneLeaderboardTest, AGoodReplySwapsTheInputForTheTitledBoardNumberedByVersusRank) {
    loadName("lanparty");
    svc().answer("GetStandaloneEventLeaderboard", players(4));
    frames(1);
    ASSERT_EQ(ProfileBar::state().bars.size(), 4u);
    EXPECT_EQ(ProfileBar::state().bars[0]->type(), ProfileBar::TYPE_EVENT_LEADERBOARD);
    EXPECT_EQ(ProfileBar::state().bars[2]->rankText->text(), "12.");
    EXPECT_EQ(s->title->text(), "lanparty");
    // The input and the button fade out while the title and rows fade in; their visible flags are
    // checked once this has finished.
    advance(1.2);
    EXPECT_FALSE(s->input->visible());
    EXPECT_FALSE(s->load->visible());
    EXPECT_DOUBLE_EQ(s->title->alpha(), 1);
    EXPECT_DOUBLE_EQ(s->list->alpha(), 1);
    EXPECT_DOUBLE_EQ(ProfileBar::state().bars[3]->alpha(), 1);
}

TEST_F(StandaloneLeaderboardTest, ThePeriodButtonAsksForTheAllTimeBoardOfTheName) {
    type(s->input, "lanparty");
    // Load was not pressed. The period button sends the request by itself, and the spinner shows
    // at once although the request waits for the animation.
    tapOn(s->period->button);
    EXPECT_EQ(s->header->subtitle->text(), "All-Time");
    auto spinner = s->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->visible());
    advance(0.8);
    ASSERT_EQ(asked(), 1u);
    EXPECT_EQ(lastAsk(), "GetStandaloneEventLeaderboard lanparty true");
    svc().answer("GetStandaloneEventLeaderboard", players(2));
    frames(1);
    EXPECT_FALSE(spinner->visible());
    tapOn(s->period->button);
    EXPECT_EQ(s->header->subtitle->text(), "Daily");
    advance(0.8);
    EXPECT_EQ(lastAsk(), "GetStandaloneEventLeaderboard lanparty false");
}

TEST_F(StandaloneLeaderboardTest, LeavingTheScreenStopsTheRefresh) {
    loadName("lanparty");
    advance(30.1);
    ASSERT_EQ(asked(), 2u);
    go("Menu");
    // Drops the test's own reference, so it is not what keeps the screen alive. The 90 seconds
    // that follow would hold three more refreshes if the timer went on.
    s.reset();
    advance(90);
    EXPECT_EQ(asked(), 2u);
}

} // namespace
