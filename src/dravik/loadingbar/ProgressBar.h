#pragma once
#include "platform/native/Shape.h"
#include "platform/native/Sprite.h"
#include <cstdint>
#include <memory>

namespace dravik::loadingbar {

// A progress bar of the native display list: a grey outline of `width` x `height` over a fill
// layer, drawn when it is first added to a stage. The fill only grows; it is released when the
// bar leaves the stage.
class ProgressBar : public platform::native::Sprite {
public:
    ProgressBar(int32_t width, int32_t height);

    // Fills a white rectangle of width x `percentage` over what was filled before.
    void fillTo(double percentage);

    // The fill layer (null before the first add and after leaving the stage).
    const platform::native::ShapePtr& fillLayer() const { return fill_; }
    int32_t barWidth() const { return w_; }
    int32_t barHeight() const { return h_; }

private:
    void build();
    int32_t w_, h_;
    bool built_ = false;
    platform::native::ShapePtr fill_, outline_;
};

} // namespace dravik::loadingbar
