/*
 * Gives 3D screens the same cue counting and change requests as the other screen bases, without
 * any widget building.
 */
#include "dravik/scene/Scene3D.h"
#include "dravik/tools/Hints.h"
#include "dravik/scene/SceneController.h"

namespace dravik::scene {

void Scene3D::script() {
    tools::Hints::removeAllHints();
    ++cue;
}

void Scene3D::transition(const base::ClassInfo& to, int type, double timeScale, bool removeOnComplete) {
    SceneController::transition(to, type, timeScale, removeOnComplete);
}

} // namespace dravik::scene
