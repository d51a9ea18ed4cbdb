#pragma once
#include "platform/display/Sprite.h"

namespace platform::ui {

class FocusManager;

// Base of the UI controls: a container that can take the keyboard focus. Focus goes through the
// focus manager of the control's stage when one is enabled there, else straight to the control.
// The control dispatches "focusIn" and "focusOut" as its focus changes, and loses the focus
// when it leaves the stage.
class Control : public display::Sprite {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    Control();
    ~Control() override;

    bool isFocusEnabled() const { return focusEnabled_; }
    void setIsFocusEnabled(bool on);
    bool hasFocus() const { return focused_; }

    // Takes the focus (through the stage's focus manager when there is one). A control whose
    // focus is not enabled ignores it.
    void setFocus();
    // Gives the focus up.
    void clearFocus();

    // The focus manager of the stage this control is on, or null.
    std::shared_ptr<FocusManager> focusManager() const;

protected:
    friend class FocusManager;
    // Called when the focus arrives and leaves, before the event is dispatched.
    virtual void focusGained() {}
    virtual void focusLost() {}

private:
    void receiveFocus();
    void loseFocus();
    bool focusEnabled_ = true;
    bool focused_ = false;
};

using ControlPtr = std::shared_ptr<Control>;

} // namespace platform::ui
