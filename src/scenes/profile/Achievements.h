#pragma once
#include "controls/BlueHeader.h"
#include "dravik/scene/GpuScene.h"
#include "platform/ui/ScrollContainer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {
class Achievement;
class User;
} // namespace architecture::game
namespace components {
class AchievementProgress;
}

namespace scenes {

// The player's achievements, one row each: the badge, the stars of the rank, the coin reward, the
// name and instructions, and the progress towards the next rank. It also keeps, for the whole
// run, the achievement list that the sign-in, registration and menu screens load.
class Achievements : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    using List = std::vector<std::shared_ptr<architecture::game::Achievement>>;

    struct State {
        // The list last handed to `onData`; none until then.
        std::optional<List> achievementList;
    };
    static State& state();
    // Keeps `list` as `achievementList`, then runs `callback` when given.
    static void onData(const List& list, std::function<void()> callback = nullptr);

    // What one row shows of an achievement: its texts, and the bar's share from the numbers
    // themselves.
    struct Row {
        std::string threshold, reward, progress;
        double share = 0;
    };
    // The row of `a` for `player`, the player whose counters and totals are read.
    static Row rowFor(const architecture::game::Achievement& a, const architecture::game::User& player);
    // "Well-rounded": the six category counters, each capped at `threshold`, as tenths of six
    // times the threshold, the fraction dropped (0 for a threshold of 0 or less).
    static int32_t wellRounded(int64_t threshold, int32_t playerID);

    void init() override;

    // Parts, for tests and tools.
    std::shared_ptr<controls::BlueHeader> header;
    platform::ui::ScrollContainerPtr list;
    std::vector<std::shared_ptr<components::AchievementProgress>> rows;

    static void reset();

private:
    void createList();
};

} // namespace scenes
