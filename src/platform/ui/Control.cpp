/*
 * Moves the keyboard focus on and off one control. setFocus and clearFocus go through the stage's
 * manager when there is one, and it calls back receiveFocus or loseFocus; without a manager the
 * control calls them itself. Both change focused_ before the hook and the event, so a repeated
 * call from inside either returns at once.
 */
#include "platform/ui/Control.h"
#include "platform/display/Stage.h"
#include "platform/ui/FocusManager.h"

namespace platform::ui {

Control::Control() {
    // The listener belongs to this object and is only ever called while it is alive.
    addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event&) { clearFocus(); });
}

Control::~Control() = default;

void Control::setIsFocusEnabled(bool on) {
    focusEnabled_ = on;
    if (!on) clearFocus();
}

std::shared_ptr<FocusManager> Control::focusManager() const { return FocusManager::forStage(stage()); }

void Control::setFocus() {
    if (!focusEnabled_) return;
    auto self = std::static_pointer_cast<Control>(weak_from_this().lock());
    if (auto m = focusManager(); m && self) m->setFocus(self);
    else receiveFocus();
}

void Control::clearFocus() {
    if (!focused_) return;
    auto m = focusManager();
    if (m && m->focus().get() == this) m->setFocus(nullptr);
    else loseFocus();
}

void Control::receiveFocus() {
    if (focused_) return;
    // Holds a reference, so a hook or listener that drops the last owner cannot destroy the
    // control before the event is sent.
    auto keep = weak_from_this().lock();
    focused_ = true;
    focusGained();
    dispatchEventWith(FOCUS_IN);
}

void Control::loseFocus() {
    if (!focused_) return;
    auto keep = weak_from_this().lock();
    focused_ = false;
    focusLost();
    dispatchEventWith(FOCUS_OUT);
}

} // namespace platform::ui
