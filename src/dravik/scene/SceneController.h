#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/TransitionKinds.h"
#include "dravik/scene/Transitions.h"
#include "platform/display/DisplayObjectContainer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dravik::scene {

// The scene machine: one screen at a time, changed with an animated transition. The incoming
// screen is made (or taken from the kept screens), placed, animated in, and the outgoing one is
// disposed of or hidden and kept for reuse.
class SceneController {
public:
    // The scene machine's fields, each default written once; a reset puts them all back.
    struct State {
        // True from an accepted request until its finish step begins.
        bool isTransitioning = false;
        // The screen most recently requested.
        std::shared_ptr<GpuScene> currentScene;
        // The class of the accepted request before the current one (null before the second).
        const base::ClassInfo* previousScene = nullptr;
        // The class of every accepted request, in order.
        std::vector<const base::ClassInfo*> sceneList;
        // Off-screen positions of the sliding kinds, fixed at the first transition.
        int32_t stageTop = 0, stageBottom = 0, stageLeft = 0, stageRight = 0;
        // Copy of the display-list setting, taken at first use. This game runs on the engine only.
        bool DISPLAY_LIST_MODE = false;
        // The source of RANDOM: a uniform number in [0, 1).
        std::function<double()> random;
    };
    static State& state();

    // Requests a change to a screen of class `to`. Dropped while a transition runs.
    static void transition(const base::ClassInfo& to, int transitionType = Transitions::NONE, double timeScale = 1,
                           bool removeOnComplete = true);
    // Ends the pending manual transition (nothing when none is pending).
    static void transitionComplete();
    // Takes the first kept screen of class `scene` (or derived) out of the kept list, removes it
    // and disposes of it.
    static void disposeScene(const base::ClassInfo& scene);

    // The screens left with keep-alive, in the order they were kept.
    static const std::vector<std::shared_ptr<GpuScene>>& keptScenes();
    // The screen container (null before the first transition).
    static std::shared_ptr<platform::display::DisplayObjectContainer> container();
    // Whether a manual transition waits for transitionComplete().
    static bool manualPending();

    // Puts the machine back to its initial state (tests).
    static void reset();

    // Where the sliding kinds go, with angles in the given unit.
    static TransitionKinds::Geometry geometry(double quarterTurn);

private:
    static bool setUp();
    static void finish(std::shared_ptr<GpuScene> outgoing, bool removeOnComplete);
};

} // namespace dravik::scene
