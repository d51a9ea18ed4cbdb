/*
 * Makes an achievements row in two stages. Both create overloads end in the longer one, which only
 * stores the values and listens for the stage; the shorter first works out the bar's share from
 * the two texts through fill. When the row reaches the stage, the listener calls build, which
 * makes the children and places each from the ones before it. Until then the public child pointers
 * are null.
 */
#include "components/AchievementProgress.h"
#include "architecture/Fonts.h"
#include "architecture/Skins.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/display/Event.h"
#include "platform/ui/Utf8.h"
#include <algorithm>
#include <charconv>

namespace components {

using dravik::tools::Make;

// Also a marker: a threshold equal to exactly this text fills the bar and replaces the "progress /
// threshold" label.
const std::string AchievementProgress::COMPLETE = "Complete!";

namespace {
// Reads the leading digits and stops at the first other character, so "12 wins" gives 12. Text
// that does not start with a number, or a number too large for 64 bits, leaves 0.
int64_t whole(const std::string& s) {
    int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
} // namespace

std::shared_ptr<AchievementProgress> AchievementProgress::create(const std::string& imageID, int32_t level,
                                                                 const std::string& reward, const std::string& title,
                                                                 const std::string& subtitle,
                                                                 const std::string& progress,
                                                                 const std::string& threshold, bool isLast) {
    return create(imageID, level, reward, title, subtitle, progress, threshold, isLast, fill(progress, threshold));
}

std::shared_ptr<AchievementProgress> AchievementProgress::create(const std::string& imageID, int32_t level,
                                                                 const std::string& reward, const std::string& title,
                                                                 const std::string& subtitle,
                                                                 const std::string& progress,
                                                                 const std::string& threshold, bool isLast,
                                                                 double share) {
    auto row = std::make_shared<AchievementProgress>();
    row->imageID_ = imageID;
    row->level_ = level;
    row->reward_ = reward;
    row->title_ = title;
    row->subtitle_ = subtitle;
    row->progress_ = progress;
    row->threshold_ = threshold;
    row->isLast_ = isLast;
    // The share becomes the fill's horizontal scale, so a value above 1 would push it past the end
    // of the bar.
    row->share_ = std::clamp(share, 0.0, 1.0);
    row->setTouchable(false);
    // The row holds this listener, so capturing a shared pointer would make the row keep itself
    // alive.
    std::weak_ptr<AchievementProgress> weak = row;
    row->addEventListener(platform::display::Event::ADDED_TO_STAGE, [weak](platform::display::Event&) {
        if (auto r = weak.lock()) r->build();
    });
    return row;
}

double AchievementProgress::fill(const std::string& progress, const std::string& threshold) {
    return fill(whole(progress), whole(threshold), threshold == COMPLETE);
}

double AchievementProgress::fill(int64_t progress, int64_t threshold, bool complete) {
    // Tested before the division, so a threshold of 0 never divides. Otherwise 3 of 12 gives 0.25,
    // 15 of 12 is cut to 1 and a negative progress to 0.
    if (complete || threshold == 0) return 1;
    return std::clamp(double(progress) / double(threshold), 0.0, 1.0);
}

void AchievementProgress::build() {
    // Putting the row back on the stage fires the listener again; without this test it would get a
    // second set of children.
    if (built_) return;
    built_ = true;
    auto self = std::static_pointer_cast<AchievementProgress>(shared_from_this());
    const double screenW = dravik::device::Screen::width();
    const std::string& font = architecture::Fonts::SYSTEM();

    badge = Make::image(self, imageID_ + (level_ > 0 ? "on" : "off"), 25, 0);
    platform::display::DisplayObjectPtr before = badge;
    for (int n = 0; n < 3; ++n) {
        // Star n lights from level n + 1: level 2 lights the first two stars and leaves the third
        // off.
        stars[n] = Make::image(self, level_ >= n + 1 ? "ach_star_on" : "ach_star_off");
        stars[n]->setPosition(before->x() + before->width() + 50, 25);
        before = stars[n];
    }
    const double starRight = stars[2]->x() + stars[2]->width();

    coin = Make::image(self, "coin");
    // The coin's right edge lines up with the third star's. Its height on the row is set further
    // down, once the bar's position is known.
    coin->setX(starRight - coin->width());
    rewardText = Make::text(self, coin->x() - 15 - 500, 0, 500, coin->height(), reward_, font, 50, 0, false, "right",
                            "top");

    titleText = Make::text(self, starRight + 37.5, badge->y() - 15, screenW - starRight - 75, 100, title_, font, 40, 0,
                           true, "center", "center");
    const double subtitleSize = platform::ui::Utf8::length(subtitle_) > LONG_SUBTITLE ? 26 : 32;
    // Leaves 75 on both sides: with starRight 600 and a screen 1000 wide, the text and bar run
    // from 675 to 925.
    const double subW = screenW - starRight - 150, subX = starRight + 75;
    subtitleText = Make::text(self, subX, titleText->y() + 100 - 10, subW, 100, subtitle_, font, subtitleSize, 0,
                              false, "center", "top");
    subtitleText->setWordWrap(true);

    const double barY = subtitleText->y() + 100;
    bar = Make::quad(self, subX, barY, subW, 30, BAR_COLOR);
    barFill = Make::quad(self, subX, barY, subW, 30, FILL_COLOR);
    // The fill is made as wide as the bar and then shrunk towards its left edge, so a share of
    // 0.25 covers the first quarter.
    barFill->setScaleX(share_);

    const std::string shown = threshold_ == COMPLETE ? COMPLETE : progress_ + " / " + threshold_;
    progressText = Make::text(self, subX, barY + 30 + 15, subW, 75, shown, font, 30, 0, true, "center", "center");

    // The coin, and the reward with it, stand level with the bar.
    const double coinY = barY + 15 - coin->height() / 2;
    coin->setY(coinY);
    rewardText->setY(coinY);

    // The last row has no line under it, and its `divider` stays null.
    if (!isLast_)
    {
        // Built directly: the factory would cut the thin stroke to whole units.
        divider = platform::display::Quad::create(screenW - 50, architecture::Skins::state().dividerStroke, BAR_COLOR);
        divider->setPosition(25, progressText->y() + 75 + 30);
        divider->setAlpha(0.5);
        addChild(divider);
    }
}

} // namespace components
