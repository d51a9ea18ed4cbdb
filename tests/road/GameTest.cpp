// The game screen: the start of a match, the room polls by mode, the upload and the move to the
// results.
#include "RoadFixture.h"
#include "components/Quiz.h"
#include "scenes/match/Results.h"

using namespace roadtest;
using architecture::game::Room;

namespace {
using GameTest = RoadFixture;
} // namespace

// The steps add up from the moment play() returns: no question at 1.95 s, the first at 2.05 s,
// touches still off at 3.35 s and back on at 3.45 s.
TEST_F(GameTest, TheFirstQuestionComesAtTwoSecondsAndTouchesComeBackAfterIt) {
    auto game = play("single");
    ASSERT_TRUE(game && game->quiz);
    EXPECT_FALSE(stageTouchable());
    advance(1.95);
    EXPECT_EQ(game->quiz->questionNum, 0);
    advance(0.1);
    EXPECT_EQ(game->quiz->questionNum, 1);
    advance(1.3);
    EXPECT_FALSE(stageTouchable());
    advance(0.1);
    EXPECT_TRUE(stageTouchable());
}

TEST_F(GameTest, TheRoomIsReadEveryFiveSecondsOnlyInRankedMatches) {
    struct Case {
        std::string mode;
        size_t reads; // over 11 s: one at entry, then at 5 and 10 s
        bool photo;
    };
    // The single profile is missing in the two one-on-one modes, versus and rematch; only single
    // and invite matches never read the room.
    for (const Case& c : {Case{"single", 0, true}, Case{"invite", 0, true}, Case{"versus", 3, false},
                          Case{"rematch", 3, false}, Case{"multi", 3, true}}) {
        auto game = play(c.mode, {{7, ""}, {8, ""}});
        ASSERT_TRUE(game) << c.mode;
        EXPECT_EQ(static_cast<bool>(game->profile), c.photo) << c.mode;
        if (game->profile) {
            EXPECT_EQ(game->profile->score(), 0);
        }
        // Eleven seconds at 60 frames a second. Each read is answered in the frame where it
        // appears, so none is left open when the next one is due.
        for (int i = 0; i < 11 * 60; ++i) {
            platform::core::Runtime::get().frame();
            while (scripted->pending("GetRoomInfo")) scripted->answer("GetRoomInfo", "<root/>");
        }
        EXPECT_EQ(scripted->count("GetRoomInfo"), c.reads) << c.mode;
        // Leave for a fresh screen of the next case.
        go<widgettest::Menu>();
    }
}

TEST_F(GameTest, TheUploadRunsInOrderAndTheResultsOpenThreeAndAHalfSecondsAfterItsLastReply) {
    auto game = play("single");
    ASSERT_TRUE(game && game->quiz && game->quiz->onGameOver);
    advance(2.5);
    // Calling the handler directly ends the quiz with this score without playing its questions.
    game->quiz->onGameOver(1234);
    ASSERT_TRUE(scripted->answer("SendQuestionStats", "<root/>"));
    // The five-second pauses are longer than the delay before the results, so they show that the
    // delay counts from the last reply and not from an earlier one.
    advance(5);
    ASSERT_TRUE(scripted->answer("CompleteQuestionSet", "<root><row ID=\"7\" DisplayName=\"Ana\"/></root>"));
    EXPECT_EQ(scripted->pending("CompleteQuestionSet"), nullptr);
    EXPECT_EQ(scripted->last().op(), "GetRoomInfo");
    advance(5);
    EXPECT_EQ(current(), "Game");
    ASSERT_TRUE(scripted->answer("GetRoomInfo", "<root/>"));
    // 3.4 s and then 3.55 s lie on either side of the expected 3.5 s.
    advance(3.4);
    EXPECT_EQ(current(), "Game");
    advance(0.15);
    EXPECT_EQ(current(), "Results");
    const std::vector<std::string> order = {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo"};
    EXPECT_EQ(scripted->ops(), order);
    // Index 1 is CompleteQuestionSet, the request that carries the final score.
    EXPECT_EQ(scripted->sent()[1].param("score"), "1234");
}

TEST_F(GameTest, AnUploadThatNeverAnswersStillReachesTheResults) {
    auto game = play("single");
    ASSERT_TRUE(game && game->quiz);
    game->quiz->onGameOver(500);
    // Stops 0.2 s short of the full wait plus the usual delay; the next step goes 0.2 s past it.
    advance(scenes::Game::UPLOAD_WAIT + scenes::Game::RESULTS_DELAY - 0.2);
    EXPECT_EQ(current(), "Game");
    advance(0.4);
    EXPECT_EQ(current(), "Results");
    // The late replies of the chain open nothing more.
    scripted->answer("SendQuestionStats", "<root/>");
    // The return values are ignored, because a step of the chain may never have been sent once the
    // wait ran out.
    scripted->answer("CompleteQuestionSet", "<root/>");
    scripted->answer("GetRoomInfo", "<root/>");
    advance(4);
    EXPECT_EQ(current(), "Results");
}

TEST_F(GameTest, TheWidgetsFadeAndTheSpinnerTurnsWhileUploading) {
    auto game = play("versus", {{7, ""}, {8, ""}});
    ASSERT_TRUE(game && game->quiz);
    game->quiz->onGameOver(0);
    auto spinner = game->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    // The spinner already turns while it is still invisible. The widgets are gone after 2.1 s, and
    // it is fully shown by 2.6 s.
    EXPECT_TRUE(spinner->turning());
    EXPECT_EQ(spinner->alpha(), 0);
    advance(2.1);
    EXPECT_EQ(game->quiz->alpha(), 0);
    EXPECT_EQ(game->versusProfiles->alpha(), 0);
    advance(0.5);
    EXPECT_EQ(spinner->alpha(), 1);
}

TEST_F(GameTest, TheTimersOfAScreenThatIsGoneTouchNothing) {
    auto game = play("single");
    ASSERT_TRUE(game);
    // The weak pointer tells whether the screen was really freed, which needs the test's own
    // reference dropped first. The quiz is kept so that its question number can still be read.
    std::weak_ptr<scenes::Game> weak = game;
    auto quiz = game->quiz;
    game.reset();
    go<widgettest::Menu>();
    // Long enough to pass both the first question at two seconds and the moment when touches would
    // come back.
    advance(4);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(quiz->questionNum, 0);
    // The stage is not left untouchable.
    EXPECT_TRUE(stageTouchable());
}

TEST_F(GameTest, AFailedUploadStepOpensTheResultsOnceWithoutWaiting) {
    struct Case {
        std::string failing;
        std::vector<std::string> answered;
    };
    // Each case answers the steps before the failing one, since a step is sent only after the
    // previous reply.
    for (const Case& c : {Case{"SendQuestionStats", {}}, Case{"CompleteQuestionSet", {"SendQuestionStats"}},
                          Case{"GetRoomInfo", {"SendQuestionStats", "CompleteQuestionSet"}}}) {
        auto game = play("single");
        ASSERT_TRUE(game && game->quiz) << c.failing;
        game->quiz->onGameOver(700);
        for (const auto& op : c.answered) ASSERT_TRUE(scripted->answer(op, "<root/>")) << op;
        const auto* failing = scripted->pending(c.failing);
        ASSERT_TRUE(failing && failing->onFailure) << c.failing;
        // Runs the request's failure handler directly, as a failed call would.
        failing->onFailure();
        // Only the usual delay passes here, without UPLOAD_WAIT, so a failure must open the
        // results at once instead of waiting for the time limit.
        advance(scenes::Game::RESULTS_DELAY + 0.1);
        EXPECT_EQ(current(), "Results") << c.failing;
        EXPECT_TRUE(scenes::Results::state().uploadFailed) << c.failing << ": the results say the points were not saved";
        go<widgettest::Menu>();
    }
}

TEST_F(GameTest, AnAnsweredUploadLetsTheResultsShowThePointsAsSaved) {
    // The flag outlives a screen, so it is set to true first: the test passes only if this match
    // clears it.
    scenes::Results::state().uploadFailed = true;
    auto game = play("single");
    ASSERT_TRUE(game && game->quiz);
    game->quiz->onGameOver(700);
    for (const std::string op : {"SendQuestionStats", "CompleteQuestionSet"}) ASSERT_TRUE(scripted->answer(op, "<root/>")) << op;
    ASSERT_TRUE(scripted->answer("GetRoomInfo", "<root><row QuestionSetID=\"55\" UserID=\"7\" Score=\"700\"/></root>"));
    advance(scenes::Game::RESULTS_DELAY + 0.1);
    EXPECT_EQ(current(), "Results");
    EXPECT_FALSE(scenes::Results::state().uploadFailed);
}
