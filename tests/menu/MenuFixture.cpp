#include "MenuFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/ImageMap.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "tools/QuiboText.h"
#include <chrono>
#include <cstdlib>
#include <filesystem>

ZV_CLASS_DEF(menutest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Store, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Friends, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Events, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Achievements, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Leaderboards, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::SubmitQuestion, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Settings, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Credits, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Login, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::Game, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::CategorySelection, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(menutest::MultiplayerMenu, "scenes", dravik::scene::GpuScene)

namespace menutest {

using dravik::device::Screen;
using dravik::tools::Make;
using tools::QuiboText;

bool Menu::withMedal = true;

void Menu::init() {
    // A white page over the whole visible screen.
    Make::quad(std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this()),
               dravik::device::Screen::left(), dravik::device::Screen::top(), dravik::device::Screen::width(),
               dravik::device::Screen::height(), 0xFFFFFF);
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const double top = dravik::device::Screen::top();
    Make::shapeImage(self, 390, top + 330, 300, 300, true, 0xC4D6ED, 0x049FD9, 9, 300);
    QuiboText::create(self, {{"style", "gray_large"}, {"x", 390}, {"y", top + 440}, {"w", 300}, {"h", 80}, {"text", "Zorp"}});
    if (withMedal) medal = Make::image(self, "bronzeMedalSmall", 380, top + 540);
    score = QuiboText::create(self, {{"style", "turq_medium"}, {"x", 440}, {"y", top + 660}, {"w", 200}, {"h", 70},
                                     {"text", "1,250"}});
    shop = Make::image(self, architecture::ImageMap::BUTTON_STORE, dravik::device::Screen::right() - 200, top + 215);
    events = Make::image(self, architecture::ImageMap::BUTTON_EVENT, dravik::device::Screen::right() - 360, top + 215);
    QuiboText::create(self, {{"style", "gray_medium"}, {"x", 0}, {"y", top + 800}, {"w", 1080}, {"h", 80},
                             {"text", "Welcome back!"}});
}

void Plain::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    Make::quad(self, dravik::device::Screen::left(), dravik::device::Screen::top(), dravik::device::Screen::width(),
               dravik::device::Screen::height(), 0xDDE6F0);
    QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120}, {"text", className()}});
}

namespace {
std::string buildDir() { return ZV_BUILD_DIR; }
} // namespace

void MenuFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), buildDir()));
    scripted = std::make_unique<testsupport::ScriptedService>();

    using architecture::ScreenTable;
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Friends", Friends::staticClass());
    ScreenTable::bind("Events", Events::staticClass());
    ScreenTable::bind("Achievements", Achievements::staticClass());
    ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
    ScreenTable::bind("SubmitQuestion", SubmitQuestion::staticClass());
    ScreenTable::bind("Settings", Settings::staticClass());
    ScreenTable::bind("Credits", Credits::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("Game", Game::staticClass());
    ScreenTable::bind("CategorySelection", CategorySelection::staticClass());
    ScreenTable::bind("MultiplayerMenu", MultiplayerMenu::staticClass());
    registerWidgets();
}

void MenuFixture::TearDown() {
    scripted.reset();
    testsupport::shutDownScreens();
    Menu::withMedal = true;
}

void MenuFixture::go(const dravik::base::ClassInfo& screen, bool keep) {
    dravik::scene::SceneController::transition(screen, 0, 1, !keep);
    frames(2);
}

void MenuFixture::frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

void MenuFixture::advance(double seconds) { platform::core::Runtime::get().advance(seconds); }

void MenuFixture::tap(double x, double y) {
    platform::input::TouchProcessor::get().tap(x, y);
    frames(1);
}

std::string MenuFixture::current() {
    auto s = dravik::scene::SceneController::currentScene;
    return s ? s->className() : "";
}

platform::display::Point MenuFixture::centreOf(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

bool MenuFixture::played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }

std::string MenuFixture::shoot(const std::string& file) {
    std::filesystem::path dir = "/tmp/shots/menu";
    if (const char* d = std::getenv("ZV_MENU_SHOTS")) dir = d;
    const std::string path = (dir / file).string();
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace menutest
