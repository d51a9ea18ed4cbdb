#pragma once
#include <memory>
#include "architecture/Skins.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/DataDirectory.h"
#include "support/TestEnv.h"
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace arttest {

// The build folder, whose res/ holds the generated placeholder art and sounds.
inline std::string buildDir() {
#ifdef ZV_BUILD_DIR
    return ZV_BUILD_DIR;
#else
    return std::filesystem::current_path().string();
#endif
}

// Runs frames until `done` holds (downloads run on real time); gives up after about `seconds`.
inline bool pumpUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Replies on their way over loopback arrive before virtual time moves on.
        platform::net::HttpClient::get().settleLoopback();
        platform::net::HttpClient::get().wait(2);
        platform::core::Runtime::get().frame();
    }
    return done();
}

// A fresh application state: the design surface on a native view of the given size, a local store
// in a temporary folder, debug lines captured, virtual time.
class ArtFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        platform::core::Log::capture(false);
        platform::core::Reset::all();
    }

    void start(int nativeWidth = 1080, int nativeHeight = 1920) {
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        platform::core::Log::capture(true);
        platform::core::Log::clearCaptured();
        using dravik::base::Application;
        using dravik::fullscreen::FullScreenExtension;
        Application::fullScreenNoStretch = true;
        Application::engineStage = FullScreenExtension::createEngine(1080, 1920);
        FullScreenExtension::resize(1080, 1920, "", "", nativeWidth, nativeHeight);
        platform::input::TouchProcessor::get().setRoot(Application::engineStage);
        platform::storage::DataDirectory::set(data.str());
        dravik::utilities::Save::init("HalvexVorlap", true);
    }

    // The game's loads: the loading folders, the generated skins, then the rest.
    void loadGameAssets() {
        using dravik::base::Assets;
        Assets::applicationDirectory = buildDir();
        // The flags are shared with the load callbacks, so a load that ends after a failed wait
        // writes nothing freed.
        auto first = std::make_shared<bool>(false), second = std::make_shared<bool>(false);
        Assets::queue("res/sheets/loading");
        Assets::queue("res/audio/loading");
        Assets::load([first] { *first = true; });
        ASSERT_TRUE(pumpUntil([first] { return *first; }, 60)) << "the loading folders never finished";
        afterFirstLoad();
        architecture::Skins::init();
        Assets::queue("res/parts");
        Assets::queue("res/audio/rest");
        Assets::queue("res/sheets/rest");
        Assets::load([second] { *second = true; });
        ASSERT_TRUE(pumpUntil([second] { return *second; }, 60)) << "the rest never finished";
    }
    virtual void afterFirstLoad() {}

    testsupport::TempDir data;
};

} // namespace arttest
