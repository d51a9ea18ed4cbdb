#pragma once
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include <memory>

namespace platform::ui {

class Control;

// Keyboard focus of the UI controls on one stage: at most one control has it. Setting a new
// focus takes it from the old control first ("focusOut"), then gives it to the new one
// ("focusIn"), then the manager dispatches "change".
class FocusManager : public display::EventDispatcher, public std::enable_shared_from_this<FocusManager> {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    // Turns focus management on for a stage and returns its manager (the same one when it is
    // already on).
    static std::shared_ptr<FocusManager> enableForStage(const std::shared_ptr<display::Stage>& stage);
    static void disableForStage(const display::Stage* stage);
    // The manager of a stage, or null when focus management is off there.
    static std::shared_ptr<FocusManager> forStage(const display::Stage* stage);

    // The control that has the focus, or null.
    std::shared_ptr<Control> focus() const;
    // Moves the focus; null takes it away. Nothing happens when `control` has it already.
    void setFocus(const std::shared_ptr<Control>& control);

    std::shared_ptr<display::Stage> stage() const { return stage_.lock(); }

    explicit FocusManager(std::weak_ptr<display::Stage> stage) : stage_(std::move(stage)) {}

protected:
    std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }

private:
    std::weak_ptr<display::Stage> stage_;
    std::weak_ptr<Control> focus_;
};

} // namespace platform::ui
