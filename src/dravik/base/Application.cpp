#include "dravik/base/Application.h"
#if __has_include("dravik/components/Component.h")
#include "dravik/base/Root.h"
#include "dravik/components/Component.h"
#define ZV_HAVE_COMPONENT 1
#endif
#include "dravik/base/GpuContextController.h"
#include "dravik/device/Screen.h"
#include "dravik/device/System.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#if __has_include("dravik/scene/SceneController.h")
#include "dravik/scene/SceneController.h"
#define ZV_HAVE_SCENES 1
#endif
#include "dravik/utilities/SnapWindow.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/extensions/Invocation.h"
#include "platform/render/FrameStats.h"
#include "platform/display/Sprite.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/render/Window.h"
#include "platform/ui/FocusManager.h"
#include <algorithm>
#include <cmath>

namespace dravik::base {

using device::System;
using fullscreen::FullScreenExtension;
using platform::input::NativeStage;
using platform::render::Window;

namespace {
// What the running entry holds for the shell: none of it is a setting.
struct Running {
    Application* current = nullptr;
    std::shared_ptr<platform::display::Sprite> placeholderRoot;
    std::shared_ptr<platform::render::FrameStats> statsDisplay;
    int frameWorkHandle = 0;
    bool drawing = true;
    int invokeListener = 0;
};
Running& running() {
    static Running r;
    return r;
}
} // namespace

Application::State& Application::settings() {
    static State s;
    return s;
}

void Application::resetSettings() {
    Running& r = running();
    if (r.invokeListener) platform::extensions::Invocation::removeListener(r.invokeListener);
    platform::display::TextureData::setSmoothing(true);
    if (r.frameWorkHandle) platform::core::Runtime::get().removeFrameWork(r.frameWorkHandle);
    settings() = {};
    r = {};
}

Application* Application::current() { return running().current; }

Application::Application() : token_(std::make_shared<Application*>(this)) { running().current = this; }

Application::~Application() {
    if (running().current == this) running().current = nullptr;
}

Application* Application::alive(const std::weak_ptr<Application*>& owner) {
    auto token = owner.lock();
    return token && *token == current() ? *token : nullptr;
}

void Application::prepare() {
    if (prepared_) return;
    prepared_ = true;
    settings().debug = platform::core::Log::debug();
    // 3. full screen forces the display state; the default is the platform's.
    if (settings().displayState.empty()) settings().displayState = System::isMobile() ? FULL_SCREEN_INTERACTIVE : NORMAL;
    if (settings().fullScreen) settings().displayState = FULL_SCREEN_INTERACTIVE;
    // 4-5. The native stage and the window. The native stage here is the window's client area:
    // its content is always the engine's view, drawn from the top-left corner at the window's
    // own pixels, so `align` and `scaleMode` have nothing further to set, and the platform
    // draws no focus rectangle of its own (`stageFocusRect`): the UI controls show their focus.
    // `quality` chooses how scaled textures are filtered ("low": nearest texel, else smooth).
    auto& native = NativeStage::get();
    native.install();
    double W = settings().stageWidth.value_or(1080), H = settings().stageHeight.value_or(1920);
    auto& win = Window::get();
    platform::display::TextureData::setSmoothing(settings().quality != "low");
    // The back buffer's anti-aliasing is asked for before the window exists.
    win.setAntiAliasing(settings().antiAliasing);
    bool full = settings().displayState != NORMAL;
    int ow = full ? win.screenWidth() : int(W), oh = full ? win.screenHeight() : int(H);
    win.open(ow, oh, settings().headless, settings().appName);
    win.setFullScreen(full && !settings().headless);
    if (System::isDesktop()) win.setAlwaysInFront(settings().alwaysInFront);
    // 6. The idle mode: keeping the display awake switches the screen saver off. A desktop
    // runtime keeps running while in the background whatever `executeInBackground` says;
    // there is nothing to switch here.
    if (settings().idleMode == KEEP_AWAKE) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    // 8. A windowed start sizes and places the window.
    if (!full) {
        int ww = (settings().windowWidth == -1 || settings().windowHeight == -1) ? int(W) : settings().windowWidth;
        int wh = (settings().windowWidth == -1 || settings().windowHeight == -1) ? int(H) : settings().windowHeight;
        setNativeWindow(ww, wh, settings().windowX, settings().windowY, settings().alwaysInFront);
    }
    // 9. Life-cycle hooks; the close hook only where there is a window. Invoke is the runtime's
    // launch (or relaunch) with arguments, which the event carries as its data.
    if (settings().onInvoke)
        running().invokeListener = platform::extensions::Invocation::addListener([](const platform::extensions::Invocation::Arguments& a) {
            platform::display::Event e(NativeStage::INVOKE, false, a);
            if (settings().onInvoke) settings().onInvoke(e);
        });
    if (settings().onDeactivate) native.addEventListener(NativeStage::DEACTIVATE, [](platform::display::Event& e) { if (settings().onDeactivate) settings().onDeactivate(e); });
    if (settings().onActivate) native.addEventListener(NativeStage::ACTIVATE, [](platform::display::Event& e) { if (settings().onActivate) settings().onActivate(e); });
    if (settings().onSuspend) native.addEventListener(NativeStage::SUSPEND, [](platform::display::Event& e) { if (settings().onSuspend) settings().onSuspend(e); });
    if (settings().onExit && !settings().headless) native.addEventListener(NativeStage::CLOSING, [](platform::display::Event& e) { if (settings().onExit) settings().onExit(e); });
    // 11. The view port: the design fitted into the display, centred.
    double fw = win.screenWidth(), fh = win.screenHeight();
    double s = std::min(fw / W, fh / H);
    settings().viewPort = {(fw - W * s) / 2, (fh - H * s) / 2, W * s, H * s};
    // 12. The engine, unless the program runs on the native display list.
    if (settings().with3D) GpuContextController::init3D([owner = owner()] {
        if (Application* app = alive(owner)) app->createEngine();
    });
    else if (settings().displayListMode) startDisplayList();
    else createEngine();
}

void Application::createEngine() {
    double W = settings().stageWidth.value_or(1080), H = settings().stageHeight.value_or(1920);
    auto& win = Window::get();
    // 1. Multi-touch and the handling of a lost GPU context.
    platform::input::TouchProcessor::get().setMultiTouch(settings().multiTouch);
    win.setHandleLostContext(settings().handleLostContext);
    if (settings().fullScreenNoStretch) {
        settings().engineStage = FullScreenExtension::createEngine(W, H, "center", "center", false);
        FullScreenExtension::setStageColor(settings().color);
    } else {
        settings().engineStage = platform::display::Stage::create(W, H, settings().color);
    }
    settings().engineStage->setColor(settings().color);
    platform::input::TouchProcessor::get().setRoot(settings().engineStage);
    // Pointer pixels to engine-stage units, through the view port the engine is drawn in.
    NativeStage::get().pixelToStage = [](double px, double py, double& x, double& y) {
        auto st = settings().engineStage;
        const auto vp = Window::get().viewport();
        if (!st || vp.width <= 0 || vp.height <= 0) { x = px; y = py; return; }
        x = (px - vp.x) * st->stageWidth() / vp.width;
        y = (py - vp.y) * st->stageHeight() / vp.height;
    };
    // The window's first size reaches the view before the root exists, so the geometry is
    // valid in ready().
    if (settings().fullScreenNoStretch) FullScreenExtension::onNativeResize(win.width(), win.height());
    NativeStage::get().addEventListener(NativeStage::RESIZE, [](platform::display::Event&) {
        auto& w = Window::get();
        int pw = 0, ph = 0;
        if (w.sdlWindow()) SDL_GetWindowSize(w.sdlWindow(), &pw, &ph);
        if (pw > 0 && ph > 0) {
            w.setSize(pw, ph);
            if (settings().fullScreenNoStretch) FullScreenExtension::onNativeResize(pw, ph);
        }
    });
    // Drawing: every frame in a window, unless nothing on screen changed; settings().headless only when a
    // picture is asked for.
    running().frameWorkHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Draw, [](double) {
        if (settings().engineStage && running().drawing) Window::get().present(settings().engineStage);
    });
    // 5. The statistics display, at the top left at twice its size (top right with the 3D
    // layer, whose own statistics take the top left).
    if (settings().showStats) {
        running().statsDisplay = platform::render::FrameStats::create();
        running().statsDisplay->setScale(2);
        settings().engineStage->addChild(running().statsDisplay);
        if (settings().with3D) running().statsDisplay->setX(settings().engineStage->stageWidth() - running().statsDisplay->width());
    }
    // The context and the root arrive as events after construction: on the next frame.
    auto once = std::make_shared<int>(0);
    *once = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Input, [owner = owner(), once](double) {
        platform::core::Runtime::get().removeFrameWork(*once);
        if (Application* app = alive(owner)) app->onContextCreated();
    });
}

void Application::onContextCreated() {
    // 3. Outside the no-stretch mode the design is fitted into the window on each resize,
    // beginning with the size it has now.
    if (!settings().fullScreenNoStretch) {
        NativeStage::get().addEventListener(NativeStage::RESIZE, [](platform::display::Event&) { onEngineResize(); });
        onEngineResize();
    }
    if (settings().snapWindow) utilities::SnapWindow::enableSnap();
    if (settings().gestures) enableGestures();
    if (settings().controlFocus) platform::ui::FocusManager::enableForStage(settings().engineStage);
    Window::get().setVisible(settings().showNativeWindow);
    // The root: a plain empty sprite, first child of the engine stage.
    running().placeholderRoot = platform::display::Sprite::create();
    settings().engineStage->addChildAt(running().placeholderRoot, 0);
    ready();
}

void Application::start(const ClassInfo* rootScene) {
    // The first screen opens once: a later start changes nothing.
    if (started_) return;
    if (settings().initialScene) rootScene = settings().initialScene;
    // Before ready() the placeholder root is not there yet (in the no-stretch mode the engine
    // stage already holds the inner stage's container, which must stay): try again in 0.1 s
    // (a tween-driven call, which a transition cancels).
    if (!settings().displayListMode && (!settings().engineStage || !running().placeholderRoot || running().placeholderRoot->parent() != settings().engineStage.get())) {
        platform::animation::Juggler::main().delayCall([owner = owner(), rootScene] {
            if (Application* app = alive(owner)) app->start(rootScene);
        }, 0.1);
        return;
    }
    started_ = true;
    if (running().placeholderRoot) running().placeholderRoot->removeFromParent();
    running().placeholderRoot.reset();
#ifdef ZV_HAVE_COMPONENT
    // Application-level widgets: placed, then given the unscoped customizations.
    for (auto& c : settings().components) {
        if (!settings().engineStage) break;
        settings().engineStage->addChild(c);
        applyUnscopedCustomizations(*c, c->classInfo());
    }
    placeDisplayListComponents();
#endif
    if (running().statsDisplay) settings().engineStage->addChild(running().statsDisplay); // above the application-level widgets
#ifdef ZV_HAVE_SCENES
    if (rootScene) scene::SceneController::transition(*rootScene, 0);
#endif
    if (System::isDesktop() && settings().quitOnEscape && !keyHandler_) {
        keyHandler_ = NativeStage::get().addEventListener(platform::display::Event::KEY_DOWN, [](platform::display::Event& e) {
            auto* k = dynamic_cast<platform::input::KeyboardEvent*>(&e);
            if (!k || k->keyCode() != platform::input::KeyboardEvent::ESCAPE) return;
            e.preventDefault();
            e.stopImmediatePropagation();
            Application::exit();
        });
    }
}

void Application::onEngineResize() {
    auto& win = Window::get();
    if (!settings().engineStage || !win.isOpen()) return;
    const double w = win.width(), h = win.height();
    const double W = settings().stageWidth.value_or(1080), H = settings().stageHeight.value_or(1920);
    const double s = std::min(w / W, h / H);
    settings().viewPort = {(w - W * s) / 2, (h - H * s) / 2, W * s, H * s};
    win.setViewport(settings().viewPort);
    settings().engineStage->setStageSize(W, H);
}

void Application::setWindowScale(double v) {
    auto& win = Window::get();
    double W = settings().stageWidth.value_or(1080), H = settings().stageHeight.value_or(1920);
    double s = std::min(win.screenWidth() / W, win.screenHeight() / H) * v;
    // Truncated to whole pixels (a hair of slack so 917.9999... counts as 918).
    settings().windowWidth = int(W * s + 1e-7);
    settings().windowHeight = int(H * s + 1e-7);
    windowScale_ = s;
}

void Application::setDisplayState(const std::string& displayState) {
    settings().displayState = displayState;
    Window::get().setFullScreen(displayState != NORMAL);
}

void Application::enableGestures() {
    if (settings().displayListMode || !settings().engineStage) return;
    // Gesture recognisers here read the engine's own touch events, and the engine stage answers
    // hit tests everywhere on the screen: there is nothing else to wire.
}

void Application::exit() {
    platform::core::Runtime::get().quit();
}

void Application::stopEngine() { running().drawing = false; }
void Application::startEngine() { running().drawing = true; }
bool Application::engineRunning() { return running().drawing; }

void Application::setNativeWindow(int width, int height, int x, int y, bool inFront, bool activate) {
    auto& win = Window::get();
    if (!win.isOpen()) {
        platform::animation::Juggler::main().delayCall([=] { setNativeWindow(width, height, x, y, inFront, activate); }, 0);
        return;
    }
    win.setSize(width, height);
    if (!settings().fullScreenNoStretch) {
        settings().viewPort = {0, 0, double(width), double(height)};
        win.setViewport(settings().viewPort);
    }
    win.setPosition(x, y);
    win.setAlwaysInFront(inFront);
    if (activate) win.activate();
    // The native stage's new size is a resize of the engine stage.
    if (settings().fullScreenNoStretch) FullScreenExtension::onNativeResize(win.width(), win.height());
    else onEngineResize();
}

bool Application::toggleFullScreen() {
    bool toFull = settings().displayState == NORMAL || settings().displayState.empty();
    settings().displayState = toFull ? FULL_SCREEN_INTERACTIVE : NORMAL;
    Window::get().setFullScreen(toFull);
    return toFull;
}

void Application::update(const std::string& path, const std::string& v) {
    platform::core::Log::debugLine("Updates are installed by the system's package manager: " + path + " " + v);
}

double Application::versionNumber() {
    // "1.2.3" -> 1.23: the first part, then the later parts as decimals in order.
    std::string digits;
    auto p = settings().version.find('.');
    std::string major = settings().version.substr(0, p);
    if (p != std::string::npos)
        for (char c : settings().version.substr(p + 1))
            if (c >= '0' && c <= '9') digits += c;
    try {
        return std::stod(major + (digits.empty() ? "" : "." + digits));
    } catch (...) {
        return 0;
    }
}

} // namespace dravik::base
