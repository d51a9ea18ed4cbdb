/*
 * Builds the store screen, runs its three-page carousel and carries each purchase from tap to
 * refreshed totals. The page in view is set by one index, from which the place of every page
 * follows, while a single pending flag, switched together with the buttons, keeps purchases one at
 * a time. Replies reach the screen through weak references, so a purchase can finish after the
 * player has left and still update the player's data. Setup lays everything out at its resting
 * place first and animates last, because the entry animation reads those places before moving
 * things away. Leaving runs the animations outward, and the end of the pages' drop leads back to
 * the menu.
 */
#include "scenes/store/Store.h"
#include "architecture/AudioMap.h"
#include "architecture/Database.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "controls/BlueHeader.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/input/SwipeGesture.h"
#include "scenes/ConnectionFailed.h"
#include "scenes/CurrentScreen.h"
#include "scenes/Login.h"
#include "scenes/Menu.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Store, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::User;
using dravik::device::Screen;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;
using store::StorePage;

const std::string Store::HINT = "Tap Icon to Purchase";
Store::State& Store::state() {
    static State s;
    return s;
}

namespace {

// The table is built on the first call. Its order is the page order, and the last value of each
// entry is the reward id that priceOf and purchase expect, so a page's position plus one must stay
// equal to its id.
const std::array<StorePage::Content, Store::PAGES>& pageContents() {
    static const std::array<StorePage::Content, Store::PAGES> pages{{
        {architecture::ImageMap::ICON_POWERUP_1_LARGE, "50/50",
         "Can't decide?\nEliminate two incorrect\nanswers, leaving you\nwith a 50/50 chance.", 1},
        {architecture::ImageMap::ICON_POWERUP_2_LARGE, "Time Freeze",
         "Need more time?\nFreeze the clock for 5\nseconds and hang on\nto a higher score.", 2},
        {architecture::ImageMap::ICON_POWERUP_3_LARGE, "Audience",
         "Stumped?\nSee the answers\nthat are picked\nthe most!", 3},
    }};
    return pages;
}

constexpr double LINE_BELOW_PHOTO = 100, LINE_INSET = 50, LINE_THICKNESS = 2, ARROW_INSET = 25, ICON_GAP = 40,
                 ICON_FLIGHT = 350, HINT_SIZE = 60, HINT_HEIGHT = 90, HINT_ABOVE_BOTTOM = 120, PAGE_MARGIN = 20,
                 MIN_BUTTON_SCALE = 0.5;
constexpr uint32_t LINE_COLOR = 0x58585B;
} // namespace

void Store::reset() { state() = {}; }

// An id outside 1 to 3 gives 0, the same value as a price that has not been set yet.
int32_t Store::priceOf(int32_t rewardID) {
    switch (rewardID) {
    case 1: return state().price5050;
    case 2: return state().priceFreeze;
    case 3: return state().priceAudience;
    default: return 0;
    }
}

// The order must match iconX_, since both animations pair the icons with their resting places by
// index.
std::array<controls::PowerupIconPtr, 3> Store::smallIcons() const { return {fiftyIcon, freezeIcon, audienceIcon}; }

std::weak_ptr<Store> Store::weak() { return std::static_pointer_cast<Store>(shared_from_this()); }

// Order matters here: the icons and pages must exist before updateTotals writes the counts and
// frees the buttons, and animateIn comes last because it needs the final positions.
void Store::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    message_ = getComponent<components::CustomError>();
    controls::BlueHeader::create(self, "Store");
    components::BackButton::setOnClick(std::static_pointer_cast<GpuScene>(shared_from_this()), CurrentScreen::bind(*this, [this] {
        animateOut();
    }));

    // The icons first, so they fly out from behind the photo.
    auto user = User::state().current;
    const std::array<std::pair<controls::PowerupIconPtr*, const std::string*>, 3> icons{
        {{&fiftyIcon, &architecture::ImageMap::ICON_POWERUP_1}, {&freezeIcon, &architecture::ImageMap::ICON_POWERUP_2},
         {&audienceIcon, &architecture::ImageMap::ICON_POWERUP_3}}};
    for (const auto& [icon, image] : icons) *icon = controls::PowerupIcon::create(self, 0, 0, *image, 0);
    profile = controls::ProfilePhoto::create(self, user, 0, Menu::PROFILE_Y(), controls::ProfilePhoto::LARGE, false,
                                             false, true);
    double photoBottom = Menu::PROFILE_Y();
    // A photo that did not end up on the screen is dropped, so later code needs only a null test.
    // Without it the layout measures from the photo's top line, and the totals and purchases use
    // the current user.
    if (profile && profile->parent()) {
        profile->setX(Screen::centerX() - profile->photoWidth() / 2.0);
        profile->setOptions(true, true, false, true);
        photoBottom = profile->txtScore ? profile->txtScore->getBounds(self.get()).bottom()
                                        : profile->y() + profile->photoWidth();
    } else {
        profile.reset();
    }
    // Measured from the photo area's fixed width, so the icons stand in the same column even when
    // there is no photo.
    const double iconLeft = Screen::centerX() + controls::ProfilePhoto::AREA / 2 + ICON_GAP;
    double iconY = Menu::PROFILE_Y();
    for (size_t i = 0; i < icons.size(); ++i) {
        auto& icon = *icons[i].first;
        iconX_[i] = iconLeft;
        // Never armed: the counts only display.
        icon->setPosition(iconLeft, iconY);
        iconY += icon->height() * 1.1;
    }

    const double lineY = photoBottom + LINE_BELOW_PHOTO;
    line = dravik::tools::Make::quad(self, Screen::left() + LINE_INSET, lineY, Screen::width() - 2 * LINE_INSET,
                                     LINE_THICKNESS, LINE_COLOR);
    // Grows from its middle.
    line->setPivotX(line->width() / 2);
    // With the pivot at half the width, x names the line's middle; centring it there makes the
    // scaleX tweens grow and shrink it evenly to both sides.
    line->setX(Screen::centerX());
    const double hintY = Screen::bottom() - HINT_ABOVE_BOTTOM;
    buildPages(lineY, hintY);
    updateTotals();
    hint = tools::QuiboText::create(self, {{"style", "black"}, {"size", HINT_SIZE}, {"text", HINT},
                                           {"x", Screen::left()}, {"y", hintY}, {"w", Screen::width()},
                                           {"h", HINT_HEIGHT}});
    animateIn();
}

void Store::buildPages(double lineY, double hintY) {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    for (int p = 0; p < PAGES; ++p) {
        const auto& content = pageContents()[size_t(p)];
        containers[size_t(p)] = StorePage::create(content, priceOf(content.rewardID));
    }
    const auto& first = containers[0];
    // The pages stand in the middle of the room between the line and the hint; on a short
    // screen the large buttons shrink so the texts keep their sizes.
    const double room = hintY - lineY - 2 * PAGE_MARGIN;
    const double natural = first->button->height();
    // The button gets what the texts leave over, within 0.5 to 1. With a natural height of 400,
    // 300 left over gives a scale of 0.75, while 150 would give 0.375 and is raised to 0.5.
    const double scale = std::clamp((room - StorePage::TEXTS_HEIGHT) / natural, MIN_BUTTON_SCALE, 1.0);
    for (auto& page : containers) page->setButtonScale(scale);
    // Measured after scaling, so the page is centred by its real height. When it is still taller
    // than the room, the 0 keeps its top at the margin instead of moving it up over the line.
    const double pageY = lineY + PAGE_MARGIN + std::max(0.0, (room - first->height()) / 2);
    // One screen's width between slots, so only the page in slot 2 is ever in view.
    const double width = Screen::width();
    containerX_[2] = Screen::left() + width / 2 - first->button->width() / 2;
    // With a width of 1080 and slot 2 at 300, the slots are -1860, -780, 300, 1380 and 2460. Five
    // are needed because three pages can each stand up to two places to either side of the view.
    for (int slot = 0; slot < 5; ++slot) containerX_[size_t(slot)] = containerX_[2] + (slot - 2) * width;
    for (int p = 0; p < PAGES; ++p) {
        auto& page = containers[size_t(p)];
        // Pages start in slots 2, 3 and 4, which is what animateContainers computes for the
        // starting index of 1.
        page->setPosition(containerX_[size_t(p + 2)], pageY);
        addChild(page);
    }
    using dravik::tools::Make;
    leftArrow = Make::button(self, 0, 0, architecture::ImageMap::STORE_LEFT);
    rightArrow = Make::button(self, 0, 0, architecture::ImageMap::STORE_RIGHT);
    const double arrowY = pageY + first->descriptionMiddle() - leftArrow->height() / 2;
    leftArrow->setPosition(Screen::left() + ARROW_INSET, arrowY);
    rightArrow->setPosition(Screen::right() - ARROW_INSET - rightArrow->width(), arrowY);
}

// Each item is moved to its starting state at once and then tweened back. The icons start at 0.35,
// 0.55 and 0.75 seconds, and the line finishes last, at 1.9 seconds.
void Store::animateIn() {
    auto& j = Juggler::main();
    hint->setAlpha(0);
    j.tween(hint, 0.5)->setDelay(0.75).animate("alpha", 1);
    double delay = 0.35;
    for (size_t i = 0; i < 3; ++i) {
        const auto icon = smallIcons()[i];
        icon->setX(iconX_[i] - ICON_FLIGHT);
        icon->setAlpha(0);
        j.tween(icon, 0.65, Easing::backOut())->setDelay(delay).animate("x", iconX_[i]).animate("alpha", 1);
        delay += 0.2;
    }
    const auto& first = containers[0];
    // Only the first page rises, as the others wait outside the view. Its resting y has to be read
    // before the page is put at the bottom edge.
    const double restY = first->y();
    first->setY(Screen::bottom());
    j.tween(first, 0.85, Easing::backOut(0.75))->setDelay(0.2).animate("y", restY);
    leftArrow->setAlpha(0);
    rightArrow->setAlpha(0);
    // The left arrow fades in only to the dimmed level, because the carousel opens on its first
    // page.
    j.tween(leftArrow, 0.5)->setDelay(0.5).animate("alpha", DIM_ARROW);
    j.tween(rightArrow, 0.5)->setDelay(0.5).animate("alpha", 1);
    line->setScaleX(0);
    j.tween(line, 1, Easing::quartOut)->setDelay(0.9).animate("scaleX", 1);
}

void Store::ready() {
    // Wraps a member function as a handler bound to this screen, so buttons and swipes share the
    // same steps.
    const auto act = [this](void (Store::*step)()) {
        return CurrentScreen::bind(*this, [this, step] { (this->*step)(); });
    };
    Quick::click(containers[0]->button, act(&Store::fiftyClicked), false);
    Quick::click(containers[1]->button, act(&Store::freezeClicked), false);
    Quick::click(containers[2]->button, act(&Store::audienceClicked), false);
    Quick::click(leftArrow, act(&Store::leftArrowClicked), false);
    Quick::click(rightArrow, act(&Store::rightArrowClicked), false);
    // A swipe to the right shows the page before, one to the left the page after. Swipes last
    // until they are dropped, so they go when the store is left.
    using platform::input::SwipeGesture;
    auto self = shared_from_this();
    Quick::swipe(self, act(&Store::leftArrowClicked), 1, SwipeGesture::RIGHT);
    Quick::swipe(self, act(&Store::rightArrowClicked), 1, SwipeGesture::LEFT);
    // A plain pointer is enough to name the swipe's target; capturing the shared one would make
    // the cleanup an owner of the store.
    const platform::display::DisplayObject* target = self.get();
    untilLeft([target] { Quick::removeSwipe(target); });
}

void Store::leftArrowClicked() { adjustItemIndex(itemIndex_ - 1); }
void Store::rightArrowClicked() { adjustItemIndex(itemIndex_ + 1); }

// The index stops at the ends instead of wrapping. A step left from page 1 asks for 0 and gets 1:
// the click still sounds and the pages slide to where they already belong.
void Store::adjustItemIndex(int value, int min, int max) {
    itemIndex_ = std::clamp(value, min, max);
    leftArrow->setAlpha(itemIndex_ == min ? DIM_ARROW : 1);
    rightArrow->setAlpha(itemIndex_ == max ? DIM_ARROW : 1);
    dravik::media::Audio::play("analogue_click");
    animateContainers();
}

void Store::animateContainers() {
    auto& j = Juggler::main();
    for (int p = 1; p <= PAGES; ++p) {
        auto& slide = slides_[size_t(p - 1)];
        // Only the page's previous slide is removed, so quick taps don't leave two tweens pulling
        // at x, while the first page's entry tween on y keeps running.
        if (slide) j.remove(slide.get());
        slide = j.tween(containers[size_t(p - 1)], SLIDE_SECONDS, Easing::quartOut);
        // Page p goes to slot p + 2 - index. At index 2, pages 1, 2 and 3 go to slots 1, 2 and 3,
        // so page 2 is in view.
        slide->animate("x", containerX_[size_t(p + 2 - itemIndex_)]);
    }
}

void Store::fiftyClicked() { purchase(1); }
void Store::freezeClicked() { purchase(2); }
void Store::audienceClicked() { purchase(3); }

void Store::purchase(int32_t rewardID) {
    auto user = profile ? profile->user : User::state().current;
    // Coins equal to the price are enough: 50 coins buy an item at 50, while 49 do nothing and
    // show no message. The pending test refuses a second purchase until the first has ended.
    if (!user || pending_ || priceOf(rewardID) > user->coins) return;
    setButtonsEnabled(false);
    dravik::media::Audio::play(architecture::AudioMap::ITEM_PURCHASED);
    // The callbacks hold the store weakly but keep the user itself, so the reply updates the
    // player who paid even if the store has gone by then.
    auto w = weak();
    architecture::Database::purchaseStoreItem(
        rewardID, [w, user](platform::xml::XMLNodePtr reply) { onPurchased(w, user, std::move(reply)); },
        [w, user] { onPurchaseFailed(w, user); });
}

void Store::onPurchaseFailed(const std::weak_ptr<Store>& weakStore, const architecture::game::UserPtr& user) {
    // The service may have carried the purchase out: the coins and the stock are read again,
    // and the buttons are free once that read has ended, however it ended.
    auto reread = [weakStore] {
        if (auto s = CurrentScreen::of(weakStore)) s->updateTotals();
    };
    // The same callback serves both outcomes of the read, since updateTotals shows whatever the
    // user now holds and frees the buttons either way.
    user->update(reread, reread);
    if (auto s = CurrentScreen::of(weakStore)) s->showMessage(CONNECTION_FAILED_TEXT);
}

// Ends in one of three ways: the store is gone and only the user is updated, the purchase was
// refused and the message is shown, or the totals are refreshed from the reply. Both ways with the
// store present free the buttons.
void Store::onPurchased(const std::weak_ptr<Store>& weakStore, const architecture::game::UserPtr& user,
                        platform::xml::XMLNodePtr reply) {
    std::optional<std::string> problem;
    if (!reply) problem = Login::CONNECTION_FAILED;
    else problem = architecture::XMLHelper::getError(reply);
    auto s = CurrentScreen::of(weakStore);
    if (!s) {
        // The store is gone; the player's row still counts.
        if (!problem) user->updateFromXML(reply);
        return;
    }
    if (problem) {
        // Refused: the coins and the stock stay as they were.
        s->showMessage(*problem);
        s->setButtonsEnabled();
        return;
    }
    s->updateTotals(std::move(reply));
}

// Each path through here ends by enabling the buttons, so this call also closes a pending
// purchase. Called without a reply, it only displays the user's present values.
void Store::updateTotals(platform::xml::XMLNodePtr reply) {
    auto user = profile ? profile->user : User::state().current;
    if (!user) return setButtonsEnabled();
    if (reply) {
        user->updateFromXML(reply);
        User::state().current = user;
    }
    if (profile) profile->setScore(user->coins);
    fiftyIcon->setCount(user->fiftyfifties);
    freezeIcon->setCount(user->freezes);
    audienceIcon->setCount(user->audiences);
    setButtonsEnabled();
}

void Store::setButtonsEnabled(bool flag) {
    // The flag and the touch state change together; purchase tests the flag, so the rule of one
    // purchase at a time doesn't rest on touch alone.
    pending_ = !flag;
    for (const auto& page : containers)
        if (page) page->button->setTouchable(flag);
}

void Store::showMessage(const std::string& text) {
    // Falls back to the shared message box when this screen had none of its own at init; with
    // neither, the text is dropped.
    auto box = message_ ? message_ : components::CustomError::state().current;
    if (box) box->show(text);
}

// Touch is switched off first, on the screen and on the back button, so no second exit or purchase
// tap can start during the animation.
void Store::animateOut() {
    setTouchable(false);
    if (auto back = getComponent<components::BackButton>()) back->setTouchable(false);
    auto& j = Juggler::main();
    if (profile) profile->fadeText();
    j.tween(hint, 0.5)->animate("alpha", 0);
    double delay = 0;
    for (size_t i = 0; i < 3; ++i) {
        const auto icon = smallIcons()[i];
        // A tween from the entry may still be running or waiting for its delay; it would pull the
        // icon back in while this one takes it out. The same holds for the line and the pages
        // below.
        j.removeTweens(icon.get());
        j.tween(icon, 0.65, Easing::backIn())->setDelay(delay).animate("x", iconX_[i] - ICON_FLIGHT).animate("alpha", 0);
        delay += 0.2;
    }
    j.removeTweens(line.get());
    j.tween(line, 0.65)->animate("scaleX", 0);
    j.tween(leftArrow, 0.5)->setDelay(0.1).animate("alpha", 0);
    j.tween(rightArrow, 0.5)->setDelay(0.1).animate("alpha", 0);
    for (size_t p = 0; p < containers.size(); ++p) {
        j.removeTweens(containers[p].get());
        auto drop = j.tween(containers[p], 0.85, Easing::backIn(0.75));
        drop->setDelay(0.5).animate("y", Screen::bottom());
        // The pages share one delay and one duration, so the last one's end, 1.35 seconds after
        // the start, stands for all three and leave is called once. The last icon is already out
        // by 1.05 seconds.
        if (p + 1 == containers.size())
            drop->onComplete(CurrentScreen::bind(*this, [this] { leave(); }));
    }
}

void Store::leave() {
    for (auto& page : containers)
        if (page) page->removeFromParent(true);
    // The wait is tied to this screen as its owner, and the menu is looked up only when it ends;
    // if the screen table has no such entry, no transition starts.
    Quick::call(LEAVE_DELAY, [this] {
        if (const auto* menu = architecture::ScreenTable::find("Menu")) dravik::scene::SceneController::transition(*menu);
    }, 0, CurrentScreen::owner(*this));
}

} // namespace scenes
