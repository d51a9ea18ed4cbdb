/*
 * Sets up the store screen for a test, from the signed-in player to the opened page. start() boots
 * the view, binds the screens to their names and gives the store its widgets and prices; signIn()
 * then makes the player, and open() goes through the menu into the store. The order matters, as
 * open() needs the bound screens.
 */
#include "StoreFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/CustomError.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "platform/xml/XMLNode.h"
#include "scenes/UpwardCalls.h"

ZV_CLASS_DEF(storetest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(storetest::Events, "scenes", dravik::scene::GpuScene)

namespace storetest {

using dravik::scene::GpuScene;
using dravik::scene::SceneController;

// May be called again within a test, for another view size or a fresh round.
void StoreFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("store").string();
    boot(w, h);
    using architecture::ScreenTable;
    ScreenTable::bind("Store", scenes::Store::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Events", Events::staticClass());
    scenes::UpwardCalls::install();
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

std::string StoreFixture::userRow(int coins, int fifty, int freeze, int audience) {
    // Coins travel as LifetimeScore and audiences as ShowStats.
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
    // Held weakly, so the fixture does not itself keep the menu alive.
    menuScreen = SceneController::state().currentScene;
    SceneController::transition(scenes::Store::staticClass(), 0, 1, false);
    frames(2);
    advance(2.5);
    // Null if another screen is current, so a test can check that the store really opened.
    return std::dynamic_pointer_cast<scenes::Store>(SceneController::state().currentScene);
}

} // namespace storetest
