/*
 * Plays whole matches on the quiz board in simulated time and checks what a tap, a time-out and
 * the end of a match do. A test makes a room, opens the game and moves the clock by exact amounts:
 * a question's clock starts after 1.25 s and runs 20 s, the next question comes 3.75 s after a tap
 * or 1 s after a time-out. Results are read from the class-wide answer round, the current question
 * and user, the saved counters and the UpdateScore calls. Since the round outlives a board, some
 * tests run two boards in a row.
 */
#include "MatchFixture.h"
#include "controls/AnswerCounters.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"

using architecture::game::Achievement;
using architecture::game::Question;
using architecture::game::Room;
using architecture::game::User;
using controls::AnswerCounters;
using controls::QuizAnswer;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using namespace widgettest;

namespace {

class QuizTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Signs in with no power-ups; a test that needs some signs in again before it makes its
        // room.
        signIn();
    }
    // Looks at the whole scene, because the board locks the screen and not just its cells.
    static bool touchable() { return SceneController::state().currentScene->touchable(); }
    static double cellAlpha(int i) { return QuizAnswer::round().answers[size_t(i)]->alpha(); }
    static int64_t stored(const std::string& key) { return Save::data(key).asInt(); }
    size_t sent(const std::string& op) const { return scripted->count(op); }
};

TEST_F(QuizTest, ARightTapStepByStep) {
    makeRoom("single", tenQuestions());
    openGame();
    EXPECT_EQ(quiz->questionNum, 1);
    EXPECT_EQ(quiz->questionField->text(), "Question number 1?");
    // The fixed display order C,W1,W2,W3 puts the right answer in the first cell, which the taps
    // below rely on.
    EXPECT_EQ(QuizAnswer::round().answers[0]->field->text(), "A. Right 1");
    EXPECT_EQ(QuizAnswer::round().answers[3]->field->text(), "D. Wrong 3");
    EXPECT_EQ(QuizAnswer::round().correctAnswer, QuizAnswer::round().answers[0]);
    EXPECT_FALSE(touchable());
    advance(1.2);
    EXPECT_FALSE(touchable());
    advance(0.1); // the clock starts 1.25 s after the question
    EXPECT_TRUE(touchable());
    // Now 6.25 s after the question and so 5 s into its clock; with 15 of the 20 seconds left, the
    // points stand at 1500.
    advance(4.95);
    EXPECT_EQ(timer->points->text(), "1500 pts");

    // The lock, the points, the call and the saved counters are all checked before time moves, so
    // the tap itself must do them; just the colours and fades take time.
    tapCell(0);
    EXPECT_FALSE(touchable());
    EXPECT_EQ(Question::state().current->possiblePoints, 1500);
    EXPECT_EQ(User::state().current->score, 1500);
    ASSERT_EQ(sent("UpdateScore"), 1u);
    EXPECT_EQ(scripted->pending("UpdateScore")->param("points"), "1500");
    EXPECT_EQ(*Question::state().current->selectedAnswer, "Right 1");
    EXPECT_EQ(QuizAnswer::round().answers[0]->field->format().color, 0xFFFFFFu);
    EXPECT_TRUE(categories->icons[0]->outline);
    EXPECT_EQ(stored(AnswerCounters::streakKey()), 1);
    EXPECT_EQ(stored(AnswerCounters::categoryKey(1)), 1);
    EXPECT_EQ(stored(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW), 1);
    EXPECT_EQ(stored(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY), 0);

    advance(0.5);
    EXPECT_NEAR(QuizAnswer::round().answers[0]->correct->alpha(), 1, 1e-6);
    EXPECT_NEAR(QuizAnswer::round().answers[1]->incorrect->alpha(), 0, 1e-6);
    advance(2.1); // 2.6 s: the fade-out has begun (question text after 0.3 s)
    EXPECT_NEAR(cellAlpha(0), 1, 1e-6);
    EXPECT_LT(timer->points->alpha(), 1);
    advance(1.1); // 3.7 s: everything faded, the cells reset
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(cellAlpha(i), 0, 1e-6) << i;
    EXPECT_NEAR(QuizAnswer::round().answers[0]->correct->alpha(), 0, 1e-6);
    EXPECT_EQ(QuizAnswer::round().answers[0]->field->format().color, QuizAnswer::TEXT_COLOR);
    EXPECT_EQ(quiz->questionNum, 1);
    advance(0.1); // 3.8 s: the next question
    EXPECT_EQ(quiz->questionNum, 2);
    EXPECT_EQ(quiz->questionField->text(), "Question number 2?");
    advance(0.6);
    EXPECT_GT(quiz->questionField->alpha(), 0); // fading in since 3.85 s
    advance(0.55); // 4.95 s
    EXPECT_FALSE(touchable());
    advance(0.1); // 5.05 s: clock running, screen touchable
    EXPECT_TRUE(touchable());
    // The cells take clicks again for the new question.
    EXPECT_TRUE(dravik::tools::Quick::hasClick(QuizAnswer::round().answers[2]->button.get()));
}

TEST_F(QuizTest, AWrongTapShowsRedAndTheRightCellGreen) {
    makeRoom("single", tenQuestions());
    // Starts the streak at 4, so that the 0 below proves a reset and not a counter that was never
    // written.
    Save::data(AnswerCounters::streakKey(), platform::core::Value(4));
    openGame();
    advance(1.3 + 2);
    tapCell(2);
    EXPECT_EQ(sent("UpdateScore"), 1u);
    // A wrong tap is still reported, with 0 points, whereas a time-out sends nothing.
    EXPECT_EQ(scripted->pending("UpdateScore")->param("points"), "0");
    EXPECT_EQ(User::state().current->score, 0);
    // The third cell holds W2, hence code 2; the right answer has code 0.
    EXPECT_EQ(Question::state().current->getStatIndex(), 2);
    EXPECT_EQ(stored(AnswerCounters::streakKey()), 0);
    advance(0.5);
    EXPECT_NEAR(QuizAnswer::round().answers[2]->incorrect->alpha(), 1, 1e-6);
    EXPECT_NEAR(QuizAnswer::round().answers[0]->correct->alpha(), 1, 1e-6);
    EXPECT_NEAR(QuizAnswer::round().answers[2]->correct->alpha(), 0, 1e-6);
    EXPECT_EQ(QuizAnswer::round().answers[2]->field->format().color, 0xFFFFFFu);
    EXPECT_EQ(QuizAnswer::round().answers[0]->field->format().color, 0xFFFFFFu);
    EXPECT_EQ(QuizAnswer::round().answers[1]->field->format().color, QuizAnswer::TEXT_COLOR);
    EXPECT_EQ(timer->points->text(), "0 pts");
    EXPECT_EQ(timer->scoreBar->color(), components::Timer::RED);
    // One reveal, one next: the next question comes once, at 3.75 s.
    advance(3.3);
    EXPECT_EQ(quiz->questionNum, 2);
    // A second pending step would bring question 3 within this time, while question 2 itself is
    // far from timing out.
    advance(5);
    EXPECT_EQ(quiz->questionNum, 2);
}

TEST_F(QuizTest, TwoTapsInOneQuestionCountOnce) {
    makeRoom("single", tenQuestions());
    openGame();
    advance(1.3);
    tapCell(0);
    // Lifts the screen lock by hand so that the next taps reach their cells; what stops them must
    // then be that the question is already answered.
    SceneController::state().currentScene->setTouchable(true);
    tapCell(1);
    tapCell(0);
    EXPECT_EQ(sent("UpdateScore"), 1u);
    EXPECT_EQ(*Question::state().current->selectedAnswer, "Right 1");
}

TEST_F(QuizTest, TheSameTextInTwoCellsJudgesAlikeAndTheCodeAgreesWithThePoints) {
    auto questions = tenQuestions();
    questions[0].wrong = {"Right 1", "Wrong 2", "Wrong 3"};
    makeRoom("single", questions);
    openGame();
    advance(1.3);
    tapCell(1); // shows the right answer's text in a wrong answer's place
    ASSERT_EQ(sent("UpdateScore"), 1u);
    EXPECT_NE(scripted->pending("UpdateScore")->param("points"), "0");
    EXPECT_TRUE(Question::state().current->answeredCorrectly);
    // The code follows the text and not the cell: the second cell stands for W1, yet its text is
    // the right one, so it counts as 0 and earns points.
    EXPECT_EQ(Question::state().current->getStatIndex(), 0);
    EXPECT_GT(Question::state().current->score(), 0);
}

TEST_F(QuizTest, TenTimeOutsEndTheMatchWithNothingWonAndNothingSent) {
    makeRoom("single", tenQuestions());
    openGame();
    for (int q = 1; q <= 10; ++q) {
        ASSERT_EQ(quiz->questionNum, q);
        // Each pass runs 0.05 s longer than a question needs, so the lag grows to about 0.5 s past
        // the time-out on the tenth, still within the 1 s pause.
        advance(1.25 + 20 + 0.05);
        EXPECT_EQ(timer->points->text(), "0 pts") << q;
        EXPECT_FALSE(touchable()) << q;
        EXPECT_TRUE(categories->icons[size_t(q - 1)]->outline) << q;
        EXPECT_FALSE(Question::state().current->answeredCorrectly);
        if (q < 10) {
            EXPECT_FALSE(total) << q;
            advance(1);
        }
    }
    // The tenth time-out ends the match at once.
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, 0);
    EXPECT_EQ(sent("UpdateScore"), 0u);
    // Longer than a full question takes, so an eleventh would have had time to appear.
    advance(30);
    EXPECT_EQ(quiz->questionNum, 10);
}

TEST_F(QuizTest, TheTenthTapEndsTheMatchWithoutAFadeOut) {
    makeRoom("single", tenQuestions());
    openGame();
    for (int q = 1; q <= 10; ++q) {
        advance(1.3);
        tapCell(q % 2 ? 0 : 1); // right on odd questions
        // Stops 0.05 s short of the next question, so the 1.3 s of the next pass put the tap 1.25
        // s into it. After the last tap no time is added, so the end can be timed below.
        if (q < 10) advance(3.75 - 0.05);
    }
    EXPECT_FALSE(total);
    EXPECT_TRUE(QuizAnswer::round().endGame);
    // The match ends between 1.45 s and 1.55 s after the last tap, long enough for the reveal to
    // be seen.
    advance(1.45);
    EXPECT_FALSE(total);
    advance(0.1);
    ASSERT_TRUE(total);
    int64_t expected = 0;
    // The reported total must equal the sum of the scores kept on the room's questions.
    for (const auto& q : Room::state().current->questions) expected += q->score();
    EXPECT_EQ(*total, expected);
    EXPECT_GT(*total, 0);
    advance(3);
    EXPECT_NEAR(cellAlpha(0), 1, 1e-6); // no fade-out after the last reveal
}

TEST_F(QuizTest, ARoomOfThreeQuestionsEndsAfterItsLast) {
    auto questions = tenQuestions();
    // The length of a match comes from the room's list, not from a fixed ten.
    questions.resize(3);
    makeRoom("single", questions);
    openGame();
    for (int q = 1; q <= 3; ++q) {
        advance(1.3);
        tapCell(0);
        advance(3.7);
    }
    ASSERT_TRUE(total);
    // Asking for another question after the end changes nothing.
    quiz->nextQuestion();
    EXPECT_EQ(quiz->questionNum, 3);
}

TEST_F(QuizTest, TheFontFollowsTheLengthInUtf16Units) {
    // Neither bytes nor characters would give these sizes. The four-byte characters count 2 units
    // each, so 100 of them are 400 bytes but 200 units and keep size 48; with one letter more they
    // are just 101 characters but 201 units and drop to 40. The two-byte ones count 1 unit each,
    // so 200 of them stay at 48.
    struct Case {
        std::string text;
        double size;
    } cases[] = {{std::string(200, 'a'), 48}, {std::string(201, 'a'), 40}, {"", 48},
                 // 100 characters outside the basic plane count 200 units; one more is 201.
                 {[] { std::string s; for (int i = 0; i < 100; ++i) s += "\xF0\x9F\x98\x80"; return s; }(), 48},
                 {[] { std::string s = "e"; for (int i = 0; i < 100; ++i) s += "\xF0\x9F\x98\x80"; return s; }(), 40},
                 {[] { std::string s; for (int i = 0; i < 200; ++i) s += "\xC3\xA9"; return s; }(), 48}};
    for (const auto& c : cases) EXPECT_EQ(components::Quiz::fontSizeFor(c.text), c.size) << c.text.size();
    auto questions = tenQuestions();
    questions[0].text = std::string(201, 'q');
    questions[1].text = std::string(200, 'q');
    makeRoom("single", questions);
    openGame();
    EXPECT_EQ(quiz->questionField->format().size, 40);
    advance(1.3 + 20 + 1.1);
    EXPECT_EQ(quiz->questionField->format().size, 48);
}

TEST_F(QuizTest, ATimeOutAfterAFiftyFiftyStartsTheNextQuestionNeutral) {
    signIn(3, 0, 0);
    makeRoom("single", tenQuestions());
    openGame();
    advance(1.3);
    tap(powerups->_5050->image);
    advance(0.6);
    int dimmed = 0;
    // Each cell below half alpha adds 1.
    for (int i = 0; i < 4; ++i) dimmed += cellAlpha(i) < 0.5;
    EXPECT_EQ(dimmed, 2);
    EXPECT_NEAR(cellAlpha(0), 1, 1e-6); // the right cell is never picked
    // Brings the test to 22.9 s, about 0.65 s into question 2, where no trace of the 50/50 may
    // remain.
    advance(20 + 1);
    EXPECT_EQ(quiz->questionNum, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cellAlpha(i), 1, 1e-6) << i;
        EXPECT_TRUE(QuizAnswer::round().answers[size_t(i)]->touchable()) << i;
        EXPECT_FALSE(QuizAnswer::round().answers[size_t(i)]->percent) << i;
    }
}

TEST_F(QuizTest, StatisticsLandOnTheCellsThatHoldTheirAnswers) {
    signIn(0, 0, 5);
    auto questions = tenQuestions();
    // Mixes the order so that the figures must be matched by answer: the cells hold W2, C, W3 and
    // W1, and so show 30, 40, 0 for the unreadable figure, and 10.5.
    questions[0].order = "W2,C,W3,W1";
    makeRoom("single", questions);
    openGame();
    advance(1.3);
    tap(powerups->showStats->image);
    ASSERT_TRUE(scripted->pending("ConsumeShowStats"));
    ASSERT_TRUE(service().answer("ConsumeShowStats",
                                 "<root><QuestionStats Correct_Answer=\"40\" Wrong_Answer_1=\"10.5\" "
                                 "Wrong_Answer_2=\"30\" Wrong_Answer_3=\"nonsense\"/></root>"));
    EXPECT_EQ(QuizAnswer::round().answers[0]->percent->text(), "30%");
    EXPECT_EQ(QuizAnswer::round().answers[1]->percent->text(), "40%");
    EXPECT_EQ(QuizAnswer::round().answers[2]->percent->text(), "0%");
    EXPECT_EQ(QuizAnswer::round().answers[3]->percent->text(), "10.5%");
    advance(1.1);
    // The bar's height is the share itself: 40% fills 0.4.
    EXPECT_NEAR(QuizAnswer::round().answers[1]->percentFill->scaleY(), 0.4, 1e-6);
    EXPECT_EQ(User::state().current->audiences, 4);
    EXPECT_EQ(powerups->showStats->count(), 4);
}

TEST_F(QuizTest, ALateOrEmptyStatisticsReplyIsIgnored) {
    signIn(0, 0, 5);
    makeRoom("single", tenQuestions());
    openGame();
    advance(1.3);
    tap(powerups->showStats->image);
    advance(20 + 1.5); // the question times out and the next one shows
    EXPECT_EQ(quiz->questionNum, 2);
    // These figures belong to question 1 and arrive while question 2 is shown, so no cell may take
    // them.
    ASSERT_TRUE(service().answer("ConsumeShowStats", "<root><QuestionStats Correct_Answer=\"40\"/></root>"));
    for (auto& cell : QuizAnswer::round().answers) EXPECT_FALSE(cell->percent);
    // The spend was still waiting when question 2 armed the bar; question 3 arms it again.
    EXPECT_FALSE(powerups->showStats->live());
    advance(22);
    EXPECT_EQ(quiz->questionNum, 3);
    advance(1.3);
    EXPECT_TRUE(powerups->showStats->live());
    tap(powerups->showStats->image);
    // A reply without a QuestionStats row leaves the cells without figures as well.
    ASSERT_TRUE(service().answer("ConsumeShowStats", "<root><Error/></root>"));
    for (auto& cell : QuizAnswer::round().answers) EXPECT_FALSE(cell->percent);
}

TEST_F(QuizTest, AQuestionWithoutAnUploaderHidesTheAuthorStrip) {
    auto questions = tenQuestions();
    // Just the first question has an uploader; the others keep 0, which hides the strip.
    questions[0].uploader = 31;
    makeRoom("single", questions);
    openGame();
    EXPECT_TRUE(quiz->authorContainer->visible());
    EXPECT_EQ(quiz->authorLabel->text(), "Submitted by:");
    EXPECT_EQ(quiz->authorName->text(), "Quiz Maker");
    ASSERT_TRUE(quiz->authorPhoto);
    EXPECT_FALSE(quiz->authorPhoto->txtScore->visible());
    advance(1.3 + 21.1);
    EXPECT_EQ(quiz->questionNum, 2);
    EXPECT_FALSE(quiz->authorContainer->visible());
}

TEST_F(QuizTest, ABoardLeftMidMatchLeavesTheNextScreenAloneAndASecondMatchRunsLikeTheFirst) {
    makeRoom("single", tenQuestions());
    openGame();
    advance(1.3);
    tapCell(0);
    advance(0.5);
    go<Menu>();
    auto menu = SceneController::state().currentScene;
    // Outlasts the steps the tap left pending; one that still ran could lock the menu or change
    // the scene.
    advance(10);
    EXPECT_TRUE(menu->touchable());
    EXPECT_EQ(SceneController::state().currentScene, menu);

    makeRoom("single", tenQuestions());
    // Drops the fixture's hold on the old board before the new one is opened.
    quiz.reset();
    openGame();
    // Four and not eight: the second board replaces the cells of the first.
    EXPECT_EQ(QuizAnswer::round().answers.size(), 4u);
    EXPECT_FALSE(QuizAnswer::round().endGame);
    advance(1.3);
    tapCell(0);
    advance(2.6);
    EXPECT_LT(cellAlpha(3), 1); // it fades between questions
    advance(1.2);
    EXPECT_EQ(quiz->questionNum, 2);
}

TEST_F(QuizTest, AnOldBoardsPendingStepsNeverRunOnTheNextBoard) {
    // A tap leaves the reveal's next step pending on the timer utility, which outlives the
    // screen; the next game screen's board then takes over the class-wide answer set.
    makeRoom("single", tenQuestions());
    openGame();
    advance(1.3);
    tapCell(0);
    advance(0.2);
    makeRoom("single", tenQuestions());
    quiz.reset();
    openGame();
    ASSERT_EQ(quiz->questionNum, 1);
    // Past the 3.75 s at which the old board would have moved on, but well before the new question
    // times out, so any change would come from the old board.
    advance(5);
    EXPECT_EQ(quiz->questionNum, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(cellAlpha(i), 1, 1e-6) << "cell " << i;
    EXPECT_FALSE(total);
}

TEST_F(QuizTest, ACellWithoutAnAnswerIsNeverTheRightOne) {
    auto questions = tenQuestions();
    // Three entries for four cells leave the last one empty, showing its letter alone.
    questions[0].order = "W1,W2,C";
    // An empty right answer must not match an empty cell, or a cell without an answer could win.
    questions[1].correct = "";
    makeRoom("single", questions);
    openGame();
    EXPECT_EQ(QuizAnswer::round().answers[3]->field->text(), "D. ");
    EXPECT_EQ(QuizAnswer::round().correctAnswer, QuizAnswer::round().answers[2]);
    advance(1.3);
    tapCell(3);
    EXPECT_FALSE(Question::state().current->answeredCorrectly);
    advance(3.8);
    // A question whose right answer is empty: no cell is right, and the board still moves on.
    EXPECT_EQ(quiz->questionNum, 2);
    EXPECT_FALSE(QuizAnswer::round().correctAnswer);
    advance(1.3);
    // With no right cell to reveal, the tap must still lead on to question 3.
    tapCell(0);
    advance(3.8);
    EXPECT_EQ(quiz->questionNum, 3);
}

} // namespace
