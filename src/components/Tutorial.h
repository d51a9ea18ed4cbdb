#pragma once
#include "dravik/components/Component.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace components {

// The first-run walk through the menu: seven steps, each of which darkens the menu under a blue
// veil with a circular hole over one or two of its controls and explains them, with "next" and
// "skip". The widget stays empty until `create`.
class Tutorial : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr int STEPS = 7;

    // One spotlight, in the widget's coordinates.
    struct Hole {
        double x = 0, y = 0, radius = 0;
    };
    struct Spot {
        std::optional<Hole> first, second;
    };
    struct Step {
        std::string title, text;
    };
    static const std::array<Step, STEPS>& steps();

    // Runs once when the tutorial ends, by "skip" or by "next" on the last step.
    std::function<void()> onComplete;

    // Builds the tutorial over its screen and shows step 1. The controls are measured here, once.
    void create();

    // ---- state, for tests ----
    // -1 before the first step, then 0 to 6.
    int stepIndex() const { return step_; }
    bool completed() const { return completed_; }
    const std::array<Spot, STEPS>& spots() const { return spots_; }
    const platform::display::SpritePtr& backdrop() const { return backdrop_; }
    // The veil's texture of the current step, at half the design resolution.
    const std::shared_ptr<platform::display::Texture>& backdropTexture() const { return backdropTexture_; }
    const platform::display::SpritePtr& block() const { return block_; }
    const platform::display::TextFieldPtr& nextButton() const { return next_; }
    const platform::display::TextFieldPtr& skipButton() const { return skip_; }
    const platform::display::TextFieldPtr& titleField() const { return title_; }
    const platform::display::ImagePtr& image() const { return image_; }

private:
    void measure();
    void buildBlock();
    void nextStep(bool withSound);
    void turn();
    void placeBlock();
    void complete();
    platform::display::SpritePtr makeBackdrop(const Spot& spot);
    std::weak_ptr<Tutorial> weakSelf();

    int step_ = -1;
    bool completed_ = false;
    std::array<Spot, STEPS> spots_{};
    platform::display::SpritePtr backdrop_, block_;
    platform::display::ImagePtr image_;
    std::shared_ptr<platform::display::Texture> backdropTexture_;
    platform::display::TextFieldPtr title_, text_, next_, skip_;
};

} // namespace components
