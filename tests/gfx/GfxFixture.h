#pragma once
#include "platform/core/Reset.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"
#include <gtest/gtest.h>

namespace gfxtest {

// A fresh runtime and a stage that receives the injected touches.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        stage = platform::display::Stage::create(400, 300, 0x000000);
        platform::input::TouchProcessor::get().setRoot(stage);
    }
    void TearDown() override { platform::core::Reset::all(); }

    platform::input::TouchProcessor& touches() { return platform::input::TouchProcessor::get(); }
    std::shared_ptr<platform::display::Stage> stage;
};

// Straight RGBA of a pixel, split.
struct Rgba {
    int r, g, b, a;
};
inline Rgba split(uint32_t p) { return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

} // namespace gfxtest
