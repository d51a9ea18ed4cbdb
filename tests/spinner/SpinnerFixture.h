#pragma once
#include "dravik/components/SpinnerRing.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace spinnertest {

// A fresh runtime on the virtual clock and a design-size stage with a container standing in for
// a screen, on which spinners are placed.
class SpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        platform::core::Log::capture(true);
        platform::core::Log::clearCaptured();
        stage = platform::display::Stage::create(1080, 1920, 0x202428);
        screen = platform::display::Sprite::create();
        stage->addChild(screen);
    }
    void TearDown() override {
        platform::core::Log::capture(false);
        platform::core::Reset::all();
    }

    // A spinner with its settings changed by `setup`, placed (so it runs init) and made ready.
    std::shared_ptr<dravik::components::SpinnerRing> place(
        const std::function<void(dravik::components::SpinnerRing&)>& setup = nullptr) {
        auto s = std::make_shared<dravik::components::SpinnerRing>();
        if (setup) setup(*s);
        screen->addChild(s);
        s->ready();
        return s;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
    }
    // The smallest difference between two angles.
    static double angleGap(double a, double b) {
        double d = std::fmod(std::fabs(a - b), 2 * M_PI);
        return std::min(d, 2 * M_PI - d);
    }

    platform::display::StagePtr stage;
    platform::display::SpritePtr screen;
};

} // namespace spinnertest
