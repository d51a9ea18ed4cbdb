#pragma once
#include "components/ModalPanel.h"
#include "controls/RankingIcon.h"
#include "dravik/components/Component.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace components {

// Tells the player, after a ranked match, how many rank points the match gained or lost: the
// level medal and a bar of the progress through the level, filling from where the player stood
// before the match to where the player stands now, levelling the medal up when it passes the end.
class RankDialog : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr double WIDTH = 800, HEIGHT = 800, PADDING = 15, WIDTH_PADDING = 770, HEIGHT_PADDING = 770;

    struct State {
        // The dialog built last.
        std::shared_ptr<RankDialog> current;
    };
    static State& state();

    void init() override;
    // Refreshes the player from the service and then plays the dialog.
    void show();
    // Closes it, then runs `onDestroy` once.
    void hide();

    // Run once when the dialog has closed; cleared before it runs.
    std::function<void()> onDestroy;

    // The share of `level` that `points` covers: (points - the level's threshold) / (the next
    // threshold - the level's). None when there is no usable level (no thresholds, or a next
    // threshold that is not above the level's).
    static std::optional<double> levelFraction(int32_t points, int64_t level);

    // Parts, for tests and tools.
    std::shared_ptr<platform::display::Sprite> dialogContainer;
    platform::display::TextFieldPtr youHaveGained, rankScoreChange, rankPoints, pointsNeeded, tapToText;
    controls::RankingIconPtr rankIcon;
    std::shared_ptr<platform::display::Quad> rankBarBG, rankBarFG;
    const ModalPanelPtr& modal() const { return modal_; }
    double centerY() const { return modal_ ? modal_->centerY() : 0; }
    // The remainder filled after a level-up (0 when none).
    double leftOverScale = 0;

    static void reset();

private:
    // `levelBefore`: the player's level before the refresh, whose span the bar fills.
    void play(int64_t levelBefore);
    void fillTo(double target, std::function<void()> then, double delay = 0);
    ModalPanelPtr modal_;
};

} // namespace components
