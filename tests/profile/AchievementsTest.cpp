/*
 * Checks how an achievement and a player become the texts and the bar of one row, and which rows
 * the achievements screen lists. Achievements::rowFor can be tested without a screen; its progress
 * comes from the player's totals or from counters in the local store whose keys end in the
 * player's id, here 7. The screen tests set the counters and hand over a list with onData, or put
 * one on the signed-in player, before they open the screen.
 */
#include "ProfileFixture.h"
#include "architecture/game/Achievement.h"
#include "components/AchievementProgress.h"
#include "dravik/utilities/Save.h"
#include "platform/xml/XMLNode.h"
#include "scenes/profile/Achievements.h"

namespace profiletest {

using architecture::game::Achievement;
using architecture::game::User;
using dravik::utilities::Save;
using scenes::Achievements;

namespace {
// Builds the achievement from a service row. The arguments go into the XML unescaped, so they must
// not contain quotes, ampersands or angle brackets.
std::shared_ptr<Achievement> achievement(const std::string& name, int rank, const std::string& thresholds,
                                         const std::string& rewards = "50,150,500") {
    auto row = platform::xml::XMLNode::parse("<row ID=\"1\" Rank=\"" + std::to_string(rank) + "\" Name=\"" + name +
                                             "\" Instructions=\"Do it.\" RankThresholds=\"" + thresholds +
                                             "\" CoinRewards=\"" + rewards + "\"/>");
    return std::make_shared<Achievement>(row);
}

// Stores one count per category, numbered from 1. The key ends in the category and then the
// player's id: for id 7 the first count goes to "correctAnswersIn_17" and the sixth to
// "correctAnswersIn_67".
void storeCategories(std::initializer_list<int> counts, int id = 7) {
    int category = 1;
    for (int n : counts) Save::data("correctAnswersIn_" + std::to_string(category++) + std::to_string(id), n);
}
} // namespace

class AchievementsTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The level 4 and the 12 wins are the progress that later tests expect for "Knowledge is
        // Power" and "Gladiator".
        signIn("ID=\"7\" Username=\"zorpy\" DifficultyLevel=\"4\" LifetimeWins=\"12\"");
        // Gives the achievements screen something to go back to.
        go(Menu::staticClass());
    }
    // Yields null when another screen is current after the change, so callers assert the result
    // before using it.
    std::shared_ptr<Achievements> open() {
        go(Achievements::staticClass(), true);
        advance(0.5);
        return screen<Achievements>();
    }
};

TEST_F(AchievementsTest, ThresholdAndRewardFollowTheRank) {
    // The rank is the index of the next goal: rank 1 of "5,25,100" aims at 25 for 150 coins. At
    // rank 3 no goal is left, so the threshold reads "Complete!" and the last reward, 500, stays.
    const struct {
        int rank;
        const char* threshold;
        const char* reward;
    } cases[] = {
        {0, "5", "50"}, {1, "25", "150"}, {2, "100", "500"}, {3, "Complete!", "500"},
        // Ranks outside the lists from the service: none reached, or past the top.
        {-1, "5", "50"}, {7, "Complete!", "500"},
    };
    for (const auto& c : cases) {
        const auto row = Achievements::rowFor(*achievement("Gladiator", c.rank, "5,25,100"), *User::state().current);
        EXPECT_EQ(row.threshold, c.threshold) << c.rank;
        EXPECT_EQ(row.reward, c.reward) << c.rank;
    }
    // An empty reward list gives "0" instead of reading past its end.
    EXPECT_EQ(Achievements::rowFor(*achievement("Gladiator", 0, "5", ""), *User::state().current).reward, "0");
}

TEST_F(AchievementsTest, ProgressComesFromTheTotalsOrTheStoredCounters) {
    Save::data("Genius7", 3);
    Save::data("Outgoing7", 2);
    Save::data("Host7", 0);
    Save::data("Challenger7", 5);
    Save::data("Inquisitive7", 1);
    // Gladiator and "Knowledge is Power" use the totals of the signed-in player. The other five
    // use the counter stored under their name and the id, such as "Genius7".
    const struct {
        const char* name;
        const char* progress;
    } cases[] = {
        {"Gladiator", "12"}, {"Knowledge is Power", "4"}, {"Genius", "3"},      {"Outgoing", "2"},
        {"Host", "0"},       {"Challenger", "5"},         {"Inquisitive", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Achievements::rowFor(*achievement(c.name, 0, "10,20"), *User::state().current).progress, c.progress) << c.name;
}

TEST_F(AchievementsTest, WellRoundedCountsEachCategoryUpToTheThreshold) {
    // The progress is the average over six categories, each held between 0 and the threshold, cut
    // to a whole number. In the first case 10+10+10+5 is 35, and 35/6 gives 5; the 99s of the
    // second are capped to the same sum. In the last case -5 counts as 0, so 50/6 gives 8, where
    // counting it in full would give 7.
    const struct {
        std::initializer_list<int> counts;
        const char* thresholds;
        int rank;
        const char* progress;
    } cases[] = {
        {{10, 10, 10, 5, 0, 0}, "10", 0, "5"},
        {{99, 99, 99, 5, 0, 0}, "10", 0, "5"},
        {{10, 10, 10, 10, 10, 10}, "10", 0, "10"},
        // At the top rank the threshold of the rank reached counts.
        {{10, 10, 10, 10, 10, 0}, "5,10", 2, "8"},
        {{3, 3, 3, 3, 3, 3}, "0", 0, "0"},
        {{-5, 10, 10, 10, 10, 10}, "10", 0, "8"},
    };
    for (const auto& c : cases) {
        // Every case lists six counts, so each round overwrites all the counters of the round
        // before. A shorter list would leave old ones standing.
        storeCategories(c.counts);
        const auto row = Achievements::rowFor(*achievement("Well-rounded", c.rank, c.thresholds), *User::state().current);
        EXPECT_EQ(row.progress, c.progress) << c.thresholds;
    }
}

TEST_F(AchievementsTest, BarsOfThresholdsOfAThousandAndMoreFillByTheirValue) {
    Save::data("Genius7", 500);
    // Rank 1 aims at 1000, so 500 fills half the bar. The share has to come from the number,
    // because the shown text "1,000" has a separator in it.
    const auto row = Achievements::rowFor(*achievement("Genius", 1, "10,1000,25000"), *User::state().current);
    EXPECT_EQ(row.threshold, "1,000");
    EXPECT_DOUBLE_EQ(row.share, 0.5);
    Save::data("Genius7", 12);
    // 12 of 10 would be 1.2, but a bar is never more than full.
    EXPECT_DOUBLE_EQ(Achievements::rowFor(*achievement("Genius", 0, "10"), *User::state().current).share, 1.0);
    // Rank 1 with a single threshold is complete, which also fills the bar.
    EXPECT_DOUBLE_EQ(Achievements::rowFor(*achievement("Genius", 1, "10"), *User::state().current).share, 1.0);

    // Puts back the 500 that the check with 12 replaced.
    Save::data("Genius7", 500);
    Achievements::onData({achievement("Genius", 1, "10,1000,25000")});
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows.size(), 1u);
    // The bar and the texts read below belong to a built row, so this is checked first.
    ASSERT_TRUE(screen->rows[0]->built());
    EXPECT_DOUBLE_EQ(screen->rows[0]->barFill->scaleX(), 0.5);
    EXPECT_EQ(screen->rows[0]->progressText->text(), "500 / 1,000");
}

TEST_F(AchievementsTest, ListsOnlyTheAchievementsWithPicturesTheLastOneWithoutADivider) {
    // "Mystery" has no picture and is left out, which makes Host the second row.
    Achievements::onData({achievement("Gladiator", 0, "5,25,100"), achievement("Mystery", 1, "1"),
                          achievement("Host", 3, "1,5,20")});
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows.size(), 2u);
    EXPECT_EQ(screen->rows[0]->titleText->text(), "Gladiator");
    // The text shows the real count even when it is beyond the threshold; only the bar is capped.
    EXPECT_EQ(screen->rows[0]->progressText->text(), "12 / 5");
    EXPECT_TRUE(screen->rows[0]->divider);
    EXPECT_EQ(screen->rows[1]->progressText->text(), "Complete!");
    EXPECT_EQ(screen->rows[1]->rewardText->text(), "500");
    EXPECT_FALSE(screen->rows[1]->divider);
}

TEST_F(AchievementsTest, WithoutAListHandedOnItShowsThePlayersOwn) {
    // Confirms the starting point: a list left in the shared state would be shown instead of the
    // player's own.
    EXPECT_FALSE(Achievements::state().achievementList);
    User::state().current->achievements = {achievement("Outgoing", 1, "1,5,20")};
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows.size(), 1u);
    EXPECT_EQ(screen->rows[0]->titleText->text(), "Outgoing");
}

TEST_F(AchievementsTest, OnDataKeepsTheListThenRunsTheCallback) {
    bool ran = false;
    // The callback runs before onData returns, which the check of ran depends on. By then the list
    // is already in the state.
    Achievements::onData({achievement("Host", 0, "1")}, [&] {
        ran = true;
        ASSERT_TRUE(Achievements::state().achievementList);
        EXPECT_EQ(Achievements::state().achievementList->size(), 1u);
    });
    EXPECT_TRUE(ran);
    // An empty list is still a list: it is kept as such and differs from having none. The call
    // also shows that the callback may be left out.
    Achievements::onData({});
    EXPECT_TRUE(Achievements::state().achievementList->empty());
}

TEST_F(AchievementsTest, BackLeadsToTheMenu) {
    ASSERT_TRUE(open());
    backTap();
    advance(0.5);
    EXPECT_EQ(current(), "Menu");
}

} // namespace profiletest
