/*
 * A two-state control built from optional skins, a mark and a label held as children. Setters and
 * taps change the state or the parts, and refresh then brings sizes, visibility and label position
 * in line. A tap goes through the same setter as code does, so both announce a change alike.
 */
#include "platform/ui/CheckBox.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

namespace platform::ui {

using display::DisplayObjectPtr;

CheckBox::CheckBox() {
    // The listener belongs to this object and only runs while it is alive.
    addEventListener(display::Event::TOUCH, [this](display::Event& e) { onTouch(e); });
}

void CheckBox::setSelected(bool on) {
    // Setting the present state sends no event, so a listener may set it again without looping.
    if (on == selected_) return;
    // A CHANGE listener may drop the last reference to this box; this one keeps it alive until the
    // dispatch has returned.
    auto keep = weak_from_this().lock();
    selected_ = on;
    refresh();
    dispatchEventWith(display::Event::CHANGE);
}

void CheckBox::setEnabled(bool on) {
    enabled_ = on;
    setTouchable(on);
}

void CheckBox::setBoxSize(double width, double height) {
    boxW_ = width;
    boxH_ = height;
    refresh();
}

static void replace(display::DisplayObjectContainer& self, DisplayObjectPtr& slot, DisplayObjectPtr next, int index) {
    if (slot) self.removeChild(slot.get());
    slot = std::move(next);
    if (slot) self.addChildAt(slot, index);
}

void CheckBox::setUpSkin(DisplayObjectPtr skin) {
    replace(*this, up_, std::move(skin), 0);
    if (up_) up_->setPosition(0, 0);
    refresh();
}

void CheckBox::setSelectedSkin(DisplayObjectPtr skin) {
    // The selected skin sits right after the up skin, or first when there is none.
    replace(*this, selectedSkin_, std::move(skin), up_ ? 1 : 0);
    if (selectedSkin_) selectedSkin_->setPosition(0, 0);
    refresh();
}

void CheckBox::setCheckMark(DisplayObjectPtr mark) {
    replace(*this, mark_, std::move(mark), numChildren());
    refresh();
}

void CheckBox::setLabel(DisplayObjectPtr label) {
    replace(*this, label_, std::move(label), numChildren());
    refresh();
}

void CheckBox::refresh() {
    for (auto* s : {&up_, &selectedSkin_}) {
        if (!*s) continue;
        (*s)->setWidth(boxW_);
        (*s)->setHeight(boxH_);
    }
    // Without a selected skin the up skin stays visible in both states, and the mark alone shows
    // the selection.
    if (up_) up_->setVisible(!(selected_ && selectedSkin_));
    if (selectedSkin_) selectedSkin_->setVisible(selected_);
    if (mark_) mark_->setVisible(selected_);
    if (label_) {
        label_->setX(boxW_ + labelGap);
        // Centred on the box: a box 40 high and a label 20 high give y 10; a taller label gets a
        // negative y.
        label_->setY((boxH_ - label_->height()) / 2);
    }
}

void CheckBox::onTouch(display::Event& e) {
    auto* te = dynamic_cast<input::TouchEvent*>(&e);
    if (!te || !enabled_) return;
    const input::Touch* t = te->getTouch(this, input::TouchPhase::Ended);
    if (!t) return;
    // A touch that scrolled a list is no tap; neither is one that ends off the box and label.
    if (ScrollContainer::wasTouchDragged(this, t->id)) return;
    if (!getBounds(nullptr).contains(t->globalX, t->globalY)) return;
    // With isToggle off a tap changes nothing, but setSelected still works from code.
    if (isToggle) setSelected(!selected_);
}

} // namespace platform::ui
