/*
 * Checks the rank dialog's bar, texts, medal, modal slide and clean-up by moving time on in
 * measured steps. Each test puts the level thresholds in shared state and the old score in the
 * save, opens the dialog on a results screen, then answers its GetUserData request with the new
 * score. That answer is what starts the animation, so a test can look at the dialog before it or
 * leave the screen first. Afterwards the bar's scale is compared with the share of the level that
 * the points have earned.
 */
#include "WidgetFixture.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "components/RankDialog.h"
#include "architecture/AudioMap.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/display/Quad.h"

using architecture::game::PlayerLevelThreshold;
using architecture::game::User;
using components::RankDialog;
using namespace widgettest;

namespace {

class RankDialogTest : public WidgetFixture {
protected:
    // A signed-in player of level 2 (1,000 to 2,000 points) who had `before` points before the
    // match; the refresh reports `now` (as versus score) at `level`.
    std::shared_ptr<RankDialog> open(int before, int now, std::vector<int> thresholds = {0, 1000, 2000, 3000},
                                     int level = 2) {
        // The list is shared state, so a second call within one test, as in the table of
        // degenerate levels, would otherwise add its thresholds to those of the first.
        PlayerLevelThreshold::state().list.clear();
        // Levels count from 1 and the vector from 0: in the default list, index 1 starts level 2
        // at 1,000 and index 2 starts level 3 at 2,000.
        for (size_t i = 0; i < thresholds.size(); ++i)
            PlayerLevelThreshold::state().list.push_back(std::make_shared<PlayerLevelThreshold>(
                xml(row({{"Level", std::to_string(i + 1)}, {"ScoreRequired", std::to_string(thresholds[i])}}))));
        User::create(xml("<root>" + row({{"ID", "7"}, {"DifficultyLevel", std::to_string(level)}}) + "</root>"),
                     nullptr, true);
        // The old score is saved under a key that holds the user's ID, before the dialog is made;
        // the user record above carries no score.
        dravik::utilities::Save::data("User7XP", platform::core::Value(before));
        go<Results>();
        auto dialog = std::make_shared<RankDialog>();
        layer()->addChild(dialog);
        dialog->ready();
        dialog->show();
        // Kept for answerRefresh() instead of being sent here, so that the test chooses when the
        // reply arrives.
        refreshed = row({{"ID", "7"}, {"DifficultyLevel", std::to_string(level)},
                         {"LifetimeVersusScore", std::to_string(now)}});
        return dialog;
    }
    // Needs a GetUserData request to be waiting, as show() leaves one. A failed assertion here
    // returns only from this helper, and the test that called it goes on.
    void answerRefresh() { ASSERT_TRUE(service().answer("GetUserData", "<root>" + refreshed + "</root>")); }
    // The bar's share of the level, from 0 at its start to 1 at its end.
    static double fill(const RankDialog& d) { return d.rankBarFG->scaleX(); }
    std::string refreshed;
};

TEST_F(RankDialogTest, NothingShowsUntilThePlayerIsRefreshed) {
    auto dialog = open(1200, 1450);
    EXPECT_EQ(RankDialog::state().current, dialog);
    EXPECT_FALSE(dialog->visible());
    // Passing time must not bring the dialog up; it waits for the reply.
    advance(1);
    EXPECT_FALSE(dialog->visible());
    answerRefresh();
    EXPECT_TRUE(dialog->visible());
}

TEST_F(RankDialogTest, AGainFillsFromWhereThePlayerStood) {
    auto dialog = open(1200, 1450);
    answerRefresh();
    EXPECT_EQ(dialog->youHaveGained->text(), "You have gained");
    EXPECT_EQ(dialog->rankScoreChange->text(), "+250");
    EXPECT_EQ(dialog->rankPoints->text(), "rank points");
    // Level 3 starts at 2,000, so 2,000 - 1,450 leaves 550.
    EXPECT_EQ(dialog->pointsNeeded->text(), "Only 550 points\nuntil you level up!");
    // At 1,200 the player has 200 of level 2's 1,000 points, or 0.2, and at 1,450 has 0.45. The
    // bar holds still for about half a second and then moves for about one, so 1 s after the reply
    // it is halfway: 0.2 + 0.25 / 2 = 0.325.
    EXPECT_NEAR(fill(*dialog), 0.2, 1e-9);
    advance(0.5);
    EXPECT_NEAR(fill(*dialog), 0.2, 0.01);
    advance(0.5);
    EXPECT_NEAR(fill(*dialog), 0.325, 0.01);
    advance(0.55);
    EXPECT_NEAR(fill(*dialog), 0.45, 1e-9);
    EXPECT_EQ(dialog->rankIcon->level(), 2);
}

TEST_F(RankDialogTest, ALossShrinksTheFill) {
    auto dialog = open(1200, 1170);
    answerRefresh();
    EXPECT_EQ(dialog->youHaveGained->text(), "You have lost");
    EXPECT_EQ(dialog->rankScoreChange->text(), "-30");
    advance(2);
    EXPECT_NEAR(fill(*dialog), 0.17, 1e-9);
}

TEST_F(RankDialogTest, PassingTheEndOfTheLevelLevelsTheMedalUpAndFillsAnew) {
    auto dialog = open(1900, 2100);
    answerRefresh();
    EXPECT_NEAR(fill(*dialog), 0.9, 1e-9);
    // The first fill stops at the end of level 2, and the medal changes only once it is there: at
    // 1.45 s it still reads 2, at 1.55 s it reads 3.
    advance(1.45);
    EXPECT_NEAR(fill(*dialog), 1, 0.01);
    EXPECT_EQ(dialog->rankIcon->level(), 2);
    advance(0.1);
    EXPECT_EQ(dialog->rankIcon->level(), 3);
    // 2,100 is 100 points past the start of level 3, a tenth of that level's 1,000, and the second
    // fill ends there.
    EXPECT_NEAR(dialog->leftOverScale, 0.1, 1e-9);
    advance(1.05);
    EXPECT_NEAR(fill(*dialog), 0.1, 1e-9);
    // Level 3 to 4 changes the medal from bronze to silver, the number in front.
    dialog->rankIcon->levelUp();
    EXPECT_EQ(dialog->rankIcon->bg()->texture(), dravik::base::Assets::getTexture("silverMedalSmall"));
}

// `fill` is the scale expected once all movement has ended.
struct DegenerateCase {
    const char* name;
    std::vector<int> thresholds;
    int before, now;
    double fill;
};

TEST_F(RankDialogTest, NoUsableLevelDrawsAFullOrEmptyBar) {
    // With no thresholds, or a next threshold equal to the level's own, there is no span to divide
    // by: the bar is full if there are points and empty if there are none. A jump from 1,500 to
    // 3,500 would give (3,500 - 1,000) / 1,000 = 2.5 and is held within 1; 900 points at level 2
    // would give -0.1 and is held at 0.
    const DegenerateCase cases[] = {
        {"noThresholds", {}, 100, 300, 1},
        {"noThresholdsNoPoints", {}, 0, 0, 0},
        {"nextEqualsOwn", {0, 1000, 1000}, 900, 1200, 1},
        {"twoLevelsAtOnceIsClamped", {0, 1000, 2000, 3000}, 1500, 3500, 1},
        {"belowTheLevel", {0, 1000, 2000, 3000}, 800, 900, 0},
    };
    for (const auto& c : cases) {
        auto dialog = open(c.before, c.now, c.thresholds);
        answerRefresh();
        // Long enough for two fills in a row, as a level-up needs.
        advance(3);
        EXPECT_GE(fill(*dialog), 0) << c.name;
        EXPECT_LE(fill(*dialog), 1) << c.name;
        EXPECT_NEAR(fill(*dialog), c.fill, 1e-9) << c.name;
        EXPECT_TRUE(std::isfinite(dialog->rankBarFG->scaleX())) << c.name;
    }
}

TEST_F(RankDialogTest, TheModalFormDimsSlidesAndClosesOnATap) {
    auto dialog = open(1200, 1450);
    answerRefresh();
    const auto& form = *dialog->modal();
    ASSERT_EQ(form.backdrops().size(), 1u);
    auto backdrop = form.backdrops()[0];
    auto dim = std::dynamic_pointer_cast<platform::display::Quad>(backdrop->getChildAt(0));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->color(), 0x000000u);
    EXPECT_NEAR(dim->alpha(), 0.75, 1e-9);
    // The panel starts below its resting place and slides up, since y grows downwards.
    EXPECT_NEAR(dialog->dialogContainer->y(), form.bottomY(), 1e-6);
    advance(0.4);
    // Back ease-out: past the middle before it settles.
    EXPECT_LT(dialog->dialogContainer->y(), form.centerY() + 200);
    advance(0.35);
    EXPECT_NEAR(dialog->dialogContainer->y(), form.centerY(), 1e-6);
    EXPECT_NEAR(backdrop->alpha(), 1, 1e-9);
    EXPECT_NEAR(form.centerY(), (1920 - 800) / 2.0, 5); // the border adds to the panel

    int closed = 0;
    // The handler is emptied before it is called, so a second close cannot run it again; the
    // counter checks this once more at the end.
    dialog->onDestroy = [&] {
        ++closed;
        EXPECT_FALSE(dialog->onDestroy); // cleared before it runs
    };
    // No tap is taken before the fill has ended.
    EXPECT_FALSE(dravik::tools::Quick::hasClick(dialog.get()));
    // With the 0.75 s above this makes 1.75 s after the reply, past the end of the fill at about
    // 1.5 s.
    advance(1);
    ASSERT_TRUE(dravik::tools::Quick::hasClick(dialog.get()));
    tapAt(100, 100); // on the backdrop, away from the panel
    // The click is taken away as soon as the tap lands, so more taps during the slide out do
    // nothing.
    EXPECT_FALSE(dravik::tools::Quick::hasClick(dialog.get()));
    // The dialog stays visible and onDestroy waits until the slide out is over, between 0.6 and
    // 0.7 s after the tap.
    advance(0.6);
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(closed, 0);
    advance(0.1);
    EXPECT_NEAR(dialog->dialogContainer->y(), form.bottomY(), 1e-6);
    EXPECT_FALSE(dialog->visible());
    EXPECT_TRUE(form.backdrops().empty());
    EXPECT_EQ(backdrop->parent(), nullptr);
    EXPECT_EQ(closed, 1);
    tapAt(100, 100);
    advance(1);
    EXPECT_EQ(closed, 1);
}

struct PromotionCase {
    const char* name;
    int before, now;
    // The level when the waiting room stored the experience (0: it never did), the level when
    // the dialog opens (the match's upload may have raised it already) and the refresh's level.
    int levelAtMatchStart, levelAtShow, refreshedLevel;
    double startFill, endFill;
    int medalAtStart, medalAtEnd;
};

TEST_F(RankDialogTest, APromotionFillsTheOldLevelAndLevelsUp) {
    // The old level's fill must be drawn even when the level has already risen: 1,900 starts at
    // 0.9 of level 2, not below the start of level 3. In the last case 1,950 is short of 2,000 but
    // the refresh says level 3, so the medal still goes up and the bar ends at 0 with no points
    // left over.
    const PromotionCase cases[] = {
        {"sameLevel", 1200, 1450, 0, 2, 2, 0.2, 0.45, 2, 2},
        {"crossesTheEndAtTheSameLevel", 1900, 2100, 0, 2, 2, 0.9, 0.1, 2, 3},
        {"theRefreshPromotes", 1900, 2100, 0, 2, 3, 0.9, 0.1, 2, 3},
        {"theUploadPromotedBeforeTheDialog", 1900, 2100, 2, 3, 3, 0.9, 0.1, 2, 3},
        {"promotedShortOfTheEnd", 1900, 1950, 0, 2, 3, 0.9, 0, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerLevelThreshold::state().list.clear();
        for (int i = 0; i < 4; ++i)
            PlayerLevelThreshold::state().list.push_back(std::make_shared<PlayerLevelThreshold>(
                xml(row({{"Level", std::to_string(i + 1)}, {"ScoreRequired", std::to_string(1000 * i)}}))));
        auto player = User::create(xml("<root>" +
                                       row({{"ID", "7"}, {"DifficultyLevel", std::to_string(c.levelAtMatchStart)},
                                            {"LifetimeVersusScore", std::to_string(c.before)}}) +
                                       "</root>"),
                                   nullptr, true);
        // Must come before the level is changed below, so that it runs while the player still has
        // the level of the match's start.
        if (c.levelAtMatchStart) player->storeXP();
        dravik::utilities::Save::data("User7XP", platform::core::Value(c.before));
        player->level = c.levelAtShow;
        go<Results>();
        auto dialog = std::make_shared<RankDialog>();
        layer()->addChild(dialog);
        dialog->ready();
        dialog->show();
        refreshed = row({{"ID", "7"}, {"DifficultyLevel", std::to_string(c.refreshedLevel)},
                         {"LifetimeVersusScore", std::to_string(c.now)}});
        answerRefresh();
        EXPECT_NEAR(fill(*dialog), c.startFill, 1e-9);
        EXPECT_EQ(dialog->rankIcon->level(), c.medalAtStart);
        advance(3);
        EXPECT_NEAR(fill(*dialog), c.endFill, 1e-9);
        EXPECT_EQ(dialog->rankIcon->level(), c.medalAtEnd);
    }
}

TEST_F(RankDialogTest, ARefreshAnsweredAfterItsScreenHasGoneDoesNothing) {
    auto dialog = open(1200, 1450);
    go<Menu>();
    // The shared state still points at the dialog, so the reply does find it; the screen having
    // gone is what must stop it.
    ASSERT_EQ(RankDialog::state().current, dialog);
    answerRefresh();
    advance(3);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(dravik::media::Audio::getDetails(architecture::AudioMap::NOTIFY_UP), nullptr);
}

TEST_F(RankDialogTest, AScreenLeftMidwayLeavesNothingDangling) {
    auto dialog = open(1900, 2100);
    std::weak_ptr<RankDialog> weak = dialog;
    // With the test's own reference, the screen and the shared state all let go, anything still
    // owning the dialog after the reply and 3 s would keep the weak pointer alive.
    dialog.reset();
    go<Menu>();
    RankDialog::state().current.reset();
    answerRefresh();
    advance(3);
    EXPECT_TRUE(weak.expired());
}

} // namespace
