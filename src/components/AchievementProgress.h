#pragma once
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace components {

// One row of the achievements list: the badge, three stars for the rank, the coin reward, the
// name and instructions, and a progress bar with "progress / threshold" or "Complete!". It is
// built once, when it first reaches the stage, and never changes.
class AchievementProgress : public platform::display::Sprite {
public:
    static const std::string COMPLETE; // "Complete!"
    static constexpr size_t LONG_SUBTITLE = 45;
    static constexpr uint32_t BAR_COLOR = 0x58585B, FILL_COLOR = 0x8EBD54;

    static std::shared_ptr<AchievementProgress> create(const std::string& imageID, int32_t level,
                                                       const std::string& reward, const std::string& title,
                                                       const std::string& subtitle, const std::string& progress,
                                                       const std::string& threshold, bool isLast);
    // The same row with its bar filled to `share` (0 to 1) rather than from the texts: a
    // threshold written with grouping separators ("1,000") does not read back as its value.
    static std::shared_ptr<AchievementProgress> create(const std::string& imageID, int32_t level,
                                                       const std::string& reward, const std::string& title,
                                                       const std::string& subtitle, const std::string& progress,
                                                       const std::string& threshold, bool isLast, double share);

    // The share of the bar filled: 1 for "Complete!" or a threshold of 0, else progress over
    // threshold, at most 1.
    static double fill(const std::string& progress, const std::string& threshold);
    // The same share from the numbers: 1 when `complete` or for a threshold of 0.
    static double fill(int64_t progress, int64_t threshold, bool complete = false);

    platform::display::ImagePtr badge, coin;
    std::array<platform::display::ImagePtr, 3> stars;
    platform::display::TextFieldPtr rewardText, titleText, subtitleText, progressText;
    std::shared_ptr<platform::display::Quad> bar, barFill, divider;
    bool built() const { return built_; }

    AchievementProgress() = default;

private:
    void build();
    std::string imageID_, reward_, title_, subtitle_, progress_, threshold_;
    int32_t level_ = 0;
    double share_ = 0;
    bool isLast_ = false, built_ = false;
};

} // namespace components
