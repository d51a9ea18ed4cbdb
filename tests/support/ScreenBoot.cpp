#include "support/ScreenBoot.h"
#include "architecture/Skins.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include <chrono>
#include <filesystem>
#include <functional>

namespace testsupport {

namespace {
bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        platform::net::HttpClient::get().wait(2);
        platform::core::Runtime::get().frame();
    }
    return done();
}

bool loadFolders(const char* sheets, const char* audio) {
    using dravik::base::Assets;
    bool loaded = false;
    Assets::queue(sheets);
    Assets::queue(audio);
    Assets::load([&] { loaded = true; });
    return pumpUntil([&] { return loaded; });
}
} // namespace

bool bootScreens(int nativeW, int nativeH, const std::string& dataDir, const std::string& buildDir) {
    platform::core::Reset::all();
    platform::core::Runtime::get().setVirtual(true);
    platform::core::Log::capture(true);
    platform::core::Log::clearCaptured();
    using dravik::base::Application;
    using dravik::fullscreen::FullScreenExtension;
    Application::fullScreenNoStretch = true;
    Application::engineStage = FullScreenExtension::createEngine(1080, 1920);
    FullScreenExtension::resize(1080, 1920, "", "", nativeW, nativeH);
    platform::input::TouchProcessor::get().setRoot(Application::engineStage);
    platform::storage::DataDirectory::set(dataDir);
    dravik::utilities::Save::init("HalvexVorlap", true);
    dravik::base::Assets::applicationDirectory = buildDir;
    if (!loadFolders("res/sheets/loading", "res/audio/loading")) return false;
    architecture::Skins::init();
    return loadFolders("res/sheets/rest", "res/audio/rest");
}

bool shootStage(int nativeW, int nativeH, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto& win = platform::render::Window::get();
    if (!win.open(nativeW / 2, nativeH / 2, true)) return false;
    win.render(*dravik::base::Application::engineStage);
    return win.screenshot(path);
}

void shutDownScreens() {
    platform::render::Window::get().close();
    platform::core::Log::capture(false);
    platform::core::Reset::all();
}

void go(const dravik::base::ClassInfo& screen, bool keep) {
    dravik::scene::SceneController::transition(screen, 0, 1, !keep);
    frames(2);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

void advance(double seconds) { platform::core::Runtime::get().advance(seconds); }

void tap(double stageX, double stageY) {
    platform::input::TouchProcessor::get().tap(stageX, stageY);
    frames(1);
}

platform::display::Point centreOf(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void tapOn(const platform::display::DisplayObjectPtr& o) {
    const auto c = centreOf(o);
    tap(c.x, c.y);
}

void type(const platform::display::DisplayObjectPtr& input, const std::string& text) {
    tapOn(input);
    platform::input::NativeStage::get().text(text);
    frames(1);
}

std::string currentScreen() {
    auto s = dravik::scene::SceneController::currentScene;
    return s ? s->className() : "";
}

bool played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }

} // namespace testsupport
