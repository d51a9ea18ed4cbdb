/*
 * Runs the side menu as a cycle of four states. ready builds everything and arms the button; open
 * and opened bring the panel in; close and closed take it out and arm the button again. Tweens do
 * the moving, but timers decide when a slide has ended, and `generation_` cancels the timer of a
 * slide that was overtaken. The entries, their buttons and their target screens share one index,
 * which entryTapped uses to get from a tap to a screen.
 */
#include "components/Burger.h"
#include "platform/core/Owner.h"
#include "architecture/AudioMap.h"
#include "architecture/Fonts.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/game/Room.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"

ZV_CLASS_DEF(components::Burger, "components", dravik::components::Component)

namespace components {

using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;

// The order matters: ready pins the last entry to the bottom of the panel, and an entry's index
// selects its target.
const std::vector<Burger::Entry>& Burger::entries() {
    static const std::vector<Entry> list = {
        {"Home", "Menu"},
        {"Store", "Store"},
        {"Friends", "Friends"},
        {"Events", "Events"},
        {"Achievements", "Achievements"},
        {"Leaderboards", "Leaderboards"},
        {"Submit a Question", "SubmitQuestion"},
        {"Settings", "Settings"},
        {"Credits", "Credits"},
        {"Log Out", "Login"},
    };
    return list;
}

std::weak_ptr<Burger> Burger::weakSelf() { return std::static_pointer_cast<Burger>(weak_from_this().lock()); }

platform::core::Owner Burger::owner() {
    auto self = weak_from_this().lock();
    return self ? platform::core::Owner::of(self) : platform::core::Owner::gone();
}

void Burger::ready() {
    setPosition(Screen::left(), Screen::top());
    const double height = Screen::height();

    // The button: the icon over a transparent square four icon widths on a side.
    button_ = platform::display::Sprite::create();
    addChild(button_);
    icon = Make::image(nullptr, architecture::ImageMap::ICON_BURGER_MENU);
    icon->setPosition(75, Screen::aspectRatioFloat() <= 0.6 ? 225 : 262);
    // An icon 50 wide gives a side of 200; with the icon at x 75 its centre is at 100, so the
    // square runs from 0 to 200.
    const double side = icon->width() * 4;
    Make::quad(button_, icon->x() + icon->width() / 2 - side / 2, icon->y() + icon->height() / 2 - side / 2, side, side,
               0, 0);
    button_->addChild(icon);

    // The panel, hidden while closed.
    panel_ = platform::display::Sprite::create();
    addChild(panel_);
    Make::quad(panel_, 0, 0, PANEL_WIDTH, height, 0x049FD9);
    const double stroke = architecture::Skins::state().dividerStroke;
    // The lines take no touches, so a tap on one still reaches the entry beneath it.
    auto divider = [&](double y) { Make::quad(panel_, 0, y, PANEL_WIDTH, stroke, 0xFFFFFF)->setTouchable(false); };
    const auto& list = entries();
    for (size_t i = 0; i < list.size(); ++i) {
        const bool last = i + 1 == list.size();
        // The first nine entries start at 225, 375 and so on, and end at 1575. The last sits at
        // the bottom edge, so the panel must be at least 1725 high to keep them apart.
        const double y = last ? height - ENTRY_HEIGHT : 225 + ENTRY_HEIGHT * double(i);
        auto entry = Make::button(panel_, 0, y, architecture::Skins::BURGER_DOWN, "",
                                  architecture::ImageMap::BURGER_MENU_DOWN);
        Make::text(panel_, 60, y, PANEL_WIDTH - 120, ENTRY_HEIGHT, list[i].text, architecture::Fonts::SYSTEM(), 44,
                   0xFFFFFF, false, "left", "center")
            ->setTouchable(false);
        // Every entry but the last has a line along its lower edge; the first also has one along
        // its top.
        if (i == 0) divider(y);
        if (!last) divider(y + ENTRY_HEIGHT - stroke);
        entryButtons_.push_back(entry);
        // Null when the table has no such screen; it is stored all the same to keep the indexes in
        // step, and entryTapped checks for it.
        targets_.push_back(architecture::ScreenTable::find(list[i].screen));
        std::weak_ptr<Burger> weak = weakSelf();
        Quick::click(
            entry,
            [weak, i] {
                if (auto self = weak.lock()) self->entryTapped(i);
            },
            false);
    }
    panel_->setVisible(false);
    armButton();
}

// The button answers a single tap, and only ready and closed arm it, so open cannot run again
// while the panel is moving or open.
void Burger::armButton() {
    std::weak_ptr<Burger> weak = weakSelf();
    Quick::click(button_, [weak] {
        if (auto self = weak.lock()) self->open();
    });
}

void Burger::open() {
    dravik::media::Audio::play(architecture::AudioMap::BURGER);
    state_ = State::Opening;
    const int generation = ++generation_;
    panel_->setVisible(true);
    overlay_ = Make::quad(nullptr, 0, 0, Screen::width(), Screen::height(), 0x000000, 0);
    // Index 0 keeps the dimming quad below both the button and the panel.
    addChildAt(overlay_, 0);
    Juggler::main().tween(overlay_, SLIDE_SECONDS)->animate("alpha", 0.65);
    panel_->setX(-PANEL_WIDTH);
    Juggler::main().tween(panel_, SLIDE_SECONDS)->animate("x", 0);
    // Above every other widget of the screen.
    if (auto* holder = parent()) holder->setChildIndex(this, holder->numChildren() - 1);
    // The end of the slide runs on the timer, so a change of screen that stops the slide on its
    // way still leaves the panel open and closable.
    // The generation tells a slide that a later one has taken over; the owner, that the burger
    // is gone.
    Quick::call(SLIDE_SECONDS, [this, generation] {
        if (generation_ == generation) opened();
    }, 0, owner());
}

void Burger::settle(double panelX, double overlayAlpha) {
    // The tweens go first, since one still running would overwrite the final values set here.
    Juggler::main().removeTweens(panel_.get());
    panel_->setX(panelX);
    if (overlay_) {
        Juggler::main().removeTweens(overlay_.get());
        overlay_->setAlpha(overlayAlpha);
    }
}

void Burger::opened() {
    state_ = State::Open;
    settle(0, 0.65);
    // A transparent patch in the panel's top right corner, x 700 to 900. It and the overlay take
    // closing taps only from now on, not during the slide in.
    closeArea_ = Make::quad(panel_, PANEL_WIDTH - 200, 0, 200, 350, 0, 0);
    std::weak_ptr<Burger> weak = weakSelf();
    auto closer = [weak] {
        if (auto self = weak.lock()) self->close();
    };
    Quick::click(closeArea_, closer);
    Quick::click(overlay_, closer);
}

void Burger::close(bool withSound) {
    // Ignores a second request while the panel is already on its way out, which would otherwise
    // restart the slide and its timer.
    if (state_ == State::Closed || state_ == State::Closing) return;
    if (withSound) dravik::media::Audio::play(architecture::AudioMap::BURGER);
    state_ = State::Closing;
    // An entry can be tapped during the slide in. If open took number 1, this makes it 2, and the
    // opening timer then finds 2 and does not call opened.
    const int generation = ++generation_;
    // Null when closing begins before the slide in has ended, as only opened creates it.
    if (closeArea_) {
        Quick::removeClick(closeArea_);
        closeArea_->removeFromParent();
        closeArea_.reset();
    }
    if (overlay_) {
        // The overlay stays until the fade ends but no longer answers taps.
        Quick::removeClick(overlay_);
        Juggler::main().tween(overlay_, SLIDE_SECONDS)->animate("alpha", 0);
    }
    Juggler::main().tween(panel_, SLIDE_SECONDS)->animate("x", -PANEL_WIDTH);
    // The generation tells a slide that a later one has taken over; the owner, that the burger
    // is gone.
    Quick::call(SLIDE_SECONDS, [this, generation] {
        if (generation_ == generation) closed();
    }, 0, owner());
}

void Burger::closed() {
    state_ = State::Closed;
    settle(-PANEL_WIDTH, 0);
    panel_->setVisible(false);
    if (overlay_) {
        // Each opening makes a new overlay, so the old one is taken off here rather than left on
        // the screen.
        overlay_->removeFromParent();
        overlay_.reset();
    }
    armButton();
}

void Burger::entryTapped(size_t index) {
    using dravik::scene::SceneController;
    dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    const auto* target = targets_[index];
    auto screen = SceneController::state().currentScene;
    if (!target || (screen && screen->classInfo().isA(target))) {
        // Already there (or a screen this build has not got): only the panel closes.
        close(true);
        return;
    }
    const std::string from = screen ? screen->className() : "";
    if (from == "PregameSplash" || from == "Game") {
        platform::core::Log::debugLine("User should forfeit the game before continuing.");
        // The room is left before the change of screen is requested, so the next screen does not
        // start with the player still in it.
        if (auto room = architecture::game::Room::state().current) room->leave();
    }
    const bool leavingMenu = from == "Menu";
    // The last argument is false only when coming from the menu, which is then kept rather than
    // disposed of.
    SceneController::transition(*target, dravik::scene::Transitions::NONE, 1, !leavingMenu);
    // The kept menu's panel slides away behind the new screen.
    if (leavingMenu) close(false);
}

} // namespace components
