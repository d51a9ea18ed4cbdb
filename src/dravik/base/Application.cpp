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
#include "platform/core/Reset.h"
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

// ---- settings
std::optional<double> Application::stageWidth, Application::stageHeight;
uint32_t Application::color = 0;
const ClassInfo* Application::initialScene = nullptr;
int Application::fps = 60;
std::string Application::align = "topLeft", Application::quality = "high", Application::scaleMode = "noScale";
std::string Application::displayState;
bool Application::fullScreen = false, Application::fullScreenNoStretch = false, Application::stageFocusRect = false;
bool Application::alwaysInFront = false, Application::executeInBackground = false;
std::string Application::idleMode = "normal";
int Application::antiAliasing = 1;
bool Application::multiTouch = true, Application::handleLostContext = true, Application::showStats = false;
bool Application::showNativeWindow = true, Application::quitOnEscape = true, Application::snapWindow = false;
bool Application::gestures = false, Application::controlFocus = false, Application::hints = false;
bool Application::with3D = false, Application::displayListMode = false;
int Application::windowX = 10, Application::windowY = 10, Application::windowWidth = -1, Application::windowHeight = -1;
LifecycleHook Application::onInvoke, Application::onExit, Application::onActivate, Application::onDeactivate,
    Application::onSuspend;
bool Application::headless = false;

// ---- shell state
bool Application::debug = false;
std::string Application::appName = "zorpvantle", Application::version = "1.0.0", Application::filename = "zorpvantle";
bool Application::visible = true;
platform::display::Rectangle Application::viewPort;
std::shared_ptr<platform::display::Stage> Application::engineStage;
std::vector<std::shared_ptr<components::Component>> Application::components;
std::vector<std::shared_ptr<components::DisplayListComponent>> Application::displayListComponents;
std::vector<PropertySet> Application::unscopedCustomizations;
std::vector<const ClassInfo*> Application::unscopedCustomizationClasses;

namespace {
Application* currentApp = nullptr;
std::shared_ptr<platform::display::Sprite> placeholderRoot;
std::shared_ptr<platform::render::FrameStats> statsDisplay;
int frameWorkHandle = 0;
bool drawing = true;
int invokeListener = 0;
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] { Application::resetSettings(); });
} // namespace

void Application::resetSettings() {
    stageWidth.reset();
    stageHeight.reset();
    color = 0;
    initialScene = nullptr;
    fps = 60;
    align = "topLeft";
    quality = "high";
    scaleMode = "noScale";
    displayState.clear();
    fullScreen = fullScreenNoStretch = stageFocusRect = alwaysInFront = executeInBackground = false;
    idleMode = "normal";
    antiAliasing = 1;
    multiTouch = handleLostContext = showNativeWindow = quitOnEscape = true;
    showStats = snapWindow = gestures = controlFocus = hints = with3D = displayListMode = false;
    windowX = windowY = 10;
    windowWidth = windowHeight = -1;
    onInvoke = onExit = onActivate = onDeactivate = onSuspend = nullptr;
    headless = false;
    debug = false;
    visible = true;
    viewPort = {};
    engineStage.reset();
    components.clear();
    displayListComponents.clear();
    unscopedCustomizations.clear();
    unscopedCustomizationClasses.clear();
    placeholderRoot.reset();
    statsDisplay.reset();
    if (invokeListener) platform::extensions::Invocation::removeListener(invokeListener);
    invokeListener = 0;
    platform::display::TextureData::setSmoothing(true);
    if (frameWorkHandle) platform::core::Runtime::get().removeFrameWork(frameWorkHandle);
    frameWorkHandle = 0;
    drawing = true;
    currentApp = nullptr;
}

Application* Application::current() { return currentApp; }

Application::Application() { currentApp = this; }

Application::~Application() {
    if (currentApp == this) currentApp = nullptr;
}

void Application::prepare() {
    if (prepared_) return;
    prepared_ = true;
    debug = platform::core::Log::debug();
    // 3. full screen forces the display state; the default is the platform's.
    if (displayState.empty()) displayState = System::isMobile() ? FULL_SCREEN_INTERACTIVE : NORMAL;
    if (fullScreen) displayState = FULL_SCREEN_INTERACTIVE;
    // 4-5. The native stage and the window. The native stage here is the window's client area:
    // its content is always the engine's view, drawn from the top-left corner at the window's
    // own pixels, so `align` and `scaleMode` have nothing further to set, and the platform
    // draws no focus rectangle of its own (`stageFocusRect`): the UI controls show their focus.
    // `quality` chooses how scaled textures are filtered ("low": nearest texel, else smooth).
    auto& native = NativeStage::get();
    native.install();
    double W = stageWidth.value_or(1080), H = stageHeight.value_or(1920);
    auto& win = Window::get();
    platform::display::TextureData::setSmoothing(quality != "low");
    // The back buffer's anti-aliasing is asked for before the window exists.
    win.setAntiAliasing(antiAliasing);
    bool full = displayState != NORMAL;
    int ow = full ? win.screenWidth() : int(W), oh = full ? win.screenHeight() : int(H);
    win.open(ow, oh, headless, appName);
    win.setFullScreen(full && !headless);
    if (System::isDesktop()) win.setAlwaysInFront(alwaysInFront);
    // 6. The idle mode: keeping the display awake switches the screen saver off. A desktop
    // runtime keeps running while in the background whatever `executeInBackground` says;
    // there is nothing to switch here.
    if (idleMode == KEEP_AWAKE) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    // 8. A windowed start sizes and places the window.
    if (!full) {
        int ww = (windowWidth == -1 || windowHeight == -1) ? int(W) : windowWidth;
        int wh = (windowWidth == -1 || windowHeight == -1) ? int(H) : windowHeight;
        setNativeWindow(ww, wh, windowX, windowY, alwaysInFront);
    }
    // 9. Life-cycle hooks; the close hook only where there is a window. Invoke is the runtime's
    // launch (or relaunch) with arguments, which the event carries as its data.
    if (onInvoke)
        invokeListener = platform::extensions::Invocation::addListener([](const platform::extensions::Invocation::Arguments& a) {
            platform::display::Event e(NativeStage::INVOKE, false, a);
            if (onInvoke) onInvoke(e);
        });
    if (onDeactivate) native.addEventListener(NativeStage::DEACTIVATE, [](platform::display::Event& e) { if (onDeactivate) onDeactivate(e); });
    if (onActivate) native.addEventListener(NativeStage::ACTIVATE, [](platform::display::Event& e) { if (onActivate) onActivate(e); });
    if (onSuspend) native.addEventListener(NativeStage::SUSPEND, [](platform::display::Event& e) { if (onSuspend) onSuspend(e); });
    if (onExit && !headless) native.addEventListener(NativeStage::CLOSING, [](platform::display::Event& e) { if (onExit) onExit(e); });
    // 11. The view port: the design fitted into the display, centred.
    double fw = win.screenWidth(), fh = win.screenHeight();
    double s = std::min(fw / W, fh / H);
    viewPort = {(fw - W * s) / 2, (fh - H * s) / 2, W * s, H * s};
    // 12. The engine, unless the program runs on the native display list.
    auto self = this;
    if (with3D) GpuContextController::init3D([self] {
        if (currentApp == self) self->createEngine();
    });
    else if (displayListMode) startDisplayList();
    else createEngine();
}

void Application::createEngine() {
    double W = stageWidth.value_or(1080), H = stageHeight.value_or(1920);
    auto& win = Window::get();
    // 1. Multi-touch and the handling of a lost GPU context.
    platform::input::TouchProcessor::get().setMultiTouch(multiTouch);
    win.setHandleLostContext(handleLostContext);
    if (fullScreenNoStretch) {
        engineStage = FullScreenExtension::createEngine(W, H, "center", "center", false);
        FullScreenExtension::setStageColor(color);
    } else {
        engineStage = platform::display::Stage::create(W, H, color);
    }
    engineStage->setColor(color);
    platform::input::TouchProcessor::get().setRoot(engineStage);
    // Pointer pixels to engine-stage units, through the view port the engine is drawn in.
    NativeStage::get().pixelToStage = [](double px, double py, double& x, double& y) {
        auto st = engineStage;
        const auto vp = Window::get().viewport();
        if (!st || vp.width <= 0 || vp.height <= 0) { x = px; y = py; return; }
        x = (px - vp.x) * st->stageWidth() / vp.width;
        y = (py - vp.y) * st->stageHeight() / vp.height;
    };
    // The window's first size reaches the view before the root exists, so the geometry is
    // valid in ready().
    if (fullScreenNoStretch) FullScreenExtension::onNativeResize(win.width(), win.height());
    NativeStage::get().addEventListener(NativeStage::RESIZE, [](platform::display::Event&) {
        auto& w = Window::get();
        int pw = 0, ph = 0;
        if (w.sdlWindow()) SDL_GetWindowSize(w.sdlWindow(), &pw, &ph);
        if (pw > 0 && ph > 0) {
            w.setSize(pw, ph);
            if (fullScreenNoStretch) FullScreenExtension::onNativeResize(pw, ph);
        }
    });
    // Drawing: every frame in a window, unless nothing on screen changed; headless only when a
    // picture is asked for.
    frameWorkHandle = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Draw, [](double) {
        if (engineStage && drawing) Window::get().present(engineStage);
    });
    // 5. The statistics display, at the top left at twice its size.
    if (showStats) {
        statsDisplay = platform::render::FrameStats::create();
        statsDisplay->setScale(2);
        engineStage->addChild(statsDisplay);
    }
    // The context and the root arrive as events after construction: on the next frame.
    auto self = this;
    auto once = std::make_shared<int>(0);
    *once = platform::core::Runtime::get().addFrameWork(platform::core::Phase::Input, [self, once](double) {
        platform::core::Runtime::get().removeFrameWork(*once);
        if (currentApp != self) return;
        self->onContextCreated();
    });
}

void Application::onContextCreated() {
    // 3. Outside the no-stretch mode the design is fitted into the window on each resize,
    // beginning with the size it has now.
    if (!fullScreenNoStretch) {
        NativeStage::get().addEventListener(NativeStage::RESIZE, [](platform::display::Event&) { onEngineResize(); });
        onEngineResize();
    }
    if (snapWindow) utilities::SnapWindow::enableSnap();
    if (gestures) enableGestures();
    if (controlFocus) platform::ui::FocusManager::enableForStage(engineStage);
    Window::get().setVisible(showNativeWindow);
    // The root: a plain empty sprite, first child of the engine stage.
    placeholderRoot = platform::display::Sprite::create();
    engineStage->addChildAt(placeholderRoot, 0);
    ready();
}

void Application::start(const ClassInfo* rootScene) {
    // The first screen opens once: a later start changes nothing.
    if (started_) return;
    if (initialScene) rootScene = initialScene;
    // Before ready() the placeholder root is not there yet (in the no-stretch mode the engine
    // stage already holds the inner stage's container, which must stay): try again in 0.1 s
    // (a tween-driven call, which a transition cancels).
    if (!displayListMode && (!engineStage || !placeholderRoot || placeholderRoot->parent() != engineStage.get())) {
        auto self = this;
        platform::animation::Juggler::main().delayCall([self, rootScene] {
            if (currentApp == self) self->start(rootScene);
        }, 0.1);
        return;
    }
    started_ = true;
    if (placeholderRoot) placeholderRoot->removeFromParent();
    placeholderRoot.reset();
#ifdef ZV_HAVE_COMPONENT
    // Application-level widgets: placed, then given the unscoped customizations.
    for (auto& c : components) {
        if (!engineStage) break;
        engineStage->addChild(c);
        applyUnscopedCustomizations(*c, c->classInfo());
    }
    placeDisplayListComponents();
#endif
    if (statsDisplay) engineStage->addChild(statsDisplay); // above the application-level widgets
#ifdef ZV_HAVE_SCENES
    if (rootScene) scene::SceneController::transition(*rootScene, 0);
#endif
    if (System::isDesktop() && quitOnEscape && !keyHandler_) {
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
    if (!engineStage || !win.isOpen()) return;
    const double w = win.width(), h = win.height();
    const double W = stageWidth.value_or(1080), H = stageHeight.value_or(1920);
    const double s = std::min(w / W, h / H);
    viewPort = {(w - W * s) / 2, (h - H * s) / 2, W * s, H * s};
    win.setViewport(viewPort);
    engineStage->setStageSize(W, H);
}

void Application::setWindowScale(double v) {
    auto& win = Window::get();
    double W = stageWidth.value_or(1080), H = stageHeight.value_or(1920);
    double s = std::min(win.screenWidth() / W, win.screenHeight() / H) * v;
    // Truncated to whole pixels (a hair of slack so 917.9999... counts as 918).
    windowWidth = int(W * s + 1e-7);
    windowHeight = int(H * s + 1e-7);
    windowScale_ = s;
}

void Application::setDisplayState(const std::string& state) {
    displayState = state;
    Window::get().setFullScreen(state != NORMAL);
}

void Application::enableGestures() {
    if (displayListMode || !engineStage) return;
    // Gesture recognisers here read the engine's own touch events, and the engine stage answers
    // hit tests everywhere on the screen: there is nothing else to wire.
}

void Application::exit() {
    platform::core::Runtime::get().quit();
}

void Application::stopEngine() { drawing = false; }
void Application::startEngine() { drawing = true; }
bool Application::engineRunning() { return drawing; }

void Application::setNativeWindow(int width, int height, int x, int y, bool inFront, bool activate) {
    auto& win = Window::get();
    if (!win.isOpen()) {
        platform::animation::Juggler::main().delayCall([=] { setNativeWindow(width, height, x, y, inFront, activate); }, 0);
        return;
    }
    win.setSize(width, height);
    if (!fullScreenNoStretch) {
        viewPort = {0, 0, double(width), double(height)};
        win.setViewport(viewPort);
    }
    win.setPosition(x, y);
    win.setAlwaysInFront(inFront);
    if (activate) win.activate();
    // The native stage's new size is a resize of the engine stage.
    if (fullScreenNoStretch) FullScreenExtension::onNativeResize(win.width(), win.height());
    else onEngineResize();
}

bool Application::toggleFullScreen() {
    bool toFull = displayState == NORMAL || displayState.empty();
    displayState = toFull ? FULL_SCREEN_INTERACTIVE : NORMAL;
    Window::get().setFullScreen(toFull);
    return toFull;
}

void Application::update(const std::string& path, const std::string& v) {
    platform::core::Log::debugLine("Updates are installed by the system's package manager: " + path + " " + v);
}

double Application::versionNumber() {
    // "1.2.3" -> 1.23: the first part, then the later parts as decimals in order.
    std::string digits;
    auto p = version.find('.');
    std::string major = version.substr(0, p);
    if (p != std::string::npos)
        for (char c : version.substr(p + 1))
            if (c >= '0' && c <= '9') digits += c;
    try {
        return std::stod(major + (digits.empty() ? "" : "." + digits));
    } catch (...) {
        return 0;
    }
}

} // namespace dravik::base
