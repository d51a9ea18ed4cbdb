/*
 * Builds the menu page and sets up what the tests of its widgets share. start boots a view, binds
 * the screen names to the test classes and ends with registerWidgets, the hook where a derived
 * fixture attaches its widgets; the test itself then opens a screen. Menu::init lays out the page
 * and keeps four of its parts in fields, which the tutorial getters hand out.
 */
#include "MenuFixture.h"
#include "architecture/ImageMap.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "tools/QuiboText.h"
#include <cstdlib>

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

// Read in init, so a change reaches only menus built afterwards.
bool Menu::withMedal = true;

void Menu::init() {
    // A white page over the whole visible screen.
    Make::quad(std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this()),
               dravik::device::Screen::left(), dravik::device::Screen::top(), dravik::device::Screen::width(),
               dravik::device::Screen::height(), 0xFFFFFF);
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // Heights count from the visible top edge, so the layout keeps its distance from that edge on
    // every screen shape.
    const double top = dravik::device::Screen::top();
    Make::shapeImage(self, 390, top + 330, 300, 300, true, 0xC4D6ED, 0x049FD9, 9, 300);
    QuiboText::create(self, {{"style", "gray_large"}, {"x", 390}, {"y", top + 440}, {"w", 300}, {"h", 80}, {"text", "Zorp"}});
    // Without the medal the field stays empty, and tutorialRankMedal() hands out that empty
    // pointer.
    if (withMedal) medal = Make::image(self, "bronzeMedalSmall", 380, top + 540);
    score = QuiboText::create(self, {{"style", "turq_medium"}, {"x", 440}, {"y", top + 660}, {"w", 200}, {"h", 70},
                                     {"text", "1,250"}});
    // The two buttons hang from the visible right edge, while the photo and texts have a fixed x;
    // on a wider screen the buttons move outwards alone.
    shop = Make::image(self, architecture::ImageMap::BUTTON_STORE, dravik::device::Screen::right() - 200, top + 215);
    events = Make::image(self, architecture::ImageMap::BUTTON_EVENT, dravik::device::Screen::right() - 360, top + 215);
    QuiboText::create(self, {{"style", "gray_medium"}, {"x", 0}, {"y", top + 800}, {"w", 1080}, {"h", 80},
                             {"text", "Welcome back!"}});
}

void MenuFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("menu").string();
    // A set variable replaces the default folder even when its value is empty, since getenv
    // returns null only for an unset one.
    if (const char* d = std::getenv("ZV_MENU_SHOTS")) shotsFolder = d;
    boot(w, h);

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
    // Comes last, so an override finds the view booted and the names bound, yet before any screen
    // is opened.
    registerWidgets();
}

void MenuFixture::TearDown() {
    ScreenFixture::TearDown();
    // The flag is static and would otherwise carry over to the next test in the same process.
    Menu::withMedal = true;
}

} // namespace menutest
