/*
 * Fetches an advertisement for the player and turns the reply into an object whose picture is
 * downloaded through `Skins`. Once the picture is there, `buildDisplay` assembles the sprite and
 * the image-ready step either puts it on the current screen or, for a preload, leaves it waiting.
 * `show` places an ad with a fade and keeps retrying while its sprite is not built. The ad must be
 * owned by a shared pointer, as `create` arranges, because these steps take references to the ad
 * itself.
 */
#include "architecture/game/Ad.h"
#include "architecture/Database.h"
#include "architecture/Skins.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "architecture/game/Widgets.h"
#include "dravik/device/Screen.h"
#include "dravik/network/Browser.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Position.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include <algorithm>

namespace architecture::game {

using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::tools::Make;
using dravik::tools::Position;
using dravik::tools::Quick;
using dravik::utilities::Save;
using platform::display::Event;


namespace {

bool flagOf(const std::optional<std::string>& text) { return RowValue::toInt(text) != 0; }

// Adds the ad to the current screen just above its bottom-most child.
void addToCurrentScreen(const AdPtr& ad) {
    auto screen = SceneController::state().currentScene;
    if (!screen || !ad || !ad->sprite()) return;
    // An empty screen takes the ad at index 0, since 1 would be past its end; a screen with 5
    // children takes it at 1.
    screen->addChildAt(ad->sprite(), std::min(1, screen->numChildren()));
}
} // namespace

Ad::State& Ad::state() {
    static State s;
    return s;
}

void Ad::reset() {
    state() = {};
}

std::string Ad::priorityKey(int32_t userID, int32_t categoryID) {
    return "User" + std::to_string(userID) + "|Category" + std::to_string(categoryID) + "|PriorityAdViewed";
}

// A ratio of 0.75 (3:4) counts as a tablet, 0.5625 (9:16) does not.
bool Ad::isTablet() { return Screen::aspectRatioFloat() > 0.6; }

void Ad::loadBanner() { fetch(false, nullptr, nullptr, -1); }

void Ad::preloadBanner(Callback onComplete, int32_t categoryID) { fetch(true, nullptr, std::move(onComplete), categoryID); }

void Ad::loadFullPage(Callback onClose, int32_t categoryID) {
    // A full page is told apart by its close function; one that does nothing still makes a page.
    if (!onClose) onClose = [] {};
    fetch(false, std::move(onClose), nullptr, categoryID);
}

void Ad::preloadFullPage(Callback onClose, int32_t categoryID) {
    if (!onClose) onClose = [] {};
    fetch(true, std::move(onClose), nullptr, categoryID);
}

// The four loaders meet here. A missing `onClose` is what makes the request a banner, and a
// `categoryID` of zero or less sends an empty category and rules out priority.
void Ad::fetch(bool preload, Callback onClose, Callback onComplete, int32_t categoryID) {
    const bool banner = !onClose;
    // Nobody signed in: the service is asked for player 1's ads.
    const int32_t userID = User::state().current ? User::state().current->id : 1;
    // Priority is asked for until the key is saved, which happens when a usable reply arrives; a
    // failed request leaves it for the next one. The callback keeps this `userID`, so the mark
    // goes to the player who asked even if another has signed in since.
    const bool priority = categoryID > 0 && Save::data(priorityKey(userID, categoryID)).isAbsent();
    const Database::Value category = categoryID > 0 ? Database::Value(categoryID) : Database::Value();
    Database::getTargetedAd(userID, banner, isTablet(), category, priority,
                            [preload, onClose, onComplete, priority, userID, categoryID](XMLNodePtr reply) {
                                // A reply that carries no advertisement builds none.
                                if (!reply || XMLClass::isError(reply)) return;
                                if (priority) Save::data(priorityKey(userID, categoryID), true);
                                ImageReady ready;
                                if (preload) {
                                    // Runs only when the picture is ready, so a failed reply or
                                    // download never calls `onComplete`. The sprite stays
                                    // untouchable until the fade armed by `show` ends.
                                    ready = [onComplete](const AdPtr& ad) {
                                        if (ad->sprite()) ad->sprite()->setTouchable(false);
                                        if (onComplete) onComplete();
                                    };
                                } else {
                                    ready = [](const AdPtr& ad) { addToCurrentScreen(ad); };
                                }
                                create(reply, std::move(ready), onClose);
                            });
}

Ad::Ad(XMLNodePtr xml, ImageReady onImageReady, Callback onClose)
    : XMLClass(std::move(xml)), onImageReady_(std::move(onImageReady)), onClose_(std::move(onClose)) {}

// The ad becomes current before its picture has arrived, so `show` may meet it without a sprite.
// With an empty image address no sprite is ever built.
AdPtr Ad::create(XMLNodePtr xml, ImageReady onImageReady, Callback onClose) {
    auto ad = std::make_shared<Ad>(std::move(xml), std::move(onImageReady), std::move(onClose));
    state().current = ad;
    ad->id_ = RowValue::toInt(ad->att("ID"));
    ad->description = ad->att("Description");
    ad->imageURL = ad->att("ImageURL");
    ad->navigationURL = ad->att("NavigationURL");
    ad->isBanner = flagOf(ad->att("isBanner"));
    ad->categoryID = RowValue::toInt(ad->att("CategoryID"));
    ad->isPriority = flagOf(ad->att("IsPriority"));
    // The download holds the ad until its picture is ready.
    ad->assetName_ = Skins::createFromURL(nullptr, ad->imageURL.value_or(""), [ad](const std::string& name) {
        ad->assetName_ = name;
        ad->buildDisplay();
    });
    // Set after the `createFromURL` call on purpose: a picture already known completes inside that
    // call, and `buildDisplay` then sees false and puts off the image-ready step.
    ad->constructed_ = true;
    return ad;
}

void Ad::buildDisplay() {
    if (!assetName_) return;
    sprite_ = platform::display::Sprite::create();
    sprite_->setPosition(Screen::left(), Screen::top());
    image = Make::image(sprite_, *assetName_);
    if (onClose_) close_ = Make::emptyButton(sprite_, 0, 0, kCloseAreaSize, kCloseAreaSize);
    placeCloseButton();
    // Behind everything, black across the visible screen.
    auto back = Make::quad(nullptr, 0, 0, Screen::width(), sprite_->height(), 0x000000);
    sprite_->addChildAt(back, 0);
    // Taps are armed whenever the ad lands on the stage (Quick drops them when it leaves).
    std::weak_ptr<Ad> weak = weak_from_this();
    // The sprite belongs to the ad, so a strong reference here would make the two keep each other
    // alive.
    sprite_->addEventListener(Event::ADDED_TO_STAGE, [weak](Event&) {
        if (auto self = weak.lock()) self->armTaps();
    });

    if (constructed_) {
        if (onImageReady_) onImageReady_(shared_from_this());
    } else {
        // The picture was there before: run the image-ready step once the fetcher holds the ad.
        auto self = shared_from_this();
        Quick::call(kRetrySeconds, [self] {
            if (self->onImageReady_) self->onImageReady_(self);
        });
    }
}

void Ad::placeCloseButton() {
    if (!close_ || !image) return;
    // Puts the area in the image's top right corner: a right edge at 1000 and a side of 100 give x
    // 900. It must run again whenever the image moves.
    close_->setPosition(Position::right(*image) - kCloseAreaSize, Position::top(*image));
}

void Ad::armTaps() {
    // An object already registered keeps its first registration.
    if (image) {
        const std::string link = navigationURL.value_or("");
        Quick::click(image, [link] { dravik::network::Browser::load(link); }, false);
    }
    if (close_ && !*closeUsed_) {
        // The tap handler holds the shared flag and a copy of the close function instead of the
        // ad. The flag outlasts each stay on the stage, so a close area used once is not armed
        // again.
        auto used = closeUsed_;
        auto onClose = onClose_;
        Quick::click(close_, [used, onClose] {
            if (*used) return;
            *used = true;
            if (onClose) onClose();
        });
    }
}

platform::display::DisplayObjectPtr Ad::show(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                             const RequestOwner& owner) {
    if (!sprite_) {
        // With a limit of 3, the first three calls each schedule another and the fourth gives up,
        // opening the menu only if `owner` still holds. The null returned meanwhile means "not
        // yet", and the later result does not reach the caller.
        if (retries_ >= kMaxShowRetries) {
            if (owner.holds()) widgets().openMenu();
            return nullptr;
        }
        ++retries_;
        auto self = shared_from_this();
        Quick::call(kRetrySeconds, [self, parent, owner] { self->show(parent, owner); }, 0, owner);
        return nullptr;
    }
    retries_ = 0;
    // The image's position counts from the sprite, so the sprite's own x is taken off: a centre of
    // 540 with the sprite at 20 gives 520. The close area is placed afterwards because it follows
    // the image.
    if (image) Position::centerX(*image, Screen::centerX() - sprite_->x());
    placeCloseButton();
    // Armed once, since a second listener would start a second fade on every showing. It has to be
    // in place before `addChild` below, which can put the sprite on the stage at once.
    if (!fadeArmed_) {
        fadeArmed_ = true;
        std::weak_ptr<Ad> weak = weak_from_this();
        sprite_->addEventListener(Event::ADDED_TO_STAGE, [weak](Event&) {
            auto self = weak.lock();
            if (!self || !self->sprite_) return;
            auto sprite = self->sprite_;
            sprite->setTouchable(false);
            sprite->setAlpha(0);
            platform::animation::Juggler::main().tween(sprite, kFadeSeconds)->animate("alpha", 1);
            // Taps are let in only when the fade is over, so a half-visible ad cannot be opened or
            // closed by accident.
            Quick::call(kFadeSeconds, [sprite] { sprite->setTouchable(true); });
        });
    }
    std::shared_ptr<platform::display::DisplayObjectContainer> target = parent;
    if (!target) target = SceneController::state().currentScene;
    if (!target) return nullptr;
    return target->addChild(sprite_);
}

} // namespace architecture::game
