#pragma once
// What tests of whole screens share: the design surface on a native view of a chosen size with
// virtual time, the local store in a test folder, the game's art and sounds from the build, and a
// picture of the stage.
#include <functional>
#include <string>

namespace dravik::scene {
class GpuScene;
}

namespace testsupport {

// Starts afresh: every static reset, virtual time, captured debug lines, the 1080 x 1920 design
// surface fitted into `nativeW` x `nativeH`, and the store "HalvexVorlap" in `dataDir`.
void bootSurface(int nativeW, int nativeH, const std::string& dataDir);

// The game's loads from `buildDir`, in its order: the loading folders, then (after
// `afterFirstLoad`, when given) the skins drawn, then the rest. False when a load did not end.
bool loadGameAssets(const std::string& buildDir, const std::function<void()>& afterFirstLoad = nullptr);

// Both of the above. False when the assets did not load.
bool bootScreens(int nativeW, int nativeH, const std::string& dataDir, const std::string& buildDir);

// Renders the stage at half the native size into `path` (its folder is made); false on failure.
bool shootStage(int nativeW, int nativeH, const std::string& path);

// Fills the visible screen of `screen` with one pale colour and writes its class name across it
// at `labelY`: a stand-in for a screen that a test opens but does not look into.
void drawPlainScreen(dravik::scene::GpuScene& screen, double labelY = 900);

// Closes the headless window, stops capturing debug lines and resets every static.
void shutDownScreens();

} // namespace testsupport
