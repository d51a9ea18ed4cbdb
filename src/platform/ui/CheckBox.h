#pragma once
#include "platform/ui/Control.h"
#include <functional>
#include <string>

namespace platform::ui {

// A box that a tap selects and deselects. It shows its up skin, and while selected its selected
// skin (when it has one) instead, with the check mark over it; a label may stand to its right.
// Every change of `selected` dispatches "change".
class CheckBox : public Control {
public:
    CheckBox();
    static std::shared_ptr<CheckBox> create() { return std::make_shared<CheckBox>(); }

    bool isSelected() const { return selected_; }
    void setSelected(bool on);
    // Whether a tap changes the selection (on by default).
    bool isToggle = true;
    // Whether taps reach the box.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);

    // The box's own size (the skins are stretched to it); the label is not part of it.
    void setBoxSize(double width, double height);
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }

    // Skins: the up skin shows always, unless a selected skin replaces it while selected. The
    // check mark shows only while selected, where it was placed.
    void setUpSkin(display::DisplayObjectPtr skin);
    void setSelectedSkin(display::DisplayObjectPtr skin);
    void setCheckMark(display::DisplayObjectPtr mark);
    const display::DisplayObjectPtr& upSkin() const { return up_; }
    const display::DisplayObjectPtr& selectedSkin() const { return selectedSkin_; }
    const display::DisplayObjectPtr& checkMark() const { return mark_; }

    // A label: a display object (a text field) placed `labelGap` right of the box, centred on
    // the box's height.
    void setLabel(display::DisplayObjectPtr label);
    const display::DisplayObjectPtr& label() const { return label_; }
    double labelGap = 5;

private:
    void refresh();
    void onTouch(display::Event& e);
    bool selected_ = false, enabled_ = true;
    double boxW_ = 25, boxH_ = 25;
    display::DisplayObjectPtr up_, selectedSkin_, mark_, label_;
};

using CheckBoxPtr = std::shared_ptr<CheckBox>;

} // namespace platform::ui
