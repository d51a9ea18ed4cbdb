#include "dravik/base/GpuContextController.h"
#include "dravik/base/Application.h"
#include "dravik/scene/Scene3D.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/native/DisplayList.h"
#include "platform/native/Loader3D.h"
#include "platform/render/Window.h"
#include <cmath>

namespace dravik::base {

using namespace platform::native;

std::shared_ptr<View3D> GpuContextController::view;
Object3DPtr GpuContextController::scene;
std::shared_ptr<Camera3D> GpuContextController::camera;
std::shared_ptr<GpuContext> GpuContextController::contextProxy;
GpuContextManager* GpuContextController::contextManager = nullptr;
std::function<void()> GpuContextController::callback;
std::shared_ptr<Stats3D> GpuContextController::stats;

namespace {
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework,
                                                   [] { GpuContextController::reset(); });
std::shared_ptr<scene::Scene3D> current3D;
} // namespace

void GpuContextController::init3D(std::function<void()> onReady) {
    auto& native = DisplayList::get().stage();
    if (Application::showStats) {
        stats = Stats3D::create();
        native->addChild(stats);
    }
    callback = std::move(onReady);
    // Every file parser of the import library is on; there is nothing to switch.
    if (Application::debug)
        platform::core::Log::debugLine("3D parsers: " + std::to_string(Loader3D::parserCount()));
    contextManager = &GpuContextManager::get();
    const auto& vp = Application::viewPort;
    contextManager->requestContext(int(std::lround(vp.width)), int(std::lround(vp.height)),
                                   [](std::shared_ptr<GpuContext> context) {
                                       if (!context) {
                                           platform::core::Log::warn("No GPU context for the 3D layer: it is left out");
                                       } else {
                                           contextProxy = context;
                                           scene = Object3D::create();
                                           camera = std::make_shared<Camera3D>();
                                           const auto& r = Application::viewPort;
                                           contextProxy->configureBackBuffer(int(std::lround(r.width)),
                                                                             int(std::lround(r.height)));
                                           view = std::make_shared<View3D>(contextProxy, scene, camera);
                                           view->setRect(r.x, r.y, r.width, r.height);
                                           view->addToWindow();
                                           if (stats) stats->watch(*view);
                                       }
                                       auto cb = callback;
                                       if (cb) cb();
                                   });
}

void GpuContextController::show(const std::shared_ptr<scene::Scene3D>& screen) {
    if (!screen || !scene) return;
    if (current3D) current3D->removeFromParent();
    current3D = screen;
    scene->addChild(screen);
    screen->ready();
    screen->script();
}

std::shared_ptr<scene::Scene3D> GpuContextController::shown() { return current3D; }

void GpuContextController::reset() {
    if (view) view->removeFromWindow();
    view.reset();
    scene.reset();
    camera.reset();
    contextProxy.reset();
    contextManager = nullptr;
    callback = nullptr;
    stats.reset();
    current3D.reset();
}

} // namespace dravik::base
