/*
 * Checks how the power-up icons spend stock on a running game screen. A test opens a match with
 * start(), taps an icon, counts the Consume calls that went out and then answers or fails them by
 * hand, moving between questions by letting the clock run out. The rule behind most cases is that
 * a tap sends one spend, the stock drops when the reply comes, and an icon whose spend is still
 * open cannot send another.
 */
#include "MatchFixture.h"
#include "dravik/device/Screen.h"
#include "controls/PowerupIcon.h"
#include "dravik/tools/Quick.h"

using architecture::game::User;
using controls::PowerupIcon;
using controls::PowerupIconCount;
using controls::QuizAnswer;
using namespace widgettest;

namespace {

TEST(PowerupBadge, CountsAreCappedAndNeverBelowZero) {
    // The cases sit on both sides of each limit: 99 and 100 both show 99, and -1 shows 0.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "1"}, {99, "99"}, {100, "99"}, {150, "99"}, {-1, "0"}};
    for (auto [n, text] : cases) EXPECT_EQ(PowerupIconCount::shown(n), text) << n;
}

class PowerupsTest : public MatchFixture {
protected:
    void start(int fifty, int freeze, int stats) {
        signIn(fifty, freeze, stats);
        makeRoom("single", tenQuestions());
        openGame();
        // The clock starts 1.25 s after the question, so this leaves the test 0.05 s into a
        // running clock with the screen open to taps.
        advance(1.3);
    }
    // To the next question by a time-out, its clock started.
    void nextByTimeOut() { advance(20 + 1 + 1.25); }
    // Works on the class-wide round, so it counts the cells of whichever board was set up last;
    // each eliminated cell adds 1.
    static size_t dimmedCells() {
        size_t n = 0;
        for (auto& c : QuizAnswer::round().answers) n += c->eliminated();
        return n;
    }
};

TEST_F(PowerupsTest, TheRowAndTheStockOnTheGameScreen) {
    start(2, 0, 150);
    // Each icon starts 1.1 widths after the one before it, a gap of a tenth of an icon.
    EXPECT_NEAR(powerups->freeze->x(), 1.1 * powerups->_5050->width(), 1e-6);
    EXPECT_NEAR(powerups->showStats->x(), powerups->freeze->x() + 1.1 * powerups->freeze->width(), 1e-6);
    EXPECT_EQ(powerups->freeze->y(), powerups->_5050->y());
    EXPECT_EQ(powerups->_5050->scaleX(), 0.7);
    EXPECT_EQ(powerups->showStats->countField->field->text(), "99");
    EXPECT_TRUE(powerups->_5050->live());
    EXPECT_FALSE(powerups->freeze->live());
    EXPECT_NEAR(powerups->freeze->image->alpha(), PowerupIcon::FADED, 1e-6);
    // No freezes: tapping it does nothing.
    tap(powerups->freeze->image);
    EXPECT_EQ(scripted->count("ConsumeFreeze"), 0u);
}

TEST_F(PowerupsTest, ATapSpendsOncePerQuestion) {
    start(3, 0, 0);
    tap(powerups->_5050->image);
    // Two are still in stock and no reply has come, so it is the spend already made on this
    // question that stops the second tap.
    tap(powerups->_5050->image);
    EXPECT_EQ(scripted->count("ConsumeFiftyFifty"), 1u);
    EXPECT_EQ(dimmedCells(), 2u);
    advance(0.3);
    EXPECT_NEAR(powerups->_5050->image->alpha(), PowerupIcon::FADED, 1e-6);
}

TEST_F(PowerupsTest, AConsumeReplyHeldPastTheNextQuestionGrantsNothingTwice) {
    start(1, 0, 0);
    tap(powerups->_5050->image);
    ASSERT_EQ(scripted->count("ConsumeFiftyFifty"), 1u);
    // From 0.05 s into one clock, the 22.25 s cover the remaining 19.95 s, the 1 s pause, the 1.25
    // s lead-in and 0.05 s of the next clock, so the test lands at the same point of question 2.
    nextByTimeOut();
    EXPECT_EQ(quiz->questionNum, 2);
    // The stock still shows 1, but its spend has no reply yet: the icon stays dimmed.
    EXPECT_EQ(powerups->_5050->count(), 1);
    EXPECT_FALSE(powerups->_5050->live());
    tap(powerups->_5050->image);
    EXPECT_EQ(scripted->count("ConsumeFiftyFifty"), 1u);
    EXPECT_EQ(dimmedCells(), 0u);
    // The reply belongs to question 1 but arrives during question 2; it still takes the one from
    // the stock, on the user and on the icon.
    ASSERT_TRUE(service().answer("ConsumeFiftyFifty", "<root/>"));
    EXPECT_EQ(User::state().current->fiftyfifties, 0);
    EXPECT_EQ(powerups->_5050->count(), 0);
    // Gives the badge time to blink over to its new text.
    advance(0.6);
    EXPECT_EQ(powerups->_5050->countField->field->text(), "0");
    nextByTimeOut();
    EXPECT_FALSE(powerups->_5050->live());
    tap(powerups->_5050->image);
    EXPECT_EQ(scripted->count("ConsumeFiftyFifty"), 1u);
}

TEST_F(PowerupsTest, WithStockLeftTheReplyLetsTheNextQuestionSpendAgain) {
    start(2, 0, 0);
    tap(powerups->_5050->image);
    nextByTimeOut();
    EXPECT_FALSE(powerups->_5050->live());
    ASSERT_TRUE(service().answer("ConsumeFiftyFifty", "<root/>"));
    // The reply takes one of the two, and the icon is checked for being live again after the next
    // question has armed the bar.
    EXPECT_EQ(powerups->_5050->count(), 1);
    nextByTimeOut();
    EXPECT_TRUE(powerups->_5050->live());
    tap(powerups->_5050->image);
    EXPECT_EQ(scripted->count("ConsumeFiftyFifty"), 2u);
}

// A consume without a reply took nothing from the stock: the icon is armed again, at once for the
// answer statistics (which never came), from the next question for a 50/50 or a freeze (which
// already acted on this one); the stock is unchanged and the next spend goes out.
TEST_F(PowerupsTest, AConsumeWithoutAReplyArmsTheIconAgain) {
    struct Case {
        std::string op;
        // A pointer to the member, not to an icon, because each pass of the loop builds a new bar.
        controls::PowerupIconPtr components::Powerups::*icon;
        bool armedAtOnce;
    };
    const std::vector<Case> cases{{"ConsumeShowStats", &components::Powerups::showStats, true},
                                  {"ConsumeFiftyFifty", &components::Powerups::_5050, false},
                                  {"ConsumeFreeze", &components::Powerups::freeze, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // Each case gets a fresh screen and service. The framework's own SetUp came before the
        // loop and its TearDown follows it, so the calls stay paired.
        TearDown();
        SetUp();
        start(2, 2, 2);
        const auto& icon = (*powerups).*c.icon;
        tap(icon->image);
        ASSERT_EQ(scripted->count(c.op), 1u);
        EXPECT_FALSE(icon->live());
        ASSERT_TRUE(service().fail(c.op));
        advance(0.3);
        EXPECT_FALSE(icon->spending());
        EXPECT_EQ(icon->count(), 2) << "nothing was taken from the stock";
        EXPECT_EQ(icon->live(), c.armedAtOnce);
        if (!c.armedAtOnce) {
            // A 50/50 does not stop the clock, so for it these seconds just pass: the test is then
            // 3.35 s into question 1 and lands 3.35 s into question 2.
            advance(3);  // a freeze holds the clock that long
            nextByTimeOut();
            EXPECT_TRUE(icon->live());
        }
        tap(icon->image);
        // Two calls in all: the failed one and this one, whose reply brings the stock from 2 to 1.
        EXPECT_EQ(scripted->count(c.op), 2u);
        ASSERT_TRUE(service().answer(c.op, "<root/>"));
        EXPECT_EQ(icon->count(), 1);
    }
}

TEST_F(PowerupsTest, TheBarIsAnchoredAtItsCentreFifteenAboveThePanelsLine) {
    start(1, 1, 1);
    // The positions compared below mean the same thing only under a common parent.
    ASSERT_EQ(powerups->parent(), quiz->parent());
    EXPECT_NEAR(powerups->pivotY(), powerups->height() / 2, 1e-6);
    EXPECT_NEAR(powerups->y(), quiz->y() + components::Quiz::PANEL_HEIGHT - 15, 1e-6);
    // Its right end keeps 25 in from the right edge of the screen.
    const auto bounds = powerups->getBounds(powerups->parent());
    EXPECT_NEAR(bounds.x + bounds.width, dravik::device::Screen::right() - 25, 30);
}

TEST_F(PowerupsTest, AfterUsingOneOf150TheBadgeBlinksAndStillShows99) {
    start(0, 0, 150);
    tap(powerups->showStats->image);
    ASSERT_TRUE(service().answer("ConsumeShowStats", "<root/>"));
    EXPECT_EQ(powerups->showStats->count(), 149);
    // The badge reads 99 for both 150 and 149, so the dip in alpha is what shows that the change
    // was noticed.
    advance(0.1);
    EXPECT_LT(powerups->showStats->countField->field->alpha(), 1);
    advance(0.5);
    EXPECT_EQ(powerups->showStats->countField->field->text(), "99");
    EXPECT_NEAR(powerups->showStats->countField->field->alpha(), 1, 1e-6);
}

TEST_F(PowerupsTest, ALateReplyForABarThatIsGoneTouchesNothing) {
    start(2, 0, 0);
    tap(powerups->_5050->image);
    go<Menu>();
    // The fixture's own pointers would keep the components alive after the screen is left, so all
    // five are dropped before the reply comes.
    quiz.reset();
    timer.reset();
    categories.reset();
    powerups.reset();
    versus.reset();
    ASSERT_TRUE(service().answer("ConsumeFiftyFifty", "<root/>"));
    EXPECT_EQ(User::state().current->fiftyfifties, 1);
    // Runs whatever the reply may have queued, so that a step reaching for the old bar would show
    // up within the test.
    advance(1);
}

} // namespace
