/*
 * Builds a medal picture with a number on top and keeps the two in step. Callers pass 0-based
 * levels but the stored one is 1-based, so a change writes the stored value first and then redraws
 * medal and text from it. A new medal takes the old one's place in the child list, which keeps it
 * beneath the number.
 */
#include "controls/RankingIcon.h"
#include "architecture/Skins.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "tools/QuiboText.h"

namespace controls {

using architecture::Skins;
using dravik::tools::Make;

const std::string& RankingIcon::medalFor(int32_t level) {
    if (level >= 3 && level <= 6) return Skins::LEVEL_2_MEDAL_SMALL;
    if (level >= 7 && level <= 9) return Skins::LEVEL_3_MEDAL_SMALL;
    return Skins::LEVEL_1_MEDAL_SMALL;
}

std::shared_ptr<RankingIcon> RankingIcon::create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                 int32_t categoryID, int32_t level) {
    auto icon = std::make_shared<RankingIcon>();
    icon->build(level);
    if (categoryID == 0) {
        icon->setVisible(false);
        return icon;
    }
    const auto& screen = dravik::scene::SceneController::state().currentScene;
    if (screen && (screen->className() == "Leaderboards" || screen->className() == "Friends")) icon->setScale(1.5);
    if (parent) parent->addChild(icon);
    return icon;
}

void RankingIcon::build(int32_t zeroBasedLevel) {
    level_ = zeroBasedLevel + 1;
    showMedal();
    // The number's box takes the medal texture's size, so the medal must be made first; 120 stands
    // in when there is no texture.
    const double w = bg_ && bg_->texture() ? bg_->texture()->width() : 120;
    const double h = bg_ && bg_->texture() ? bg_->texture()->height() : 120;
    rank_ = tools::QuiboText::create(nullptr, {{"style", tools::QuiboText::WHITE_MEDIUM}, {"size", 72}, {"bold", true},
                                               {"w", w}, {"h", h}, {"text", std::to_string(level_)}});
    addChild(rank_);
}

void RankingIcon::showMedal() {
    auto medal = Make::image(nullptr, medalFor(level_ - 1));
    if (bg_) {
        // The index is read before the removal, while the old medal is still a child; a negative
        // one falls back to the bottom.
        const int at = getChildIndex(bg_.get());
        removeChild(bg_, true);
        addChildAt(medal, at < 0 ? 0 : at);
    } else {
        addChildAt(medal, 0);
    }
    bg_ = medal;
}

void RankingIcon::setLevel(int32_t zeroBasedLevel) {
    if (level_ == zeroBasedLevel + 1) return;
    level_ = zeroBasedLevel + 1;
    showMedal();
    if (rank_) rank_->setText(std::to_string(level_));
}

void RankingIcon::levelUp() {
    // From a stored 3 this gives 4, and medalFor(3) then changes the first medal for the second.
    ++level_;
    showMedal();
    if (rank_) rank_->setText(std::to_string(level_));
}

} // namespace controls
