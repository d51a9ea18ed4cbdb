/*
 * Takes a test from a full reset to loaded screens, then to a screenshot and back to a reset
 * state. `bootSurface` prepares the stage, input, log capture and local store; `loadGameAssets`
 * then fills the assets in two waits with the skins drawn between them. The stage created in the
 * first step is kept in `Application::settings().engineStage`, which touch input and `shootStage`
 * both use, so booting has to come before either. `shutDownScreens` ends the run.
 */
#include "support/ScreenBoot.h"
#include "support/FramePump.h"
#include "architecture/Skins.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "tools/QuiboText.h"
#include <chrono>
#include <filesystem>
#include <memory>

namespace testsupport {

namespace {
constexpr int LOAD_SECONDS = 60;

// Queues every folder first, so one load and one callback cover them all; false when the flag is
// still unset once the wait gives up.
bool loadFolders(std::initializer_list<const char*> folders) {
    using dravik::base::Assets;
    // Shared with the load's callback, so a load that ends after a failed wait writes nothing freed.
    auto loaded = std::make_shared<bool>(false);
    for (const char* f : folders) Assets::queue(f);
    Assets::load([loaded] { *loaded = true; });
    return pumpUntil([loaded] { return *loaded; }, LOAD_SECONDS);
}
} // namespace

void bootSurface(int nativeW, int nativeH, const std::string& dataDir) {
    // The reset has to come first: run later, it would undo the settings made below.
    platform::core::Reset::all();
    platform::core::Runtime::get().setVirtual(true);
    platform::core::Log::capture(true);
    platform::core::Log::clearCaptured();
    using dravik::base::Application;
    using dravik::fullscreen::FullScreenExtension;
    Application::settings().fullScreenNoStretch = true;
    Application::settings().engineStage = FullScreenExtension::createEngine(1080, 1920);
    FullScreenExtension::resize(1080, 1920, "", "", nativeW, nativeH);
    // Touches are resolved against the stage created just above, so this cannot move ahead of
    // `createEngine`.
    platform::input::TouchProcessor::get().setRoot(Application::settings().engineStage);
    platform::storage::DataDirectory::set(dataDir);
    dravik::utilities::Save::init("HalvexVorlap", true);
}

bool loadGameAssets(const std::string& buildDir, const std::function<void()>& afterFirstLoad) {
    // Set on each load, after the reset in `bootSurface` and before the first folder is queued.
    dravik::base::Assets::state().applicationDirectory = buildDir;
    // A failed first load ends here: neither the callback, the skins nor the remaining folders are
    // reached.
    if (!loadFolders({"res/sheets/loading", "res/audio/loading"})) return false;
    if (afterFirstLoad) afterFirstLoad();
    architecture::Skins::init();
    return loadFolders({"res/parts", "res/audio/rest", "res/sheets/rest"});
}

bool bootScreens(int nativeW, int nativeH, const std::string& dataDir, const std::string& buildDir) {
    bootSurface(nativeW, nativeH, dataDir);
    return loadGameAssets(buildDir);
}

bool shootStage(int nativeW, int nativeH, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto& win = platform::render::Window::get();
    // Integer halves: a 1080 x 1920 view gives a 540 x 960 window, and an odd size loses its half
    // pixel.
    if (!win.open(nativeW / 2, nativeH / 2, true)) return false;
    win.render(*dravik::base::Application::settings().engineStage);
    return win.screenshot(path);
}

void drawPlainScreen(dravik::scene::GpuScene& screen, double labelY) {
    // `shared_from_this` needs a screen that a shared pointer already owns, so a screen on the
    // stack cannot be passed.
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(screen.shared_from_this());
    using dravik::device::Screen;
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", labelY}, {"w", 1080}, {"h", 120},
                                    {"text", screen.className()}});
}

void shutDownScreens() {
    platform::render::Window::get().close();
    platform::core::Log::capture(false);
    platform::core::Reset::all();
}

} // namespace testsupport
