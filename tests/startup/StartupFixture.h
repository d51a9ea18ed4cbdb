#pragma once
// A fresh headless desktop run on virtual time, with a local store in a temporary folder, the
// build's placeholder assets and a recording transport in place of the service.
#include "architecture/ScreenTable.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/device/System.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace startuptest {

// A screen that stands in for one not built yet; it counts how often it was made.
struct Stand : dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        platform::core::Log::capture(true);
        platform::core::Log::clearCaptured();
        dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
        dravik::base::Application::settings().headless = true;
        platform::render::Window::get().setSimulatedScreen(1920, 1080);
        platform::storage::DataDirectory::set(data.str());
        dravik::base::Assets::state().applicationDirectory = ZV_BUILD_DIR;
        service = std::make_unique<testsupport::ScriptedService>();
    }
    void TearDown() override {
        service.reset();
        platform::core::Log::capture(false);
        platform::core::Reset::all();
        dravik::device::System::clearOverride();
    }

    // Runs frames of virtual time until `done` holds, for at most `seconds`.
    static bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        auto& rt = platform::core::Runtime::get();
        const double end = rt.now() + seconds;
        while (!done() && rt.now() < end) rt.frame();
        return done();
    }
    static std::string current() {
        auto s = dravik::scene::SceneController::state().currentScene;
        return s ? s->className() : "";
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::ScriptedService> service;
};

} // namespace startuptest
