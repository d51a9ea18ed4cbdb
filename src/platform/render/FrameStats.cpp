/*
 * Shows a small panel whose figures cover a stretch of at least half a second. The constructor
 * builds the panel and registers update as per-frame work, and the destructor removes that work,
 * since the callback holds a bare this pointer.
 */
#include "platform/render/FrameStats.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/render/Window.h"
#include <cmath>

namespace platform::render {

namespace {
constexpr double kEvery = 0.5; // seconds between updates
}

std::shared_ptr<FrameStats> FrameStats::create() { return std::make_shared<FrameStats>(); }

FrameStats::FrameStats() {
    setTouchable(false);
    addChild(display::Quad::create(70, 28, 0x000000))->setAlpha(0.6);
    field_ = display::TextField::create(66, 28, "FPS -\nDRW -");
    field_->setFontSize(10);
    field_->setColor(0xFFFFFF);
    field_->setPosition(4, 0);
    addChild(field_);
    auto& rt = core::Runtime::get();
    since_ = rt.now();
    framesSince_ = rt.frameCount();
    // Counted in the animation phase, before the frame is drawn.
    work_ = rt.addFrameWork(core::Phase::Animation, [this](double) { update(); });
}

FrameStats::~FrameStats() { core::Runtime::get().removeFrameWork(work_); }

std::string FrameStats::text() const { return field_->text(); }

void FrameStats::update() {
    // Off the stage the counting stretch is not restarted, so the first figure after a return
    // averages over the whole absence.
    if (!stage()) return;
    auto& rt = core::Runtime::get();
    const double elapsed = rt.now() - since_;
    if (elapsed < kEvery) return;
    // Dividing by the measured time keeps a late update right: 33 frames in 0.55 seconds give 60.
    const double fps = double(rt.frameCount() - framesSince_) / elapsed;
    field_->setText("FPS " + std::to_string(int(std::lround(fps))) + "\nDRW " +
                    std::to_string(Window::get().lastDrawCalls()));
    since_ = rt.now();
    framesSince_ = rt.frameCount();
}

} // namespace platform::render
