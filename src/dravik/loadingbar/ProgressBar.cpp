/*
 * Draws an outlined bar once, on its first add to a stage, and paints progress into a separate
 * layer beneath the outline. That layer exists only from the build until the bar leaves the stage;
 * outside that time a fill request does nothing.
 */
#include "dravik/loadingbar/ProgressBar.h"

namespace dravik::loadingbar {

using platform::display::Event;

ProgressBar::ProgressBar(int32_t width, int32_t height) : w_(width), h_(height) {
    // Both listeners belong to the bar and go with it.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() != this || !fill_) return;
        fill_->removeFromParent(true);
        fill_.reset();
    });
}

void ProgressBar::build() {
    built_ = true;
    fill_ = platform::native::Shape::create();
    addChild(fill_);
    outline_ = platform::native::Shape::create();
    outline_->graphics().lineStyle(4, 0xCCCCCC, 1);
    outline_->graphics().drawRect(0, 0, w_, h_);
    addChild(outline_);
}

void ProgressBar::fillTo(double percentage) {
    if (!fill_) return;
    auto& g = fill_->graphics();
    g.beginFill(0xFFFFFF, 1);
    // `percentage` is a fraction: 0.5 on a width of 200 paints 100.
    g.drawRect(0, 0, w_ * percentage, h_);
    g.endFill();
}

} // namespace dravik::loadingbar
