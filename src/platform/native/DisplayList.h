#pragma once
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include <memory>

namespace platform::native {

// The runtime's native display list: a retained tree of native objects under the native stage,
// beside the GPU scene graph and drawn above it (and above the 3D view) in every frame, in the
// same renderer. Unless it is given a size of its own, the stage is the window: one unit per
// pixel, resized with it. A stage of a fixed size is scaled onto the window. A press and a
// release of the mouse on the same object send that object a bubbling "click", after bubbling
// "mouseDown" and "mouseUp" events; objects whose mouse input is off pass them to their parent.
class DisplayList {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    // Drawing order among the window's layers: the 3D view is drawn below the native objects.
    static constexpr int kLayerOrder = 100;

    static DisplayList& get();

    // The native stage; made and drawn from the first call on.
    const std::shared_ptr<display::Stage>& stage();
    // Gives the stage a fixed size, scaled onto the window (0 x 0: the window's size again).
    void setSize(double width, double height);
    bool followsWindow() const { return followWindow_; }

    // A press and a release at a point of the stage (what the window's mouse events become).
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);

    // Takes everything off the stage and stops drawing and listening (the test reset).
    void reset();

private:
    DisplayList() = default;
    void install();
    display::DisplayObject* hit(double x, double y);
    std::shared_ptr<display::Stage> stage_;
    void fitToWindow();
    bool followWindow_ = true;
    int layer_ = 0, downListener_ = 0, upListener_ = 0;
    std::weak_ptr<display::DisplayObject> pressed_;
};

} // namespace platform::native
