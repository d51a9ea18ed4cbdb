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
    // Display states.
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";
    // Idle modes.
    static constexpr const char* KEEP_AWAKE = "keepAwake";

    // The process-wide settings and shell state, each default written here once.
    struct State {
        // -- settings (the entry writes them before construction)
        std::optional<double> stageWidth, stageHeight;
        uint32_t color = 0;
        const ClassInfo* initialScene = nullptr;
        int fps = 60;
        std::string align = "topLeft", quality = "high", scaleMode = "noScale";
        std::string displayState; // "" = the platform default
        bool fullScreen = false, fullScreenNoStretch = false, stageFocusRect = false, alwaysInFront = false,
             executeInBackground = false;
        std::string idleMode = "normal";
        int antiAliasing = 1;
        bool multiTouch = true, handleLostContext = true, showStats = false, showNativeWindow = true,
             quitOnEscape = true, snapWindow = false;
        bool gestures = false, controlFocus = false, hints = false, with3D = false, displayListMode = false;
        int windowX = 10, windowY = 10, windowWidth = -1, windowHeight = -1;
        LifecycleHook onInvoke, onExit, onActivate, onDeactivate, onSuspend;
        // Run without a window: software drawing into memory (tests, screenshots).
        bool headless = false;

        // -- state the shell sets
        bool debug = false;
        std::string appName = "zorpvantle", version = "1.0.0", filename = "zorpvantle";
        bool visible = true;
        platform::display::Rectangle viewPort;
        // The engine stage (the whole screen) once the engine exists.
        std::shared_ptr<platform::display::Stage> engineStage;
        std::vector<std::shared_ptr<components::Component>> components;
        // The application-level widgets of the display-list mode, placed on the native stage.
        std::vector<std::shared_ptr<components::DisplayListComponent>> displayListComponents;
        std::vector<PropertySet> unscopedCustomizations; // with their widget classes below
        std::vector<const ClassInfo*> unscopedCustomizationClasses;
    };
    static State& settings();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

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
    // Forgets the display-list mode's drawing (tests).
    static void resetDisplayList();

protected:
    // Runs the steps from stage preparation to the root-created notification. The entry calls it
    // once its settings are written (construction order: settings, then the base).
    void prepare();

private:
    // A handle on this Application that a late callback keeps: it expires with the object.
    std::weak_ptr<Application*> owner() const { return token_; }
    // The Application behind the handle while it is alive and still the running entry, else null.
    static Application* alive(const std::weak_ptr<Application*>& owner);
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
    std::shared_ptr<Application*> token_;
};

} // namespace dravik::base
