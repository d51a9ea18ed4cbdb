#pragma once
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <memory>

namespace platform::render {

// The frame-statistics display: frames a second and the draw calls of the last frame drawn, on
// a dark plate, brought up to date twice a second while it is on a stage.
class FrameStats : public display::Sprite {
public:
    static std::shared_ptr<FrameStats> create();
    FrameStats();
    ~FrameStats() override;

    // The text shown now ("FPS 60\nDRW 12").
    std::string text() const;

private:
    void update();
    std::shared_ptr<display::TextField> field_;
    int work_ = 0;
    double since_ = 0;
    uint64_t framesSince_ = 0;
};

} // namespace platform::render
