#include "StoreFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/CustomError.h"
#include "components/ModelWidgets.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/xml/XMLNode.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(storetest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(storetest::Events, "scenes", dravik::scene::GpuScene)

namespace storetest {

using dravik::scene::GpuScene;
using dravik::scene::SceneController;

void Plain::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    using dravik::device::Screen;
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120},
                                    {"text", className()}});
}

namespace {
std::shared_ptr<components::CustomError> box() {
    auto s = SceneController::currentScene;
    auto b = s ? s->getComponent<components::CustomError>() : nullptr;
    return b ? b : components::CustomError::current;
}
} // namespace

void StoreFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<testsupport::ScriptedService>();
    using architecture::ScreenTable;
    ScreenTable::bind("Store", scenes::Store::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Events", Events::staticClass());
    components::ModelWidgets::install();
    // The store's widgets, in the game's order.
    const dravik::base::ClassList store{&scenes::Store::staticClass()};
    GpuScene::addComponent(components::Background::staticClass(), store);
    GpuScene::addComponent(components::CustomError::staticClass(), store);
    GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(), store);
    GpuScene::addComponent(components::BackButton::staticClass(), store);
    scenes::Store::fiftyPrice(FIFTY);
    scenes::Store::freezePrice(FREEZE);
    scenes::Store::audiencePrice(AUDIENCE);
}

void StoreFixture::TearDown() {
    scripted.reset();
    testsupport::shutDownScreens();
}

std::string StoreFixture::userRow(int coins, int fifty, int freeze, int audience) {
    return "<root><row ID=\"7\" Username=\"zorpy\" DisplayName=\"Zorpy\" LifetimeScore=\"" + std::to_string(coins) +
           "\" FiftyFifty=\"" + std::to_string(fifty) + "\" Freeze=\"" + std::to_string(freeze) +
           "\" ShowStats=\"" + std::to_string(audience) + "\"/></root>";
}

void StoreFixture::signIn(int coins, int fifty, int freeze, int audience) {
    architecture::game::User::create(platform::xml::XMLNode::parse(userRow(coins, fifty, freeze, audience)), nullptr,
                                     true);
}

std::shared_ptr<scenes::Store> StoreFixture::open() {
    SceneController::transition(Menu::staticClass());
    frames(2);
    menuScreen = SceneController::currentScene;
    SceneController::transition(scenes::Store::staticClass(), 0, 1, false);
    frames(2);
    advance(2.5);
    return std::dynamic_pointer_cast<scenes::Store>(SceneController::currentScene);
}

void StoreFixture::frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

void StoreFixture::advance(double seconds) { platform::core::Runtime::get().advance(seconds); }

void StoreFixture::tap(double x, double y) {
    platform::input::TouchProcessor::get().tap(x, y);
    frames(1);
}

void StoreFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    auto b = o->getBounds(o->stage());
    tap(b.x + b.width / 2, b.y + b.height / 2);
}

void StoreFixture::swipe(double fromX, double toX, double y) {
    auto& tp = platform::input::TouchProcessor::get();
    tp.begin(1, fromX, y);
    for (int i = 1; i <= 6; ++i) {
        advance(1.0 / 60);
        tp.move(1, fromX + (toX - fromX) * i / 6, y);
    }
    tp.end(1, toX, y);
    frames(1);
}

std::string StoreFixture::current() {
    auto s = SceneController::currentScene;
    return s ? s->className() : "";
}

std::string StoreFixture::message() {
    auto b = box();
    return b && b->visible() && b->errorMessage ? b->errorMessage->text() : "";
}

bool StoreFixture::messageShowing() {
    auto b = box();
    return b && b->visible();
}

void StoreFixture::closeMessage() {
    advance(1);
    tap(540, 200);
    advance(1.5);
}

bool StoreFixture::played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }

std::string StoreFixture::shoot(const std::string& file) {
    const std::string path = "/tmp/shots/store/" + file;
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace storetest
