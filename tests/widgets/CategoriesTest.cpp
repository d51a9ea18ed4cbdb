#include "MatchFixture.h"
#include "controls/CategoryIcon.h"
#include "controls/CategoryPerformanceBar.h"
#include "dravik/base/Assets.h"

using architecture::game::Room;
using controls::CategoryIcon;
using controls::CategoryPerformanceBar;
using namespace widgettest;

namespace {

class CategoriesTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        signIn();
    }
    static double centreX(const controls::CategoryIconPtr& c) {
        auto b = c->bg->getBounds(c->parent());
        return b.x + b.width / 2;
    }
};

TEST_F(CategoriesTest, TenCirclesAtEleventhsOfTheWidthWithTheirBadges) {
    makeRoom("single", tenQuestions());
    openGame();
    ASSERT_EQ(categories->icons.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(centreX(categories->icons[i]), 1080.0 * double(i + 1) / 11, 1e-6) << i;
    EXPECT_NEAR(categories->icons[0]->bg->width(), 90, 1e-6);
    // Question 3 has the multiplier 2.
    EXPECT_TRUE(categories->icons[2]->multiplierBG->visible());
    EXPECT_EQ(categories->icons[2]->multiplierText->text(), "x2");
    EXPECT_FALSE(categories->icons[0]->multiplierBG->visible());
    // The badge's diameter is half the disc; it stands at the disc's top right.
    const auto& c = categories->icons[2];
    EXPECT_NEAR(c->multiplierBG->width(), 45, 1e-6);
    EXPECT_NEAR(c->multiplierBG->x(), c->bg->x() + 90 - 0.75 * 45, 1e-6);
    EXPECT_NEAR(c->multiplierBG->y(), c->bg->y() - 0.25 * 45, 1e-6);
    // The icon's larger side is the disc's width / 1.75.
    EXPECT_NEAR(std::max(c->icon->width(), c->icon->height()), 90 / 1.75, 1e-6);
    // The row stands 25 above the board, whose clock sits on its top edge, and takes no touches.
    EXPECT_NEAR(timer->y(), quiz->y(), 1e-6);
    EXPECT_NEAR(categories->y() + 90, quiz->y() - 45 - 25, 1e-6);
    EXPECT_FALSE(categories->touchable());
}

TEST_F(CategoriesTest, AWrongAnswerToAMultiplierTwoQuestionHidesItsBadge) {
    makeRoom("single", tenQuestions());
    openGame();
    categories->setStatus(3, false);
    const auto& c = categories->icons[2];
    ASSERT_TRUE(c->outline);
    EXPECT_EQ(c->outline->texture(), dravik::base::Assets::getTexture("categoryOutlineIncorrect"));
    EXPECT_FALSE(c->multiplierBG->visible());
    advance(0.4);
    EXPECT_NEAR(c->scaleX(), 1.1, 1e-6);
    EXPECT_NEAR(c->bg->alpha(), 0.5, 1e-6);
    advance(0.45);
    EXPECT_NEAR(c->scaleX(), 1, 1e-6);
    // The pulse is about the centre: the disc did not move.
    EXPECT_NEAR(centreX(c), 1080.0 * 3 / 11, 1e-6);
    categories->setStatus(1, true);
    EXPECT_EQ(categories->icons[0]->outline->texture(), dravik::base::Assets::getTexture("categoryOutlineCorrect"));
    categories->setStatus(0, true);
    categories->setStatus(11, true);
}

TEST_F(CategoriesTest, KindsOfIcon) {
    go<Results>();
    auto group = CategoryIcon::create(layer(), 0, 0, 2, 3, CategoryIcon::GROUP_CREATION);
    EXPECT_NEAR(group->bg->width(), 180, 1e-6);
    EXPECT_EQ(group->bg->texture(), dravik::base::Assets::getTexture("orangeCircle"));
    EXPECT_TRUE(group->multiplierBG->visible());
    auto wheel = CategoryIcon::create(layer(), 0, 0, 2, 3, CategoryIcon::WHEEL);
    EXPECT_EQ(wheel->bg->alpha(), 0);
    EXPECT_FALSE(wheel->multiplierBG->visible());
    auto grey = CategoryIcon::create(layer(), 0, 0, 4, 1, CategoryIcon::CATEGORY_CIRCLE, false, true);
    EXPECT_EQ(grey->bg->texture(), dravik::base::Assets::getTexture("lightGrayCircle"));
    auto hidden = CategoryIcon::create(layer(), 0, 0, 4, 2, CategoryIcon::CATEGORY_CIRCLE, true);
    EXPECT_FALSE(hidden->visible());
    EXPECT_EQ(hidden->alpha(), 0);
}

TEST_F(CategoriesTest, ResultBarsShowThePlayersShareAndTheOpponents) {
    // The opponent (id 9) took 3,000 of the 8,000 points of category 1 (questions 1 and 7 at
    // multiplier 1, question 3 is category 3, and a fourth category-1 question at multiplier 2).
    auto questions = tenQuestions();
    questions[4].category = 1;
    questions[4].multiplier = 2;
    makeRoom("versus", questions, {{7, ""}, {9, "1000,0,0,0,2000,0,0,0,0,0,"}});
    Room::state().current->topOpponent = Room::state().current->getUserByID(9);
    ASSERT_TRUE(Room::state().current->topOpponent);
    go<Results>();
    auto bar = CategoryPerformanceBar::create(layer(), 1, 40, 1, true);
    const auto [opponent, possible] = CategoryPerformanceBar::opponentShare(1);
    EXPECT_EQ(opponent, 3000);
    EXPECT_EQ(possible, 8000);
    bar->animate();
    bar->animateEnemy();
    advance(1.05);
    ASSERT_TRUE(bar->opponentBar);
    EXPECT_NEAR(bar->opponentBar->height() / 300, 0.375, 1e-6);
    EXPECT_NEAR(bar->playerBar->height() / 300, 0.4, 1e-6);
    EXPECT_NEAR(bar->background->quadWidth(), 12.5, 1e-9);

    // No points taken: only the faint column and the icon; animate does nothing.
    auto empty = CategoryPerformanceBar::create(layer(), 2, 0, 1, true);
    empty->animate();
    empty->animateEnemy();
    EXPECT_FALSE(empty->playerBar);
    EXPECT_FALSE(empty->opponentBar);
    // Through the room's hook: one bar per category.
    auto bars = Room::state().current->generatePerformanceBars(layer(), 1, 0, 0, 120, false);
    EXPECT_EQ(bars.size(), 5u); // categories 1 to 4 and 6
    for (auto& b : bars) EXPECT_TRUE(std::dynamic_pointer_cast<CategoryPerformanceBar>(b));
    // A category of no question: a zero sum draws nothing.
    auto none = CategoryPerformanceBar::create(layer(), 6, 10, 1, true);
    Room::state().current->questions.clear();
    none->animateEnemy();
    EXPECT_FALSE(none->opponentBar);
}

} // namespace
