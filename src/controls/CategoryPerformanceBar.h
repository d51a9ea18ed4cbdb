#pragma once
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include <cstdint>
#include <memory>

namespace controls {

// A vertical result bar for one category: how much of the category's points the player took and,
// in a versus match, the top opponent's share beside it.
class CategoryPerformanceBar : public platform::display::Sprite {
public:
    static constexpr uint32_t FILL_COLOR = 0xF8E71C;
    static constexpr uint32_t ENEMY_FILL_COLOR = 0xFFA000;

    static std::shared_ptr<CategoryPerformanceBar> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, int32_t categoryID, int32_t percent,
        double scaleY, bool versus = false);

    // Grows the player bar to its height over 1 s; nothing without one.
    void animate();
    // Versus only: the top opponent's share of the category's points, grown over 1 s.
    void animateEnemy();
    // The opponent's points and the possible points over the room's questions of this category;
    // questions whose opponent seat is unknown count in neither.
    static std::pair<int64_t, int64_t> opponentShare(int32_t categoryID);

    int32_t categoryID = 0;
    platform::display::ImagePtr icon;
    std::shared_ptr<platform::display::Quad> background, opponentColumn, playerBar, opponentBar;

private:
    double columnWidth_ = 25, columnHeight_ = 300, columnX_ = 0;
    bool versus_ = false;
};

} // namespace controls
