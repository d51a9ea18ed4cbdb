/*
 * Keeps a process-wide list with one focus manager per stage and moves the focus between controls.
 * A lookup first drops the entries of dead stages, then compares stage addresses. The manager
 * holds its control weakly and asks it whether it still has the focus.
 */
#include "platform/ui/FocusManager.h"
#include "platform/ui/Control.h"
#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {
struct StageManager {
    std::weak_ptr<display::Stage> stage;
    const display::Stage* key;
    std::shared_ptr<FocusManager> manager;
};
std::vector<StageManager>& managers() {
    static std::vector<StageManager> v;
    return v;
}
void dropDead() {
    auto& v = managers();
    v.erase(std::remove_if(v.begin(), v.end(), [](const StageManager& e) { return e.stage.expired(); }), v.end());
}
} // namespace

std::shared_ptr<FocusManager> FocusManager::enableForStage(const std::shared_ptr<display::Stage>& stage) {
    if (!stage) return nullptr;
    if (auto m = forStage(stage.get())) return m;
    auto m = std::make_shared<FocusManager>(stage);
    managers().push_back({stage, stage.get(), m});
    return m;
}

void FocusManager::disableForStage(const display::Stage* stage) {
    dropDead();
    auto& v = managers();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const StageManager& e) { return e.key == stage; }), v.end());
}

std::shared_ptr<FocusManager> FocusManager::forStage(const display::Stage* stage) {
    if (!stage) return nullptr;
    // This must come before the search: a new stage may get the address of a dead one and would
    // then match its old entry.
    dropDead();
    for (auto& e : managers())
        if (e.key == stage) return e.manager;
    return nullptr;
}

std::shared_ptr<Control> FocusManager::focus() const {
    auto c = focus_.lock();
    // A control that gave its focus up by itself no longer counts.
    return c && c->hasFocus() ? c : nullptr;
}

void FocusManager::setFocus(const std::shared_ptr<Control>& control) {
    auto old = focus();
    if (old == control) return;
    // A control that cannot take the focus leaves the old one in place.
    if (control && !control->isFocusEnabled()) return;
    auto keep = shared_from_this();
    // Stored before the old control is told, so a "focusOut" listener that calls focus() no longer
    // finds the old control.
    focus_ = control;
    if (old) old->loseFocus();
    if (control) control->receiveFocus();
    dispatchEventWith(display::Event::CHANGE);
}


void FocusManager::reset() { managers().clear(); }
} // namespace platform::ui
