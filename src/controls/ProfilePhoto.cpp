/*
 * Builds a player's picture control and keeps its photo, medal, name and number up to date. The
 * layers of the picture live in `area_`, while the texts, the coin and power icons and the
 * starburst belong to the control itself. A photo is built at once when the user's is already
 * loaded, and otherwise when the user's event arrives, with the default icon as the fallback.
 * `held_` keeps the number apart from its text, which changes through a blink in `updateScore`;
 * whatever changes that text must then run `placeNumber`, because the centring and the icons
 * depend on its width.
 */
#include "controls/ProfilePhoto.h"
#include "platform/core/Owner.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "controls/ScreensAbove.h"
#include "dravik/base/Assets.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <cmath>

namespace controls {

using architecture::game::Room;
using architecture::game::User;
using dravik::scene::SceneController;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;
using platform::display::Event;
using tools::Helper;
using tools::QuiboText;

namespace {
// Without a current scene the name is empty and matches no screen tested here, so the number falls
// back to the coins and a tap is not set up.
std::string currentScreen() {
    const auto& s = SceneController::state().currentScene;
    return s ? s->className() : std::string();
}

// Scales an image to `width` units wide, keeping its proportions, and centres it in the area.
void fitCentred(const platform::display::ImagePtr& image, double width) {
    if (!image || !image->texture() || image->texture()->width() <= 0) return;
    // Only the width is fitted. A 201 x 241 texture at width 402 gets scale 2 and x = (440 - 402)
    // / 2 = 19; its height of 482 gives y = -21, so it sticks out evenly above and below.
    const double scale = width / image->texture()->width();
    image->setScale(scale);
    // Measured from the texture: the image has no parent yet, so its own bounds are unscaled.
    image->setPosition((ProfilePhoto::AREA - image->texture()->width() * scale) / 2,
                       (ProfilePhoto::AREA - image->texture()->height() * scale) / 2);
}
} // namespace

// The answer depends on the current screen and room mode, so the same user can give another number
// later; `build` asks once and keeps the result in `held_`.
int32_t ProfilePhoto::numberFor(const User& u) {
    const std::string screen = currentScreen();
    if (screen == "Game" || screen == "Results" || screen == "PregameSplash") {
        const Room::Mode m = Room::state().mode;
        if (m == Room::MODE_VERSUS || m == Room::MODE_VERSUS_REMATCH || m == Room::MODE_SINGLE)
            return u.lifetimeRankedScore;
        if (m == Room::MODE_GROUP_PRIVATE || m == Room::MODE_GROUP_RANKED) return u.lifetimeGroupScore;
        return u.lifetimeWins;
    }
    return u.coins;
}

std::shared_ptr<ProfilePhoto> ProfilePhoto::create(const Parent& parent, UserPtr user, double x, double y,
                                                   double size, bool noText, bool largeName, bool showCoin,
                                                   bool showPower) {
    auto photo = std::make_shared<ProfilePhoto>();
    // The result is never null, but a control without a user has no `area_` and no texts, which is
    // why many methods test those first.
    if (!user) {
        platform::core::Log::debugLine("An attempt was made to create a profile photo without a user object.");
        return photo;
    }
    photo->user = std::move(user);
    // `build` calls `shared_from_this`, so it can only run once a shared pointer owns the object
    // and not from the constructor.
    photo->build(x, y, size, noText, largeName, showCoin, showPower);
    if (parent) parent->addChild(photo);
    return photo;
}

void ProfilePhoto::build(double x, double y, double size, bool noText, bool largeName, bool showCoin,
                         bool showPower) {
    area_ = platform::display::Sprite::create();
    shadow_ = Make::image(area_, "shadow_lrg");
    if (shadow_) {
        shadow_->setWidth(AREA);
        shadow_->setHeight(AREA);
    }
    // Needs `area_` and `shadow_` in place: a photo that is already loaded is built during this
    // call and restacks the shadow.
    showPicture();

    held_ = numberFor(*user);
    auto me = std::static_pointer_cast<platform::display::Sprite>(shared_from_this());
    txtScore = QuiboText::create(me, {{"style", largeName ? "gray_medium" : "gray_xlarge"}, {"h", 125},
                                      {"text", Helper::formatNumber(held_)}});
    txtName_ = QuiboText::create(me, {{"style", largeName ? "gray_xlarge" : "turq_large"},
                                      {"text", user->displayName.value_or("")}});
    // The name starts right under the picture, at y = 440, and the number goes below it by the
    // name's measured height.
    txtName_->setPosition((AREA - txtName_->width()) / 2, AREA);
    txtScore->setY(txtName_->y() + txtName_->height());
    placeNumber();
    if (showCoin) coin_ = Make::image(me, "coin");
    if (showPower) power_ = Make::image(me, "score");
    // `placeNumber` ran before the icons existed, so they get their first position here.
    placeExtras();

    addChild(area_);
    area_->setChildIndex(shadow_.get(), area_->numChildren() - 1);

    const std::string screen = currentScreen();
    if (screen == "Menu" || screen == "Leaderboards" || screen == "Friends") {
        // The control owns `area_`, so a strong pointer in its tap handler would form a cycle and
        // keep both alive.
        std::weak_ptr<ProfilePhoto> weak = std::static_pointer_cast<ProfilePhoto>(shared_from_this());
        Quick::click(area_, [weak] {
            if (auto p = weak.lock()) p->openProfile();
        }, false);
    }

    // The medal comes after the shadow has moved to the top of `area_`, so that move cannot cover
    // it.
    setRankingIcon(user->bestCategory, user->level);

    for (auto& t : texts()) Juggler::main().tween(t, 0.5, Easing::linear)->fromTo("alpha", 0, 1);

    // Everything above is laid out in 440-unit coordinates and the scale applies to the whole: at
    // `SMALL` the picture area spans 440 * 0.35 = 154 units in the parent.
    setScale(size);
    setPosition(x, y);
    // The texts only leave the display list. Their fields stay set, so later setters and layout
    // still work on them.
    if (noText) {
        txtName_->removeFromParent();
        txtScore->removeFromParent();
    }
}

std::vector<platform::display::DisplayObjectPtr> ProfilePhoto::texts() const {
    std::vector<platform::display::DisplayObjectPtr> out;
    for (const platform::display::DisplayObjectPtr& o :
         std::initializer_list<platform::display::DisplayObjectPtr>{txtName_, txtScore, coin_, power_})
        if (o) out.push_back(o);
    return out;
}

// The photo when the user has one, else the default icon.
void ProfilePhoto::showPicture() {
    if (user->photo && !user->photo->empty() && *user->photo != "0") startPhoto();
    else makeDefaultIcon(false);
}

void ProfilePhoto::makeDefaultIcon(bool aboveShadow) {
    if (defaultIcon_) defaultIcon_->removeFromParent(true);
    defaultIcon_ = Make::image(nullptr, "profile_large");
    // A little smaller than a photo: 0.95 * 402 = 381.9 units wide, which leaves 29.05 on either
    // side.
    fitCentred(defaultIcon_, 0.95 * ICON_SIZE);
    const int shadowAt = shadow_ ? area_->getChildIndex(shadow_.get()) : -1;
    if (aboveShadow && shadowAt >= 0) area_->addChildAt(defaultIcon_, shadowAt + 1);
    else area_->addChildAt(defaultIcon_, 0);
}

void ProfilePhoto::startPhoto() {
    if (defaultIcon_) {
        defaultIcon_->removeFromParent(true);
        defaultIcon_.reset();
    }
    // No event is awaited for a photo that has already arrived; the picture is built straight
    // away.
    if (user->photoLoaded) {
        buildPhoto();
        return;
    }
    // The user outlives this control: the listener holds only a weak handle of it, and goes once
    // it has run (or when the control goes).
    if (auto old = listenedUser_.lock()) old->removeEventListener(User::PHOTO_LOADED, photoListener_);
    std::weak_ptr<ProfilePhoto> weak = std::static_pointer_cast<ProfilePhoto>(shared_from_this());
    std::weak_ptr<User> who = user;
    // Kept apart from `user`, which `changeUser` may replace, so that the next `startPhoto` can
    // take the listener off the user it was added to.
    listenedUser_ = user;
    photoListener_ = user->addEventListener(User::PHOTO_LOADED, [weak, who](Event& e) {
        // The listener is named by the event, since `photoListener_` may by now belong to a
        // registration on another user.
        if (auto u = who.lock()) u->removeEventListener(User::PHOTO_LOADED, e.currentListener());
        auto p = weak.lock();
        // The control may have moved on to another player while this photo was loading; the
        // comparison keeps the late photo from showing under the wrong name.
        if (p && p->user == who.lock()) p->buildPhoto();
    });
}

void ProfilePhoto::buildPhoto() {
    auto texture = user->photoFileName.empty() ? nullptr : dravik::base::Assets::getTexture(user->photoFileName);
    // A texture without width could not be scaled, so it counts as no photo and the default icon
    // is shown.
    if (!texture || texture->width() <= 0) {
        makeDefaultIcon(true);
        return;
    }
    if (photo_) photo_->removeFromParent(true);
    if (mask_) mask_->removeFromParent(true);
    photo_ = platform::display::Image::create(texture);
    fitCentred(photo_, ICON_SIZE);
    mask_ = platform::display::Canvas::create();
    mask_->drawCircle(AREA / 2, AREA / 2, 0.475 * photo_->width());
    area_->addChildAt(photo_, 0);
    area_->addChildAt(mask_, 1);
    photo_->setMask(mask_);
    // The order of these two moves matters, as the last one ends on top. From photo, mask, shadow,
    // medal the first gives photo, mask, medal, shadow, and the second puts the medal back above
    // the shadow. During `build` there is no medal yet.
    area_->setChildIndex(shadow_.get(), area_->numChildren() - 1);
    if (rankingIcon && rankingIcon->parent() == area_.get())
        area_->setChildIndex(rankingIcon.get(), area_->numChildren() - 1);
}

void ProfilePhoto::setRankingIcon(int32_t category, int32_t level) {
    if (category == -1 || !area_) return;
    if (rankingIcon) {
        rankingIcon->removeFromParent(true);
        rankingIcon.reset();
    }
    rankingIcon = RankingIcon::create(area_, category, level - 1);
    rankingIcon->setPosition(0, 0);
}

void ProfilePhoto::placeNumber() {
    if (!txtScore) return;
    txtScore->setX((AREA - txtScore->width()) / 2);
    placeExtras();
}

void ProfilePhoto::placeExtras() {
    if (!txtScore) return;
    // The icons follow the number in a row with gaps of 10. A number 100 wide sits at x = 170, so
    // the coin goes to 280, and with a coin 40 wide the power icon goes to 330.
    double right = txtScore->x() + txtScore->width() + 10;
    for (auto& img : {coin_, power_}) {
        if (!img) continue;
        img->setPosition(right, txtScore->y() + (txtScore->height() - img->height()) / 2);
        right += img->width() + 10;
    }
}

void ProfilePhoto::setScore(int32_t value) {
    if (value == held_) return;
    held_ = value;
    updateScore(Helper::formatNumber(held_));
}

void ProfilePhoto::add(int32_t value, double delay) {
    if (value == 0) return;
    // The sum is made in 64 bits and clamped, so it stops at the limit instead of overflowing:
    // 2147483000 + 1000 gives 2147483647.
    held_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t(held_) + value, INT32_MIN, INT32_MAX));
    updateScore(Helper::formatNumber(held_), delay);
}

void ProfilePhoto::updateScore(const std::string& text, double delay) {
    if (!txtScore) return;
    auto& juggler = Juggler::main();
    // Drops a blink still under way, whose later steps would otherwise write its older text over
    // this one.
    juggler.removeTweens(txtScore.get());
    if (text.empty()) {
        txtScore->setText("0");
        placeNumber();
        return;
    }
    const auto owner = platform::core::Owner::of(shared_from_this());
    std::vector<platform::display::DisplayObjectPtr> parts = {txtScore};
    for (auto& img : {coin_, power_})
        if (img) parts.push_back(img);
    for (size_t i = 0; i < parts.size(); ++i) {
        auto part = parts[i];
        juggler.removeTweens(part.get());
        // An interrupted blink may have left the part half faded, so each one starts again from
        // fully visible.
        part->setAlpha(1);
        const bool first = i == 0;
        // The number and its icons run the same two fades side by side, but only the number swaps
        // the text. It does so as its fade-in starts, while still invisible, and is centred again
        // for the new width. With a delay of 2 s the whole blink takes 0.35 + 2 + 0.35 = 2.7 s.
        juggler.tween(part, 0.35, Easing::quintOut, owner)->animate("alpha", 0).onComplete([this, owner, part, delay, text, first] {
            auto back = Juggler::main().tween(part, 0.35, Easing::quintOut, owner);
            back->setDelay(delay).animate("alpha", 1);
            if (first)
                back->onStart([this, text] {
                    if (!txtScore) return;
                    txtScore->setText(text);
                    placeNumber();
                });
        });
    }
}

void ProfilePhoto::fadeText(bool showText) {
    auto& juggler = Juggler::main();
    if (showText && txtScore && user) {
        // The coins go straight into the text; `held_` keeps its own number, and a later `add`
        // counts on from that.
        txtScore->setText(Helper::formatNumber(user->coins));
        placeNumber();
    }
    for (auto& t : texts()) juggler.tween(t, 0.5, Easing::linear)->animate("alpha", showText ? 1 : 0);
}

void ProfilePhoto::setOptions(bool scoreFirst, bool, bool hideScore, bool hideName, bool hideRankingIcon) {
    if (!txtScore || !txtName_) return;
    txtScore->setVisible(!hideScore);
    txtName_->setVisible(!hideName);
    if (rankingIcon && rankingIcon->parent()) rankingIcon->setVisible(!hideRankingIcon);
    // The present order is read from the positions, not from a flag, so asking for the order
    // already shown moves nothing.
    const bool numberBelow = txtScore->y() > txtName_->y();
    if (scoreFirst && numberBelow) {
        txtScore->setY(txtName_->y());
        txtName_->setY(txtScore->y() + txtScore->height());
    } else if (!scoreFirst && !numberBelow) {
        const double at = txtScore->y();
        // The name goes 15 units above where the number stood. With the number at 440 and a name
        // 60 high, the name lands at 425 and the number at 485.
        txtName_->setY(at - 15);
        txtScore->setY(txtName_->y() + txtName_->height());
    } else {
        return;
    }
    placeExtras();
}

void ProfilePhoto::setTextColor(uint32_t color) {
    if (txtName_) txtName_->setColor(color);
    if (txtScore) txtScore->setColor(color);
}

void ProfilePhoto::setDisplayName(const std::string& name) {
    if (!txtName_) return;
    txtName_->setText(name);
    // A new name has a new width, so it is centred under the picture again.
    txtName_->setX((AREA - txtName_->width()) / 2);
}

int32_t ProfilePhoto::photoWidth() const { return static_cast<int32_t>(AREA * scaleX()); }

void ProfilePhoto::setDefaultImage(const std::string& name) {
    if (name == defaultImageName_ || !area_) return;
    // Stored before the old image fades, and read only when the new one is made, so the last name
    // asked for during a fade is the one shown.
    defaultImageName_ = name;
    if (defaultImage_) {
        Juggler::main()
            .tween(defaultImage_, 0.25, Easing::linear, platform::core::Owner::of(shared_from_this()))
            ->animate("alpha", 0)
            .onComplete([this] { makeDefaultImage(); });
    } else {
        makeDefaultImage();
    }
}

void ProfilePhoto::makeDefaultImage() {
    if (defaultImage_) defaultImage_->removeFromParent(true);
    // It stands in for the photo: above the picture, below the shadow and the medal.
    defaultImage_ = Make::image(nullptr, defaultImageName_);
    fitCentred(defaultImage_, ICON_SIZE);
    const int shadowAt = area_->getChildIndex(shadow_.get());
    // Taking the shadow's index pushes the shadow up by one: with the shadow at 2 the image
    // becomes 2 and the shadow 3.
    area_->addChildAt(defaultImage_, shadowAt < 0 ? area_->numChildren() : shadowAt);
    Juggler::main().tween(defaultImage_, 0.25, Easing::linear)->fromTo("alpha", 0, 1);
}

void ProfilePhoto::animate(bool isWinner) {
    if (!isWinner || !area_ || starburst_) return;
    starburst_ = Make::image(nullptr, "win_animation");
    if (!starburst_ || !starburst_->texture()) return;
    // The pivot in the middle of the texture makes the image grow and turn about the centre of the
    // picture.
    starburst_->setPivotX(starburst_->texture()->width() / 2);
    starburst_->setPivotY(starburst_->texture()->height() / 2);
    starburst_->setPosition(AREA / 2, AREA / 2);
    starburst_->setScale(0);
    // Added to the control and not to `area_`, at the bottom, so the whole picture lies over it.
    addChildAt(starburst_, 0);
    auto& juggler = Juggler::main();
    juggler.tween(starburst_, 0.5, Easing::linear)->animate("scaleX", 0.85).animate("scaleY", 0.85);
    // One turn takes 20 s and ends at the angle it began with, so the repeats join without a jump.
    juggler.tween(starburst_, 20, Easing::linear)->fromTo("rotation", 0, 2 * M_PI).setRepeat(-1);
}

void ProfilePhoto::changeUser(const UserPtr& newUser) {
    if (!newUser || !area_) return;
    auto self = std::static_pointer_cast<ProfilePhoto>(shared_from_this());
    auto& juggler = Juggler::main();
    // Stops a change still fading out, so that its completion cannot bring in the earlier player
    // afterwards.
    juggler.removeTweens(this);
    // The swap waits until the control is invisible. The completion holds `self`, which keeps the
    // control alive until then.
    juggler.tween(self, 0.25, Easing::linear)->animate("alpha", 0).onComplete([self, newUser] {
        self->user = newUser;
        // The old photo has to go here because a default icon is inserted at the bottom of `area_`
        // and would be hidden beneath it.
        if (self->photo_) {
            self->photo_->removeFromParent(true);
            self->photo_.reset();
        }
        if (self->mask_) {
            self->mask_->removeFromParent(true);
            self->mask_.reset();
        }
        self->showPicture();
        // The new player starts from 0, not from `numberFor`; a following `setScore` or `add`
        // brings in another number.
        self->held_ = 0;
        self->updateScore(Helper::formatNumber(0));
        self->setDisplayName(newUser->displayName.value_or(""));
        self->setRankingIcon(newUser->bestCategory, newUser->level);
        Juggler::main().tween(self, 0.25, Easing::linear)->animate("alpha", 1);
    });
}

void ProfilePhoto::addPhotoClick(std::function<void()> callback) {
    if (area_) Quick::click(area_, std::move(callback));
}

void ProfilePhoto::openProfile() {
    // The player is handed over before any transition begins, so the profile screen can find them.
    screensAbove().setProfileUser(user);
    const auto* profile = architecture::ScreenTable::find("Profile");
    if (!profile) return;
    auto step = [profile] {
        SceneController::transition(*profile, dravik::scene::Transitions::NONE, 1, false);
    };
    // On the menu the transition is handed to the menu's exit animation; it runs directly on other
    // screens, or when the menu answers false.
    if (currentScreen() != "Menu" || !screensAbove().menuAnimateOut(step)) step();
}

} // namespace controls
