/*
 * Animates the opening and closing of a dialog whose host and panel it holds only by weak
 * pointers. A showing goes through addBackdrop, slideIn, armTapToClose and hide, and the end of
 * the closing slide calls closed, which cleans up and runs onDestroy. These steps share
 * backdrops_: slideIn fades its entries in, hide fades them out and closed removes them. Once the
 * panel has gone, slideIn and hide do nothing.
 */
#include "components/ModalPanel.h"
#include "architecture/AudioMap.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"

namespace components {

using dravik::device::Screen;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::display::Sprite;

namespace {
// Used twice: as the opacity of the black quad, and as the length in seconds of the fade-out in
// hide. Changing it alters both.
constexpr double kBackdropAlpha = 0.75;
constexpr double kSlideIn = 0.75;
constexpr double kSlideOut = 0.65;
} // namespace

std::shared_ptr<ModalPanel> ModalPanel::create(const std::shared_ptr<platform::display::DisplayObjectContainer>& host,
                                               const std::shared_ptr<platform::display::DisplayObject>& panel) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<ModalPanel> form(new ModalPanel());
    form->host_ = host;
    form->panel_ = panel;
    return form;
}

double ModalPanel::centerY() const {
    auto panel = panel_.lock();
    const double h = panel ? panel->height() : 0;
    // A panel 800 high on a screen 1920 high rests at (1920 - 800) / 2 = 560.
    return (Screen::height() - h) / 2.0;
}

double ModalPanel::bottomY() const { return Screen::height(); }

void ModalPanel::addBackdrop() {
    auto host = host_.lock();
    auto panel = panel_.lock();
    if (!host) return;
    auto backdrop = Sprite::create();
    dravik::tools::Make::quad(backdrop, 0, 0, Screen::width(), Screen::height(), 0x000000, kBackdropAlpha);
    // The quad already carries the 0.75 opacity, so the sprite's own alpha runs over the full 0 to
    // 1.
    backdrop->setAlpha(0);
    // Inserting at the panel's own index moves the panel up one place, which leaves the backdrop
    // right behind it. With no index to use, the backdrop goes on top of the other children.
    const int at = panel ? host->getChildIndex(panel.get()) : -1;
    host->addChildAt(backdrop, at < 0 ? host->numChildren() : at);
    backdrops_.push_back(backdrop);
}

void ModalPanel::slideIn(Callback onArrived) {
    auto panel = panel_.lock();
    if (!panel) return;
    closing_ = false;
    auto& juggler = Juggler::main();
    // A showing that comes while a close is under way takes over: the close never finishes, so
    // it neither hides the dialog nor runs the new close callback.
    juggler.removeTweens(panel.get());
    for (auto& b : backdrops_) juggler.removeTweens(b.get());
    for (auto& b : backdrops_) juggler.tween(b, kSlideIn, Easing::linear)->fromTo("alpha", 0, 1);
    // The slide starts from the bottom edge again, even if the panel was already up.
    panel->setY(bottomY());
    panel->setAlpha(0);
    juggler.tween(panel, kSlideIn, Easing::backOut())
        ->animate("y", centerY())
        .animate("alpha", 1)
        .onComplete(std::move(onArrived));
}

void ModalPanel::armTapToClose(Callback onTap) {
    auto host = host_.lock();
    if (!host) return;
    if (onTap) {
        Quick::click(host, std::move(onTap));
        return;
    }
    // The host keeps this handler, so it gets a weak pointer: a strong one would tie the form's
    // life to the host's.
    std::weak_ptr<ModalPanel> weak = weak_from_this();
    Quick::click(host, [weak] {
        if (auto form = weak.lock()) form->hide();
    });
}

void ModalPanel::hide(Callback beforeClose) {
    auto panel = panel_.lock();
    auto host = host_.lock();
    if (!panel || !host) return;
    closing_ = true;
    // The tap goes before the slide starts, so another tap on the way down does not call hide
    // again.
    Quick::removeClick(host);
    if (closeSound) Quick::call(0.2, [] { dravik::media::Audio::play(architecture::AudioMap::NOTIFY_DOWN); });
    auto& juggler = Juggler::main();
    for (auto& b : backdrops_) juggler.tween(b, kBackdropAlpha, Easing::linear)->setDelay(0.4).animate("alpha", 0);
    auto self = shared_from_this();
    juggler.tween(panel, kSlideOut, Easing::backIn(0.95))
        ->animate("y", bottomY())
        .animate("alpha", 0)
        .onComplete([self, beforeClose = std::move(beforeClose)] { self->closed(beforeClose); });
}

void ModalPanel::closed(const Callback& beforeClose) {
    closing_ = false;
    // Runs while the host is still visible and the backdrops are still in place.
    if (beforeClose) beforeClose();
    if (auto host = host_.lock()) host->setVisible(false);
    auto backdrops = std::move(backdrops_);
    backdrops_.clear();
    for (auto& b : backdrops) {
        // Tweens on a backdrop are stopped before it is removed, so none goes on changing a
        // disposed sprite.
        Juggler::main().removeTweens(b.get());
        b->removeFromParent(true);
    }
    // Comes last, so a callback that shows the dialog again finds it hidden and without old
    // backdrops, and nothing after it undoes the new showing.
    auto callback = std::move(onDestroy);
    onDestroy = nullptr;
    if (callback) callback();
}

} // namespace components
