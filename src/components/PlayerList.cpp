/*
 * Shows the players who join a waiting room as a row of photos that scrolls sideways. `ready`
 * builds the row only where one is needed, and a null `scroller` marks a list that wasn't set up.
 * Joined players enter a queue through `add`, and `showNext` takes them out one by one, each
 * finished photo starting the next. The row keeps a fixed order, an invisible spacer, the photos'
 * holders and then the spinner's holder, and `scrollTarget` relies on it.
 */
#include "components/PlayerList.h"
#include "platform/core/Owner.h"
#include "architecture/game/Room.h"
#include "controls/ProfilePhoto.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include <algorithm>

ZV_CLASS_DEF(components::PlayerList, "components", dravik::components::Component)

namespace components {

using architecture::game::Room;
using architecture::game::User;
using controls::ProfilePhoto;
using dravik::device::Screen;
using platform::animation::Easing;
using platform::animation::Juggler;

bool PlayerList::needed() {
    return Room::state().mode == Room::MODE_GROUP_PRIVATE || Room::state().mode == Room::MODE_GROUP_RANKED ||
           Room::state().mode == Room::MODE_INVITE;
}

Room::PlayerListAdder PlayerList::of(const std::shared_ptr<dravik::scene::GpuScene>& screen) {
    auto list = screen ? screen->getComponent<PlayerList>() : nullptr;
    if (!list) return nullptr;
    // The adder holds the list weakly, so it doesn't keep a closed screen's list alive; once the
    // list is gone it answers false.
    std::weak_ptr<PlayerList> weak = list;
    return [weak](const architecture::game::UserPtr& user) {
        auto l = weak.lock();
        return l && l->add(user);
    };
}

void PlayerList::init() {
    setPosition(Screen::left(), Screen::top());
    queuedProfiles.clear();
}

void PlayerList::ready() {
    auto screen = parentScene();
    if (!screen || screen->className() != "PregameSplash" || !needed()) return;
    auto me = std::static_pointer_cast<PlayerList>(shared_from_this());
    scroller = dravik::tools::Make::scrollContainer(me, 0, Screen::height() - 750, Screen::width(), 550, "horizontal", 20);
    scroller->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    scroller->setVerticalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    // The spacer pushes the first items towards the right edge: on a screen 1080 wide it takes
    // 530, and on one of 550 or less it shrinks to 0.
    auto spacer = dravik::tools::Make::quad(nullptr, 0, 0, std::max(0, Screen::width() - 550), 200, 0, 0);
    spacer->setVisible(false);
    scroller->addChild(spacer);
    spinnerContainer = platform::display::Sprite::create();
    // The transparent square gives the holder its 500 by 500 size even when the screen has no
    // spinner; 250, 250 is its centre.
    dravik::tools::Make::quad(spinnerContainer, 0, 0, 500, 500, 0, 0);
    if (auto spinner = screen->getComponent<dravik::components::SpinnerRing>()) {
        spinnerContainer->addChild(spinner);
        spinner->setPosition(250, 250);
        spinner->show();
    }
    spinnerContainer->setAlpha(0);
    scroller->addChild(spinnerContainer);
    Juggler::main().tween(spinnerContainer, 0.5, Easing::linear)->setDelay(2).animate("alpha", 1);
}

bool PlayerList::add(const architecture::game::UserPtr& user) {
    // Other kinds of match have no list: the player is taken and shown nowhere.
    if (!needed() || !user) return true;
    if (!scroller) return false;
    if (User::state().current && user->id == User::state().current->id) return true;
    queuedProfiles.push_back(user);
    // While a photo is still appearing the player only waits in the queue; that photo's
    // `onComplete` fetches the next.
    if (!animating) showNext();
    return true;
}

void PlayerList::showNext() {
    if (queuedProfiles.empty() || !scroller) return;
    auto user = queuedProfiles.front();
    queuedProfiles.pop_front();
    animating = true;
    auto holder = platform::display::Sprite::create();
    auto photo = ProfilePhoto::create(holder, user);
    photo->setOptions(false, true, true, false, false);
    photo->setTextColor(0xFFFFFF);
    // The holder keeps the photo's place in the row while the photo grows about its centre.
    dravik::tools::Make::quad(holder, 0, 0, ProfilePhoto::AREA, 550, 0, 0)->setVisible(false);
    // Pivot and position are both half the area, so the photo grows from its centre and at full
    // scale fills the holder from 0.
    photo->setPivotX(ProfilePhoto::AREA / 2);
    photo->setPivotY(ProfilePhoto::AREA / 2);
    photo->setPosition(ProfilePhoto::AREA / 2, ProfilePhoto::AREA / 2);
    scroller->addChild(holder);
    // Added again after the new photo, so that the spinner's holder stays last in the row.
    scroller->addChild(spinnerContainer);
    auto& j = Juggler::main();
    const auto owner = platform::core::Owner::of(shared_from_this());
    // The scroll starts after 1 s and takes 0.8 s, while the photo is complete at 0.45 + 0.65 =
    // 1.1 s, so the next photo may begin during the scroll.
    j.delayCall(
        [this] {
            if (!scroller) return;
            // The layout must be brought up to date first, because `scrollTarget` reads the
            // children's positions and the scroll limit.
            scroller->validate();
            scroller->scrollToPosition(scrollTarget(), NAN, 0.8, Easing::quadInOut);
        },
        1, owner);
    photo->setScale(0);
    photo->setAlpha(0);
    j.tween(photo, 0.65, Easing::backOut(0.75), owner)
        ->setDelay(0.45)
        .animate("scaleX", 1)
        .animate("scaleY", 1)
        .animate("alpha", 1)
        .onComplete([this] {
            // Cleared before `showNext`, which sets it again only if someone is waiting; with an
            // empty queue it stays false and the next `add` starts the row moving.
            animating = false;
            showNext();
        });
}

double PlayerList::scrollTarget() const {
    const double far = scroller->maxHorizontalScrollPosition();
    const auto items = scroller->children();
    // The spacer comes first and the spinner's holder last; the photos' holders lie between.
    if (items.size() < 3) return far;
    // With a width of 1000, `far` 900 and `firstLeft` 450, a newest photo ending at 1100 gives
    // max(100, 450) = 450, and one ending at 1700 gives max(700, 450) = 700.
    const double firstLeft = items[1]->x();
    const double newestRight = items[items.size() - 2]->x() + ProfilePhoto::AREA;
    // As far right as the list goes, but never so far that the first player leaves the left
    // edge while the newest one still fits beside it; the newest one is always in full view.
    return std::clamp(std::max(newestRight - Screen::width(), std::min(far, firstLeft)), 0.0, far);
}

void PlayerList::animateOut() {
    if (!scroller) return;
    auto& j = Juggler::main();
    int i = 0;
    for (const auto& item : scroller->children()) {
        // Items shrink 0.05 s apart from left to right. The invisible spacer takes the first turn,
        // so the first photo starts at 0.05 s.
        j.tween(item, 0.65, Easing::backIn(0.75))
            ->setDelay(i++ / 20.0)
            .animate("scaleX", 0)
            .animate("scaleY", 0)
            .animate("alpha", 0);
    }
}

} // namespace components
