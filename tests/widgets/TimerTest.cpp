/*
 * Checks the question clock, first through its pure helpers for points, colours and reading text,
 * then inside a running game. The points shown fall evenly over 20 s, and an answer is worth what
 * the text shows at that moment. The game tests share a set-up that stops just as the clock
 * starts, so the times they add up count from there. They cover a right answer, a time-out, a
 * freeze, an answer during a freeze and the change to the next question's multiplier.
 */
#include "MatchFixture.h"
#include "controls/AnswerCounters.h"
#include "dravik/utilities/Save.h"

using architecture::game::Achievement;
using architecture::game::Question;
using architecture::game::User;
using components::Timer;
using controls::QuizAnswer;
using namespace widgettest;

namespace {

struct PointsCase {
    double fraction;
    int multiplier;
    int points;
};

TEST(TimerValues, PointsFallWithTheTimeLeft) {
    // The value is 2,000 times the fraction times the multiplier, rounded to the nearest whole:
    // 0.00025 gives 0.5 and rounds up to 1, 0.00024 gives 0.48 and rounds to 0. A negative
    // fraction counts as 0.
    const PointsCase cases[] = {{1, 1, 2000},   {0.75, 1, 1500}, {0.75, 2, 3000}, {0.5, 3, 3000},
                                {0.00025, 1, 1}, {0.00024, 1, 0}, {0, 2, 0},       {-0.1, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(Timer::pointsAt(c.fraction, c.multiplier), c.points) << c.fraction;
}

TEST(TimerValues, ColoursByTheRemainingFraction) {
    // The limits belong to the lower colour: exactly 0.65 is already yellow and exactly 0.34
    // already red.
    const std::pair<double, uint32_t> cases[] = {{1, Timer::GREEN},   {0.651, Timer::GREEN}, {0.65, Timer::YELLOW},
                                                 {0.341, Timer::YELLOW}, {0.34, Timer::RED},  {0, Timer::RED}};
    for (auto [f, colour] : cases) EXPECT_EQ(Timer::colorAt(f), colour) << f;
}

TEST(TimerValues, ReadingTheShownPointsNeverThrows) {
    // Leading spaces and a sign are accepted, reading stops at the first other character, text
    // without a number gives 0, and a number too large for an int becomes the largest int.
    const std::pair<const char*, int> cases[] = {{"1500 pts", 1500}, {"0 pts", 0},     {"", 0},
                                                 {"pts", 0},         {" 42pts", 42},   {"-5 pts", -5},
                                                 {"99999999999999999999 pts", 2147483647},
                                                 {"\xff\xfe", 0},    {"+7", 7},        {"-", 0}};
    for (auto [text, n] : cases) EXPECT_EQ(Timer::leadingNumber(text), n) << text;
}

class TimerTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        signIn(0, 3, 0);
        auto questions = tenQuestions();
        // Only the first question is doubled, so the tests can tell its values from those of the
        // next.
        questions[0].multiplier = 2;
        makeRoom("single", questions);
        openGame();
        advance(1.25); // the clock starts
    }
};

TEST_F(TimerTest, AMultiplierTwoQuestionStartsAtTwiceAndFallsLinearly) {
    EXPECT_EQ(timer->points->text(), "4000 pts");
    // 15 of 20 s are left, so 0.75 x 2,000 x 2 = 3,000.
    advance(5);
    EXPECT_EQ(timer->points->text(), "3000 pts");
    EXPECT_EQ(timer->scoreBar->color(), Timer::GREEN);
    // 6.9 s leave 0.655, still green; 7.05 s leave 0.6475, which is yellow. Later, 13.15 s leave
    // 0.3425 and 13.25 s leave 0.3375, on either side of 0.34.
    advance(1.9);
    EXPECT_EQ(timer->scoreBar->color(), Timer::GREEN);
    advance(0.15); // 7 s have passed
    EXPECT_EQ(timer->scoreBar->color(), Timer::YELLOW);
    EXPECT_EQ(timer->scoreBarBG->color(), Timer::YELLOW);
    advance(6.1);
    EXPECT_EQ(timer->scoreBar->color(), Timer::YELLOW);
    advance(0.1); // 13.2 s
    EXPECT_EQ(timer->scoreBar->color(), Timer::RED);
    EXPECT_EQ(timer->scoreBarBG->color(), Timer::RED);
}

TEST_F(TimerTest, ARightAnswerAddsTheShownPointsAndDrains) {
    advance(5);
    tapCell(0);
    EXPECT_EQ(User::state().current->score, 3000);
    EXPECT_EQ(Question::state().current->possiblePoints, 3000);
    EXPECT_EQ(scripted->pending("UpdateScore")->param("points"), "3000");
    const double scale = timer->fraction();
    EXPECT_NEAR(scale, 0.75, 0.01);
    advance(0.5);
    EXPECT_EQ(timer->points->text(), "3000 pts"); // the drain waits 0.5 s
    // The drain keeps one speed, 1.75 s for a full bar, so from 0.75 it takes about 1.31 s and is
    // half done after about 0.66 s.
    advance(scale * 1.75 / 2);
    EXPECT_NEAR(timer->fraction(), scale / 2, 0.02);
    advance(scale * 1.75 / 2 + 0.05);
    EXPECT_EQ(timer->points->text(), "");
    EXPECT_NEAR(timer->fraction(), 0, 1e-9);
}

TEST_F(TimerTest, ATimeOutKeepsTheBestStreakAndResetsTheStreak) {
    using dravik::utilities::Save;
    // The running streak of 6 is better than the stored best of 4, so it must be saved as the best
    // before it is set to 0.
    Save::data(controls::AnswerCounters::streakKey(), platform::core::Value(6));
    Save::data(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW, platform::core::Value(4));
    advance(20.05);
    EXPECT_EQ(Save::data(controls::AnswerCounters::streakKey()).asInt(), 0);
    EXPECT_EQ(Save::data(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW).asInt(), 6);
    EXPECT_EQ(timer->points->text(), "0 pts");
    EXPECT_EQ(scripted->count("UpdateScore"), 0u);
}

TEST_F(TimerTest, AFreezeHoldsThreeSecondsThenTheClockRunsOut) {
    advance(12);
    tap(powerups->freeze->image);
    ASSERT_EQ(scripted->count("ConsumeFreeze"), 1u);
    const std::string held = timer->points->text();
    advance(2.9);
    EXPECT_EQ(timer->points->text(), held);
    advance(0.2);
    EXPECT_NE(timer->points->text(), held);
    // 12 s before the freeze and 10.9 s since make 22.9 s. The freeze adds its 3 s to the usual
    // 20, so the end comes at 23 s.
    advance(7.8);
    EXPECT_EQ(quiz->questionNum, 1);
    EXPECT_NE(timer->points->text(), "0 pts");
    advance(0.2); // 23 s after the start
    EXPECT_EQ(timer->points->text(), "0 pts");
    EXPECT_FALSE(Question::state().current->answeredCorrectly);
}

TEST_F(TimerTest, AnAnswerDuringAFreezeKeepsTheClockStopped) {
    advance(4);
    tap(powerups->freeze->image);
    advance(1);
    const std::string shown = timer->points->text();
    tapCell(1);
    EXPECT_EQ(Question::state().current->possiblePoints, Timer::leadingNumber(shown));
    EXPECT_EQ(Question::state().current->score(), 0); // wrong: the shown points are recorded, none won
    // The answer came 1 s into the freeze, so these 3 s also cover the moment when the freeze
    // would have ended.
    advance(3);
    EXPECT_EQ(timer->points->text(), "0 pts");
    EXPECT_EQ(timer->questionID, -1);
}

TEST_F(TimerTest, TheIconFollowsTheQuestionsMultiplier) {
    advance(0.5);
    EXPECT_TRUE(timer->icon->multiplierBG->visible());
    EXPECT_EQ(timer->icon->multiplierText->text(), "x2");
    // The first question times out at 20 s; by 22 s the icon has taken the next question's
    // multiplier of 1 and hidden its badge.
    advance(20 + 1);
    advance(0.5); // the change's fade
    EXPECT_EQ(timer->multiplier, 1);
    EXPECT_FALSE(timer->icon->multiplierBG->visible());
}

} // namespace
