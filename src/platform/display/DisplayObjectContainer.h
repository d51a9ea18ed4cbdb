#pragma once
#include "platform/display/DisplayObject.h"
#include <vector>

namespace platform::display {

// An ordered list of children; the last is drawn on top.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    int numChildren() const { return int(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* child) const; // itself or a descendant

    // Adding a child that has another parent takes it from there first.
    virtual DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false);
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);

    Rectangle getBounds(const DisplayObject* target) override;
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;
    void dispose() override;

protected:
    void broadcastStage(const char* type) override;
    std::vector<DisplayObjectPtr> children_;
};

} // namespace platform::display
