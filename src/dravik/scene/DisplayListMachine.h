#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/DisplayListScene.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/native/Sprite.h"
#include <memory>
#include <vector>

namespace dravik::scene {

// The scene machine's changes of screen in the display-list mode: the same requests, history
// and kinds as on the scene graph, with the screens on the native stage. Each incoming screen is
// wrapped in a new plain native sprite at the stage centre (the screen at minus the centre
// inside it) that takes no mouse input and sees its screen through a perspective projection of
// 45 degrees centred on the stage; the kinds animate the wrappers, with angles in degrees.
// Screens are made untouchable by switching their mouse input off. Outgoing screens are taken
// off the stage (or kept), never disposed of.
class DisplayListMachine {
public:
    static constexpr double kFieldOfView = 45;

    struct State {
        // The screen most recently requested.
        std::shared_ptr<DisplayListScene> currentScene;
    };
    static State& state();

    // Called by SceneController::transition once the request is accepted for consideration.
    static void transition(const base::ClassInfo& to, int type, double timeScale, bool removeOnComplete,
                           const std::shared_ptr<platform::display::DisplayObjectContainer>& container);
    static void transitionComplete();
    static bool manualPending();
    static void disposeScene(const base::ClassInfo& scene);
    static const std::vector<std::shared_ptr<DisplayListScene>>& keptScenes();
    // The wrapper a screen sits in (null when it is in none).
    static std::shared_ptr<platform::native::Sprite> wrapperOf(const DisplayListScene& screen);
    static void reset();

private:
    static void finish(std::shared_ptr<DisplayListScene> outgoing, bool removeOnComplete);
};

} // namespace dravik::scene
