/*
 * Runs a form for a user name and a transfer code that slides in over a backdrop and reports once
 * whether it was submitted. init() builds it hidden, and show() stores the callback and slides it
 * in. The Submit button, a click beside the form and hide() all meet in close(), which ends input
 * and passes the flag on after the panel has gone. The callback receives that flag alone, not the
 * typed text.
 */
#include "components/TransferDialog.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(components::TransferDialog, "components", dravik::components::Component)

namespace components {

using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;

void TransferDialog::init() {
    auto self = std::static_pointer_cast<TransferDialog>(shared_from_this());
    setVisible(false);
    setTouchable(false);
    setPosition(Screen::left(), Screen::top());

    dialog = platform::display::Sprite::create();
    // The same panel as the message box's: white, a 9-unit blue border, corners of radius 85.
    Make::shapeImage(dialog, 0, 0, SIZE, SIZE, true, 0xFFFFFF, 0x049FD9, 9, 85);
    title = tools::QuiboText::create(
        dialog, {{"style", "gray_large"}, {"text", "Transfer Profile"}, {"y", 100}, {"w", SIZE}, {"h", 100}});
    usernameField = controls::QuiboInput::create(dialog, 350, "username", "", 800, false, 100);
    codeField = controls::QuiboInput::create(dialog, 550, "transfer code", "", 800, false, 100);
    std::weak_ptr<TransferDialog> weak = self;
    submit = controls::QuiboButton::create(dialog, SIZE / 2, SIZE - 100,
                                           controls::QuiboButton::pillSkin(controls::QuiboButton::HALVEX_BLUE, true),
                                           "Submit", [weak] {
                                               if (auto d = weak.lock()) d->close(true);
                                           });
    dialog->setX((Screen::width() - SIZE) / 2);
    addChild(dialog);
    modal_ = ModalPanel::create(self, dialog);
    // The form closes without a sound.
    modal_->closeSound = false;
    dialog->setY(modal_->bottomY());
}

void TransferDialog::show(Callback callback) {
    if (!modal_) return;
    // A backdrop that is already there is reused, so repeated calls do not stack and darken.
    if (modal_->backdrops().empty()) modal_->addBackdrop();
    // Replaces a callback still waiting, which then never runs.
    onDestroy_ = std::move(callback);
    auto self = std::static_pointer_cast<TransferDialog>(shared_from_this());
    if (auto parent = parentShared()) parent->addChild(self);
    setVisible(true);
    // Input stays off until the slide has ended, so the form cannot be submitted or dismissed on
    // its way in.
    setTouchable(false);
    std::weak_ptr<TransferDialog> weak = self;
    modal_->slideIn([weak] {
        auto d = weak.lock();
        if (!d || d->modal_->backdrops().empty()) return;
        d->setTouchable(true);
        // Only the dim area beside the form closes it; a tap on the form itself does nothing.
        Quick::click(d->modal_->backdrops().back(), [weak] {
            if (auto d = weak.lock()) d->close(false);
        });
    });
}

void TransferDialog::hide() { close(false); }

void TransferDialog::close(bool submitted) {
    // Lets just the first of several close requests through, so its `submitted` value is the one
    // reported.
    if (!modal_ || !visible() || modal_->closing()) return;
    setTouchable(false);
    for (const auto& b : modal_->backdrops()) Quick::removeClick(b);
    std::weak_ptr<TransferDialog> weak = std::static_pointer_cast<TransferDialog>(shared_from_this());
    modal_->hide([weak, submitted] {
        auto d = weak.lock();
        if (!d) return;
        // Emptied before the call, so a callback that shows the form again keeps the new callback
        // it passes.
        auto callback = std::move(d->onDestroy_);
        d->onDestroy_ = nullptr;
        if (callback) tools::Helper::Try([&] { callback(submitted); });
    });
}

} // namespace components
