#pragma once
// The framework's own sample screen as tests boot it in-process: every static reset, a simulated
// screen of the chosen size and the executable's settings for a headless run.
#include "dravik/base/Application.h"
#include "dravik/demo/DemoScene.h"
#include "dravik/device/System.h"
#include "platform/core/Reset.h"
#include "platform/render/Window.h"

namespace testsupport {

// The application whose first screen is the framework's sample.
struct SampleEntry : dravik::base::Application {
    SampleEntry() { prepare(); }
    void ready() override { start(&dravik::demo::DemoScene::staticClass()); }
};

// Starts afresh for a headless run of the sample on a `w` x `h` screen; a `SampleEntry` made
// next boots it.
inline void prepareHeadlessSample(int w, int h) {
    platform::core::Reset::all();
    dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
    platform::render::Window::get().setSimulatedScreen(w, h);
    auto& settings = dravik::base::Application::settings();
    settings.stageWidth = 1080;
    settings.stageHeight = 1920;
    settings.color = 0xFFFFFF;
    settings.fullScreenNoStretch = true;
    settings.fullScreen = true;
    settings.headless = true;
}

} // namespace testsupport
