#pragma once
// What the art tests share; they use these headers too.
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
#include "support/FramePump.h"
#include "support/ScreenBoot.h"
#include "support/TestEnv.h"
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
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

// Runs frames until `done` holds, replies over loopback first; gives up after about `seconds`.
using testsupport::pumpUntil;

// A fresh application state: the design surface on a native view of the given size, a local store
// in a temporary folder, debug lines captured, virtual time.
class ArtFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { testsupport::shutDownScreens(); }

    void start(int nativeWidth = 1080, int nativeHeight = 1920) {
        testsupport::bootSurface(nativeWidth, nativeHeight, data.str());
    }

    // The game's loads: the loading folders, the generated skins, then the rest.
    void loadGameAssets() {
        ASSERT_TRUE(testsupport::loadGameAssets(buildDir(), [this] { afterFirstLoad(); }))
            << "the game's folders never finished loading";
    }
    virtual void afterFirstLoad() {}

    testsupport::TempDir data;
};

} // namespace arttest
