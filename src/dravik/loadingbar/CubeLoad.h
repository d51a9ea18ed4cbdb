#pragma once
#include "platform/animation/Easing.h"
#include "platform/native/Shape.h"
#include "platform/native/Sprite.h"
#include "platform/native/TextField.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dravik::loadingbar {

// The common part of the cube loading graphics: white cubes of w x h, each centred on a holder
// of its own, and a percentage text field under them. The graphic builds itself and starts its
// endless animation when it is first added to a stage; when it leaves the stage every tween,
// tween-driven call and timeline of the application stops.
class CubeLoad : public platform::native::Sprite {
public:
    // One tween of an animation pass: a holder's properties from one value to another.
    struct Step {
        std::shared_ptr<platform::native::Sprite> holder;
        std::vector<std::string> properties;
        std::vector<double> from, to;
        double at = 0, seconds = 0;
        platform::animation::EaseFn ease;
    };

    const std::vector<std::shared_ptr<platform::native::Sprite>>& holders() const { return holders_; }
    const std::vector<platform::native::ShapePtr>& cubes() const { return cubes_; }
    const platform::native::TextFieldPtr& textField() const { return text_; }
    bool built() const { return built_; }
    // The bounds of the laid-out graphic (every cube at rest and the text), whatever the
    // animation does to the cubes: what the graphic is centred by.
    platform::display::Rectangle getBounds(const platform::display::DisplayObject* target) override;

protected:
    // `textField` is the class-wide text field the subclass has just made its own.
    CubeLoad(int32_t width, int32_t height, platform::native::TextFieldPtr textField);
    // The holders' x positions (y is 0).
    virtual std::vector<double> holderPositions() const = 0;
    // The steps of one forward pass, and whether passes go forward and backward in turn (else
    // every pass goes forward, starting again from the first step's values).
    virtual std::vector<Step> pass() const = 0;
    virtual bool yoyo() const = 0;
    int32_t cubeWidth() const { return w_; }
    int32_t cubeHeight() const { return h_; }
    // A fresh text field of the kind every cube graphic shows its percentage in.
    static platform::native::TextFieldPtr makeTextField();

private:
    void build();
    static void play(std::weak_ptr<CubeLoad> graphic, std::vector<Step> steps, bool yoyo, bool forward);
    int32_t w_, h_;
    bool built_ = false;
    std::vector<std::shared_ptr<platform::native::Sprite>> holders_;
    std::vector<platform::native::ShapePtr> cubes_;
    platform::native::TextFieldPtr text_;
    platform::display::Rectangle layout_;
};

} // namespace dravik::loadingbar
