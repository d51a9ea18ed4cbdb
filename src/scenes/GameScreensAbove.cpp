/*
 * Hands a player to the profile screen and runs the menu's leaving animation only while a Menu is
 * the current scene.
 */
#include "scenes/GameScreensAbove.h"
#include "dravik/scene/SceneController.h"
#include "scenes/Menu.h"
#include "scenes/profile/Profile.h"

namespace scenes {

void GameScreensAbove::setProfileUser(const UserPtr& user) { Profile::state().user = user; }

bool GameScreensAbove::menuAnimateOut(Step step) {
    auto menu = std::dynamic_pointer_cast<Menu>(dravik::scene::SceneController::state().currentScene);
    // No menu is current: `step` has not been run.
    if (!menu) return false;
    menu->animateOut(std::move(step));
    return true;
}

} // namespace scenes
