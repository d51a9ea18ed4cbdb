#pragma once
#include "dravik/components/Component.h"
#include "dravik/graphics/RadialMask.h"
#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace dravik::components {

// The busy indicator: a ring that turns while an arc of it grows into a full circle and, mirrored,
// shrinks back. Hidden at first; `show` starts it, `hide` stops it.
//
// The settings are read by `init()`; customizations set them by name ("color", "thickness",
// "radius", besides "x" and "y").
class SpinnerRing : public Component {
    ZV_CLASS_DECL()

public:
    // Tint of the ring (white: no tint).
    uint32_t color = 0xFFFFFF;
    // Radius of the ring's circle and width of its stroke, in design units.
    int32_t radius = 60;
    int32_t thickness = 40;
    // Speed of the turning.
    double timeScale = 1;

    // Hides the spinner, draws the ring and puts the radial mask over it.
    void init() override;
    // Pivot at the centre: the position is the centre of the ring.
    void ready() override;

    // Shows the spinner, hides the given objects (remembering them, in place of those of an
    // earlier call) and starts the turning; a turning already running starts again.
    void show(const std::vector<platform::display::DisplayObjectPtr>& elementsToHide = {});
    // Hides the spinner, stops the turning, shows the remembered objects again and resets the
    // rotation, the direction of the arc, its step and the horizontal scale. The arc stays
    // where it is.
    void hide();
    // Pause and resume the turning and with it the arc; nothing when no turning was started.
    void pause();
    void play();

    // State, for tests and tools.
    const platform::display::ImagePtr& ring() const { return ring_; }
    const graphics::RadialMaskPtr& radialMask() const { return mask_; }
    bool turning() const { return !rotation_.expired(); }
    bool paused() const { return paused_; }
    bool increasing() const { return increasing_; }
    double increaseAmount() const { return increaseAmount_; }
    double originalScaleX() const { return originalScaleX_; }

    bool setProperty(const std::string& name, const platform::core::Value& v) override;
    std::optional<platform::core::Value> getProperty(const std::string& name) override;

private:
    // One update of the arc, on each update of the rotation.
    void advanceArc();
    platform::display::ImagePtr ring_;
    graphics::RadialMaskPtr mask_;
    std::vector<std::weak_ptr<platform::display::DisplayObject>> hidden_;
    bool increasing_ = true;
    double increaseAmount_ = 0.0125;
    // The juggler owns the rotation (so a change of screen ends it); the spinner only looks at it.
    std::weak_ptr<platform::animation::Tween> rotation_;
    bool paused_ = false;
    double originalScaleX_ = 1;
    double lastArcUpdate_ = -1;
};

} // namespace dravik::components
