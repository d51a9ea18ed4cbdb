#pragma once
#include "platform/display/Geometry.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include <memory>
#include <string>

namespace dravik::fullscreen {

class Stage;

// The engine's view of the whole screen without stretching: the engine stage is the visible
// screen in design units; the inner stage of the design size sits inside it, placed by gravity.
class FullScreenExtension {
    struct Token {};

public:
    explicit FullScreenExtension(Token) {}

    // Makes the engine once (a second call returns the first); throws std::invalid_argument
    // with the "Illegal ..." texts for a bad size or gravity.
    static std::shared_ptr<platform::display::Stage> createEngine(
        double width, double height, const std::string& horizontalGravity = "center",
        const std::string& verticalGravity = "center", bool manualSizing = false);

    static void resize(double width, double height, const std::string& horizontalGravity = "",
                       const std::string& verticalGravity = "", double newScreenWidth = 0,
                       double newScreenHeight = 0);
    // Called by the platform on each resize of the view, with the native size in pixels.
    static void onNativeResize(int nativeWidth, int nativeHeight);

    static platform::display::Point nativeToLocal(double x, double y);
    static platform::display::Point localToNative(double x, double y);
    static void pan(double x, double y);

    static bool autoResize();
    static void setAutoResize(bool on);
    static void setStageColor(uint32_t color);
    static bool showStageBounds();
    static void setShowStageBounds(bool on);

    static const std::string& stageHorizontalGravity();
    static const std::string& stageVerticalGravity();
    // The inner stage (null before createEngine).
    static std::shared_ptr<Stage> stage();
    // The engine stage (the whole screen) and the container between it and the inner stage.
    static std::shared_ptr<platform::display::Stage> engineStage();
    static std::shared_ptr<platform::display::Sprite> container();
    // The outline that `showStageBounds` shows (empty while it is off).
    static std::shared_ptr<platform::display::Sprite> boundsOutline();
    static bool created();

    static int screenLeft();
    static int screenTop();
    static int screenRight();
    static int screenBottom();
    static int screenWidth();
    static int screenHeight();
    static int nativeWidth();
    static int nativeHeight();
    static int stageLeft() { return 0; }
    static int stageTop() { return 0; }
    static int stageRight();
    static int stageBottom();
    static int stageWidth();
    static int stageHeight();
    // The engine's viewport in native pixels.
    static platform::display::Rectangle viewPort();

    static void reset();
};

} // namespace dravik::fullscreen
