#pragma once
#include "dravik/base/ClassInfo.h"
#include "platform/core/Value.h"
#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dravik::components {
class Component;
class DisplayListComponent;
}

namespace dravik::base {

using PropertySet = std::vector<std::pair<std::string, platform::core::Value>>;
using ClassList = std::vector<const ClassInfo*>;
using LifecycleHook = std::function<void(platform::display::Event&)>;

// The base of the program's entry: process-wide settings, start-up of the window and the scene
// graph, quitting and window placement. The entry sets the settings before constructing it.
class Application {
public:
    // -- settings (the entry writes them before construction)
    static std::optional<double> stageWidth, stageHeight;
    static uint32_t color;
    static const ClassInfo* initialScene;
    static int fps;
    static std::string align, quality, scaleMode;
    static std::string displayState; // "" = the platform default
    static bool fullScreen, fullScreenNoStretch, stageFocusRect, alwaysInFront, executeInBackground;
    static std::string idleMode;
    static int antiAliasing;
    static bool multiTouch, handleLostContext, showStats, showNativeWindow, quitOnEscape, snapWindow;
    static bool gestures, controlFocus, hints, with3D, displayListMode;
    static int windowX, windowY, windowWidth, windowHeight;
    static LifecycleHook onInvoke, onExit, onActivate, onDeactivate, onSuspend;
    // Run without a window: software drawing into memory (tests, screenshots).
    static bool headless;

    // Display states.
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";
    // Idle modes.
    static constexpr const char* KEEP_AWAKE = "keepAwake";

    // -- state the shell sets
    static bool debug;
    static std::string appName, version, filename;
    static bool visible;
    static platform::display::Rectangle viewPort;
    // The engine stage (the whole screen) once the engine exists.
    static std::shared_ptr<platform::display::Stage> engineStage;
    static std::vector<std::shared_ptr<components::Component>> components;
    // The application-level widgets of the display-list mode, placed on the native stage.
    static std::vector<std::shared_ptr<components::DisplayListComponent>> displayListComponents;
    static std::vector<PropertySet> unscopedCustomizations; // with their widget classes below
    static std::vector<const ClassInfo*> unscopedCustomizationClasses;

    Application();
    virtual ~Application();

    // Called once when the engine's root exists.
    virtual void ready() {}
    // Opens the first screen.
    virtual void start(const ClassInfo* rootScene = nullptr);

    // The window scale: writing v sizes the window to v times the largest scale at which the
    // design fits the display; reading gives that scale.
    double windowScale() const { return windowScale_; }
    void setWindowScale(double v);

    void setDisplayState(const std::string& state);
    void enableGestures();

    // Outside the no-stretch mode, on each resize of the engine stage: the design size fitted
    // into the window and centred becomes the view port; the engine stage keeps the design size.
    static void onEngineResize();

    static void exit();
    // Stops and restarts the engine's drawing (an application in the background draws nothing).
    static void stopEngine();
    static void startEngine();
    static bool engineRunning();
    static void setNativeWindow(int width, int height, int x = 0, int y = 0, bool alwaysInFront = false,
                                bool activate = false);
    static bool toggleFullScreen();
    // Desktop updates go through the system's package manager on this platform: nothing to do.
    static void update(const std::string& path, const std::string& version);
    static double versionNumber();
    static void pointBreak() {}

    // The widget registry.
    static void addComponent(const ClassInfo& component, std::optional<ClassList> scenes = std::nullopt,
                             std::optional<ClassList> excludedScenes = std::nullopt);
    static void customize(const ClassInfo& component, PropertySet properties,
                          std::optional<ClassList> scenes = std::nullopt);

    // The running entry (null before construction).
    static Application* current();
    // Puts every setting and all shell state back to the defaults (tests).
    static void resetSettings();

protected:
    // Runs the steps from stage preparation to the root-created notification. The entry calls it
    // once its settings are written (construction order: settings, then the base).
    void prepare();

private:
    void createEngine();
    void onContextCreated();
    // The start-up of the display-list mode: no engine, ready() 0.1 s later.
    void startDisplayList();
    // Places the application-level widgets of the display-list mode on the native stage.
    static void placeDisplayListComponents();
    // Gives a widget the unscoped customizations of its class.
    static void applyUnscopedCustomizations(platform::display::DisplayObject& widget, const ClassInfo& cls);
    double windowScale_ = 1;
    bool prepared_ = false;
    bool started_ = false;
    int keyHandler_ = 0;
};

} // namespace dravik::base
