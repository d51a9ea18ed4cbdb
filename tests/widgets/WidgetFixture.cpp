/*
 * Gives widget tests a running stage with fake screens on it. Eight empty scene classes are
 * registered here, and SetUp starts the runtime, loads the art, installs a scripted service and
 * binds the classes to the names the screen table knows. A test then opens a screen with go,
 * reaches its widgets through layer, moves time on with advance and sends touches with tap or
 * tapAt. The current screen lives in the SceneController state, which the helpers read afresh
 * instead of keeping a copy.
 */
#include "WidgetFixture.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "dravik/scene/Transitions.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"

ZV_CLASS_DEF(widgettest::Game, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Results, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Leaderboards, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Friends, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Profile, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(widgettest::Store, "scenes", dravik::scene::GpuScene)

namespace widgettest {

using dravik::scene::SceneController;

// Values are copied in as they stand, so callers pass text without quotes, ampersands or angle
// brackets. The pair id, 7 under the name row gives <row id="7"/>.
std::string row(const Attrs& attrs, const std::string& name) {
    std::string out = "<" + name;
    for (const auto& [k, v] : attrs) out += " " + k + "=\"" + v + "\"";
    return out + "/>";
}

architecture::game::UserPtr user(const Attrs& attrs) {
    return architecture::game::User::create(xml("<root>" + row(attrs) + "</root>"));
}

void WidgetFixture::SetUp() {
    start(nativeSize().first, nativeSize().second);
    // A failed assertion inside loadArt returns from that helper only, so the lines below still
    // run.
    loadArt();
    scripted = std::make_unique<testsupport::ScriptedService>();
    architecture::ScreenTable::bind("Game", Game::staticClass());
    architecture::ScreenTable::bind("Results", Results::staticClass());
    architecture::ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    architecture::ScreenTable::bind("Menu", Menu::staticClass());
    architecture::ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
    architecture::ScreenTable::bind("Friends", Friends::staticClass());
    architecture::ScreenTable::bind("Profile", Profile::staticClass());
    architecture::ScreenTable::bind("Store", Store::staticClass());
}

void WidgetFixture::loadArt() {
    // The widgets need the packed pictures and the generated skins, not the sounds: a sound that
    // is not loaded plays nothing. The flag outlives this call, so a load that ends after the
    // wait has given up writes nothing freed.
    using dravik::base::Assets;
    Assets::state().applicationDirectory = arttest::buildDir();
    auto done = std::make_shared<bool>(false);
    Assets::queue("res/sheets/loading");
    Assets::queue("res/sheets/rest");
    Assets::load([done] { *done = true; });
    ASSERT_TRUE(arttest::pumpUntil([done] { return *done; }, 120)) << "the art never finished loading";
    // Reached only when the sheets have loaded, because the assertion above returns on a timeout.
    architecture::Skins::init();
}

void WidgetFixture::TearDown() {
    // The scripted service goes before the base fixture, the reverse of the order in SetUp.
    scripted.reset();
    ArtFixture::TearDown();
}

std::shared_ptr<dravik::scene::GpuScene> WidgetFixture::go(const dravik::base::ClassInfo& screen) {
    SceneController::transition(screen, dravik::scene::Transitions::NONE);
    // At most five frames are run for the change of screen, and fewer once isTransitioning clears.
    // If it is still set after five, the scene that is current then is returned.
    for (int i = 0; i < 5 && SceneController::state().isTransitioning; ++i) platform::core::Runtime::get().frame();
    return SceneController::state().currentScene;
}

std::shared_ptr<platform::display::DisplayObjectContainer> WidgetFixture::layer() const {
    const auto& s = SceneController::state().currentScene;
    // Null until a first screen has been opened.
    return s ? s->componentContainer : nullptr;
}

void WidgetFixture::advance(double seconds) {
    // Rounded to whole frames: 0.5 s runs 30, 0.01 s runs one, and 0.008 s (0.48 of a frame) runs
    // none.
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) platform::core::Runtime::get().frame();
}

void WidgetFixture::tapAt(double x, double y) {
    // The inner stage's point in the engine stage's space, where touches arrive.
    auto inner = dravik::fullscreen::FullScreenExtension::stage();
    // Without an inner stage the point is passed on unconverted.
    platform::display::Point p = inner ? inner->localToGlobal({x, y}) : platform::display::Point{x, y};
    platform::input::TouchProcessor::get().tap(p.x, p.y);
}

// The bounds are used directly as touch coordinates, without the conversion tapAt makes: x 100 and
// width 40 tap at 120.
void WidgetFixture::tap(const platform::display::DisplayObjectPtr& object) {
    auto b = object->getBounds(nullptr);
    platform::input::TouchProcessor::get().tap(b.x + b.width / 2, b.y + b.height / 2);
}

} // namespace widgettest
