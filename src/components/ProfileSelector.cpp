/*
 * Lets the player choose among three default icons on a dimming overlay that fades in and out.
 * `init` builds everything invisible and untouchable, `ready` connects the taps, and `fadeIn` must
 * run before the player can use it. A pick changes the local user at once, but the icon is sent
 * only when `fadeOut` closes the overlay.
 */
#include "components/ProfileSelector.h"
#include "architecture/game/User.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(components::ProfileSelector, "components", dravik::components::Component)

namespace components {

using architecture::game::User;
using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;

void ProfileSelector::init() {
    auto self = std::static_pointer_cast<ProfileSelector>(shared_from_this());
    setAlpha(0);
    setTouchable(false);
    overlay = Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0x000000,
                         OVERLAY_ALPHA);
    // The height the photo takes up; without a user or photo it stays 0 and the caption and icons
    // move to the top.
    double below = 0;
    if (User::state().current) {
        photo = controls::ProfilePhoto::create(self, User::state().current, 0, 0, controls::ProfilePhoto::LARGE);
        if (photo) {
            photo->setOptions(true, false, true, false, true);
            photo->setX((Screen::stageWidth() - controls::ProfilePhoto::AREA) / 2);
            below = photo->height();
        }
    }
    caption = tools::QuiboText::create(
        self, {{"style", "black_medium"}, {"text", "Choose a default"}, {"y", below}, {"w", Screen::stageWidth()}, {"h", 100}});
    const double rowY = below + 100;
    // On a stage 1080 wide the centres are 270, 540 and 810, so the icons, 250 wide, start at 145,
    // 415 and 685 with gaps of 20.
    const double centres[] = {Screen::stageWidth() / 4.0, Screen::stageWidth() / 2.0, Screen::stageWidth() * 0.75};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = Make::button(self, 0, 0, "profile_large");
        Quick::scale(buttons[i], int32_t(ICON_SIZE), int32_t(ICON_SIZE));
        buttons[i]->setPosition(centres[i] - ICON_SIZE / 2, rowY);
    }
}

void ProfileSelector::ready() {
    // The handlers sit on children of this widget, so a strong pointer in them would keep the
    // widget alive through its own buttons.
    std::weak_ptr<ProfileSelector> weak = std::static_pointer_cast<ProfileSelector>(shared_from_this());
    Quick::click(overlay, [weak] {
        if (auto s = weak.lock()) s->fadeOut();
    }, false);
    for (int i = 0; i < 3; ++i)
        Quick::click(buttons[i], [weak, i] {
            // Icons count from 1, because 0 in `chosen_` means that none was picked.
            if (auto s = weak.lock()) s->pick(i + 1);
        }, false);
}

void ProfileSelector::fadeIn() {
    auto self = shared_from_this();
    platform::animation::Juggler::main()
        .tween(self, FADE_SECONDS, platform::core::Owner::of(self))
        ->animate("alpha", 1)
        .onComplete([this] { setTouchable(true); });
}

void ProfileSelector::fadeOut() {
    // Touch goes off before the fade, so a second tap on the overlay can't send the icon again.
    setTouchable(false);
    platform::animation::Juggler::main().tween(shared_from_this(), FADE_SECONDS)->animate("alpha", 0);
    // Dismissed without a pick, the player's icon stays as it is.
    if (chosen_ != 0 && User::state().current) User::state().current->updateIcon(chosen_);
}

void ProfileSelector::pick(int32_t icon) {
    // A later tap replaces the earlier one, so several taps still lead to one update on closing.
    chosen_ = icon;
    if (User::state().current) User::state().current->iconID = icon;
    if (photo) photo->setDefaultImage("profile_large");
}

} // namespace components
