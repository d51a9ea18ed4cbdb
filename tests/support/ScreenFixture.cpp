#include "support/ScreenFixture.h"
#include "support/ScreenBoot.h"
#include <filesystem>

namespace testsupport {

void ScreenFixture::boot(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<ScriptedService>();
}

void ScreenFixture::TearDown() {
    scripted.reset();
    shutDownScreens();
}

std::string ScreenFixture::shoot(const std::string& file) {
    const std::string path = (std::filesystem::path(shotsFolder) / file).string();
    EXPECT_TRUE(shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace testsupport
