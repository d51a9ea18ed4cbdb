#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Canvas.h"
#include <memory>

namespace scenes::match {

// The waiting room's backdrop: a black layer over the visible screen, a blue field over its lower
// right and a white triangle over its upper left, split by a diagonal from 200 units above the
// bottom-left corner to the top-right corner, with a drop shadow along that diagonal.
class SplashBackdrop {
public:
    static constexpr uint32_t FIELD_COLOR = 0x049FD8;
    static constexpr double DIAGONAL_RISE = 200;

    // Builds the four layers into `parent`, below whatever it already holds.
    explicit SplashBackdrop(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent);

    // The black layer fades in, the field slides in from the right, the triangle and the shadow
    // from the left.
    void animateIn();
    // The field and the triangle slide out after `slideDelay`; the black layer fades out after
    // `fadeDelay`.
    void animateOut(double slideDelay, double fadeDelay);

    std::shared_ptr<platform::display::Quad> black;
    std::shared_ptr<platform::display::Canvas> field, triangle;
    platform::display::ImagePtr shadow;

private:
    double offScreen_ = 0;
};

} // namespace scenes::match
