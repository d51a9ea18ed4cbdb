/*
 * Draws a column with the category icon beneath it and fills it from the bottom. The create method
 * fixes the sizes and leaves the player's bar collapsed, so a caller sees no fill until animate
 * runs. The opponent's bar is not made until animateEnemy, which reads the scores from the current
 * room at that moment; that room must therefore still be current when it is called.
 */
#include "controls/CategoryPerformanceBar.h"
#include "architecture/ImageMap.h"
#include "architecture/game/Room.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include <algorithm>

namespace controls {

using architecture::game::Room;
using dravik::tools::Make;
using platform::animation::Easing;
using platform::animation::Juggler;

std::shared_ptr<CategoryPerformanceBar> CategoryPerformanceBar::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, int32_t categoryID, int32_t percent,
    double scaleY, bool versus) {
    auto bar = std::make_shared<CategoryPerformanceBar>();
    bar->categoryID = categoryID;
    bar->versus_ = versus;
    bar->icon = Make::image(nullptr, architecture::ImageMap::getCategoryIcon(categoryID, true, false));
    double iconW = 100;
    // The longer side is held to 100 and smaller icons keep their size: a 200 x 100 texture gets
    // scale 0.5 and iconW 50. Without a texture, 100 serves as the width.
    if (bar->icon->texture()) {
        const double tw = bar->icon->texture()->width(), th = bar->icon->texture()->height();
        const double s = std::max(tw, th) > 100 ? 100 / std::max(tw, th) : 1;
        bar->icon->setScale(s);
        iconW = tw * s;
    }
    bar->columnHeight_ = 300 * scaleY;
    bar->columnWidth_ = versus ? 12.5 : 25;
    const double centre = iconW / 2;
    // With iconW 100 a single column spans 37.5 to 62.5; in versus the player has 37.5 to 50 and
    // the opponent 50 to 62.5.
    bar->columnX_ = versus ? centre - bar->columnWidth_ : centre - bar->columnWidth_ / 2;
    bar->background = Make::quad(bar, 0, 0, 1, 1, FILL_COLOR, 0.3);
    bar->background->setQuadSize(bar->columnWidth_, bar->columnHeight_);
    bar->background->setX(bar->columnX_);
    if (versus) {
        bar->opponentColumn = Make::quad(bar, 0, 0, 1, 1, ENEMY_FILL_COLOR, 0.3);
        bar->opponentColumn->setQuadSize(bar->columnWidth_, bar->columnHeight_);
        bar->opponentColumn->setX(centre);
    }
    const int32_t p = std::clamp(percent, 0, 100);
    if (p > 0) {
        const double h = bar->columnHeight_ * p / 100.0;
        bar->playerBar = Make::quad(bar, 0, 0, 1, 1, FILL_COLOR);
        bar->playerBar->setQuadSize(bar->columnWidth_, h);
        // The pivot at the bottom middle makes the bar grow upwards from the column's foot. The
        // quad already has its final height, 180 for 60 percent of 300, so animate needs only
        // scaleY 1.
        bar->playerBar->setPivotX(bar->columnWidth_ / 2);
        bar->playerBar->setPivotY(h);
        bar->playerBar->setPosition(bar->columnX_ + bar->columnWidth_ / 2, bar->columnHeight_);
        bar->playerBar->setScaleY(0);
    }
    bar->icon->setPosition(0, bar->columnHeight_ + 20);
    bar->addChild(bar->icon);
    if (parent) parent->addChild(bar);
    return bar;
}

void CategoryPerformanceBar::animate() {
    if (playerBar) Juggler::main().tween(playerBar, 1, Easing::linear)->animate("scaleY", 1);
}

std::pair<int64_t, int64_t> CategoryPerformanceBar::opponentShare(int32_t category) {
    int64_t opponent = 0, possible = 0;
    auto room = Room::state().current;
    // Any missing link gives {0, 0}, which animateEnemy takes as nothing to draw.
    if (!room || !room->topOpponent) return {0, 0};
    auto seat = room->getPlayerByID(room->topOpponent->id);
    if (!seat) return {0, 0};
    for (const auto& q : room->questions) {
        if (q->categoryID != category) continue;
        opponent += seat->getScoreForQuestion(q->numberInSet);
        possible += q->maxScore();
    }
    return {opponent, possible};
}

void CategoryPerformanceBar::animateEnemy() {
    if (!versus_) return;
    const auto [opponent, possible] = opponentShare(categoryID);
    // Nothing to draw without an opponent's points, or without a possible sum to share them in.
    if (opponent <= 0 || possible <= 0) return;
    // The casts avoid integer division: 150 of 600 points gives 0.25, a quarter of the column.
    const double fraction = std::clamp(double(opponent) / double(possible), 0.0, 1.0);
    const double h = columnHeight_ * fraction;
    if (opponentBar) opponentBar->removeFromParent(true);
    opponentBar = Make::quad(nullptr, 0, 0, 1, 1, ENEMY_FILL_COLOR);
    opponentBar->setQuadSize(columnWidth_, h);
    opponentBar->setPivotX(columnWidth_ / 2);
    opponentBar->setPivotY(h);
    opponentBar->setPosition(opponentColumn->x() + columnWidth_ / 2, columnHeight_);
    opponentBar->setScaleY(0);
    // Placed just beneath the icon in drawing order, above the pale columns.
    addChildAt(opponentBar, getChildIndex(icon.get()));
    Juggler::main().tween(opponentBar, 1, Easing::linear)->animate("scaleY", 1);
}

} // namespace controls
