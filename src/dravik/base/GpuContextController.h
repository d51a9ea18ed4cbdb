#pragma once
#include "platform/native/GpuContext.h"
#include "platform/native/GpuContextManager.h"
#include "platform/native/Object3D.h"
#include "platform/native/Stats3D.h"
#include "platform/native/View3D.h"
#include <functional>
#include <memory>

namespace dravik::scene {
class Scene3D;
}

namespace dravik::base {

// Sets up the optional 3D layer: a 3D view that shares the GPU context with the engine. Once
// the shared context exists, every frame of the window clears it, draws the engine's frame,
// renders the 3D view over it and presents; the native display list comes on top.
class GpuContextController {
public:
    struct State {
        std::shared_ptr<platform::native::View3D> view;
        platform::native::Object3DPtr scene;
        std::shared_ptr<platform::native::Camera3D> camera;
        std::shared_ptr<platform::native::GpuContext> contextProxy;
        platform::native::GpuContextManager* contextManager = nullptr;
        std::function<void()> callback;
        // The statistics display (with `showStats`).
        std::shared_ptr<platform::native::Stats3D> stats;
        // The Scene3D shown in the 3D scene; let go last on a reset, after the scene that holds it.
        std::shared_ptr<scene::Scene3D> current3D;
    };
    static State& state();

    // Takes a shared context and, once it exists, makes the scene, camera and view at
    // `viewPort`, then runs `onReady` (the start-up's engine creation). Where no GPU context
    // can be had, `onReady` still runs, without a 3D layer.
    static void init3D(std::function<void()> onReady);

    // A Scene3D is shown by becoming the 3D scene's content: it replaces the one shown before
    // (which gets no call) and then gets ready() and script().
    static void show(const std::shared_ptr<scene::Scene3D>& screen);
    static std::shared_ptr<scene::Scene3D> shown();

    static void reset();
};

} // namespace dravik::base
