#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <memory>
#include <string>

namespace controls {

// The small rank medal with the level number that profile photos and the rank dialog show.
class RankingIcon : public platform::display::Sprite {
public:
    // `level` is 0-based; the medal shows level + 1. With category 0 the medal is invisible and
    // is not added to `parent`. On the leaderboards and friends screens it is drawn at scale 1.5.
    static std::shared_ptr<RankingIcon> create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                               int32_t categoryID = 0, int32_t level = 0);

    // The medal texture of a 0-based level: bronze to 2, silver 3 to 6, gold 7 to 9, and bronze
    // again for any other level.
    static const std::string& medalFor(int32_t level);

    // Raises the shown level by one and swaps in the medal of the new level, behind the number.
    void levelUp();
    // Shows another 0-based level: its number and its medal.
    void setLevel(int32_t zeroBasedLevel);

    // The 1-based level shown.
    int32_t level() const { return level_; }
    const platform::display::ImagePtr& bg() const { return bg_; }
    const platform::display::TextFieldPtr& rank() const { return rank_; }

private:
    void build(int32_t zeroBasedLevel);
    void showMedal();
    int32_t level_ = 1;
    platform::display::ImagePtr bg_;
    platform::display::TextFieldPtr rank_;
};

using RankingIconPtr = std::shared_ptr<RankingIcon>;

} // namespace controls
