#pragma once
#include "platform/animation/Juggler.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/native/DisplayList.h"
#include "platform/render/Window.h"
#include <gtest/gtest.h>
#include <cmath>

namespace loadingtest {

// A fresh runtime with a headless window, a dark engine stage and the native stage above it.
struct LoadingTest : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        open(1080, 1920);
    }
    void TearDown() override { platform::core::Reset::all(); }

    void open(int w, int h) {
        ASSERT_TRUE(platform::render::Window::get().open(w, h, true));
        engine = platform::display::Stage::create(w, h, 0x202428);
    }
    const std::shared_ptr<platform::display::Stage>& native() { return platform::native::DisplayList::get().stage(); }
    void advance(double s) { platform::core::Runtime::get().advance(s); }
    void draw() { platform::render::Window::get().render(*engine); }

    // An angle in degrees brought into [0, 360).
    static double turn(double deg) {
        double d = std::fmod(deg, 360.0);
        if (d < 0) d += 360;
        return std::fabs(d - 360) < 1e-6 ? 0 : d;
    }

    std::shared_ptr<platform::display::Stage> engine;
};

} // namespace loadingtest
