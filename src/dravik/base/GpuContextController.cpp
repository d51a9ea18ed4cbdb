/*
 * Builds the 3D layer in two steps and keeps it in one shared State. init3D stores the callback
 * and asks for a GPU context; the answer fills that state with scene, camera and view, then runs
 * the callback, with or without a context. show needs the scene made there and puts one screen at
 * a time into it, and reset takes the view off the window and empties the state.
 */
#include "dravik/base/GpuContextController.h"
#include "dravik/base/Application.h"
#include "dravik/scene/Scene3D.h"
#include "platform/core/Log.h"
#include "platform/native/DisplayList.h"
#include "platform/native/Loader3D.h"
#include "platform/render/Window.h"
#include <cmath>

namespace dravik::base {

using namespace platform::native;

void GpuContextController::init3D(std::function<void()> onReady) {
    auto& native = DisplayList::get().stage();
    if (Application::settings().showStats) {
        state().stats = Stats3D::create();
        native->addChild(state().stats);
    }
    // Stored before the request, because the lambda below captures nothing and finds what it needs
    // in the shared state.
    state().callback = std::move(onReady);
    // Every file parser of the import library is on; there is nothing to switch.
    if (Application::settings().debug)
        platform::core::Log::debugLine("3D parsers: " + std::to_string(Loader3D::parserCount()));
    state().contextManager = &GpuContextManager::get();
    const auto& vp = Application::settings().viewPort;
    state().contextManager->requestContext(int(std::lround(vp.width)), int(std::lround(vp.height)),
                                   [](std::shared_ptr<GpuContext> context) {
                                       if (!context) {
                                           platform::core::Log::warn("No GPU context for the 3D layer: it is left out");
                                       } else {
                                           state().contextProxy = context;
                                           state().scene = Object3D::create();
                                           state().camera = std::make_shared<Camera3D>();
                                           const auto& r = Application::settings().viewPort;
                                           // The back buffer takes whole numbers, so 799.5 becomes
                                           // 800, while the view below gets the unrounded
                                           // rectangle.
                                           state().contextProxy->configureBackBuffer(int(std::lround(r.width)),
                                                                             int(std::lround(r.height)));
                                           state().view = std::make_shared<View3D>(state().contextProxy, state().scene, state().camera);
                                           state().view->setRect(r.x, r.y, r.width, r.height);
                                           state().view->addToWindow();
                                           if (state().stats) state().stats->watch(*state().view);
                                       }
                                       // Called through a local copy, so a callback that calls
                                       // reset() does not destroy the function it is running in.
                                       auto cb = state().callback;
                                       if (cb) cb();
                                   });
}

void GpuContextController::show(const std::shared_ptr<scene::Scene3D>& screen) {
    // Without a scene the call does nothing, and shown() keeps its old value.
    if (!screen || !state().scene) return;
    if (state().current3D) state().current3D->removeFromParent();
    // Set before ready() and script(), so shown() already returns the new screen inside both.
    state().current3D = screen;
    state().scene->addChild(screen);
    screen->ready();
    screen->script();
}

std::shared_ptr<scene::Scene3D> GpuContextController::shown() { return state().current3D; }

GpuContextController::State& GpuContextController::state() {
    static State s;
    return s;
}

void GpuContextController::reset() {
    if (state().view) state().view->removeFromWindow();
    // Members are assigned in declaration order, so the view is let go before the scene, camera
    // and context it was built from.
    state() = {};
}

} // namespace dravik::base
