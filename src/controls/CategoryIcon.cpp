/*
 * Draws a category's icon on a disc with a multiplier badge, and animates its entrance, its
 * reaction to an answer and its change to another category. `create` builds the parts and `place`
 * derives their sizes from the disc, whose measured size is kept for the outline drawn after an
 * answer. `change` runs the same layout again for the new icon and brings it in through `popIn`.
 * The wheel and splash kinds keep an invisible disc as a measure and show no badge.
 */
#include "controls/CategoryIcon.h"
#include "architecture/ImageMap.h"
#include "architecture/Skins.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "tools/QuiboText.h"
#include <algorithm>

namespace controls {

using architecture::ImageMap;
using architecture::Skins;
using dravik::tools::Make;
using platform::animation::Easing;
using platform::animation::Juggler;

const std::string CategoryIcon::CATEGORY_CIRCLE = "category_circle";
const std::string CategoryIcon::GROUP_CREATION = "group";
const std::string CategoryIcon::WHEEL = "wheel";
const std::string CategoryIcon::SPLASH = "splash";

// A twelfth of the stage's width: 90 on a stage 1080 wide.
double CategoryIcon::unit() { return dravik::device::Screen::stageWidth() / 12.0; }

std::shared_ptr<CategoryIcon> CategoryIcon::create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                   double x, double y, int32_t categoryID, int32_t multiplier,
                                                   const std::string& type, bool hideIcon, bool grey) {
    auto c = std::make_shared<CategoryIcon>();
    c->type_ = type;
    c->multiplier = multiplier;
    // Grey takes precedence over the group kind's orange.
    const std::string disc = grey ? Skins::LIGHT_GRAY_CIRCLE : type == GROUP_CREATION ? Skins::ORANGE_CIRCLE
                                                                                      : Skins::GRAY_CIRCLE;
    c->bg = Make::image(c, disc);
    c->icon = Make::image(c, ImageMap::getCategoryIcon(categoryID, true, grey));
    c->multiplierBG = Make::image(c, Skins::ORANGE_CIRCLE);
    c->multiplierText = tools::QuiboText::create(c, {{"style", tools::QuiboText::WHITE_TINY}, {"bold", true}});
    // `place` leaves the badge visible for ordinary kinds, so a multiplier of 1 or less is hidden
    // after it.
    c->setBadge(multiplier);
    c->place();
    if (multiplier <= 1) {
        c->multiplierBG->setVisible(false);
        c->multiplierText->setVisible(false);
    }
    if (hideIcon) {
        for (auto& o : std::initializer_list<platform::display::DisplayObjectPtr>{c->icon, c->multiplierBG, c->multiplierText})
            o->setVisible(false);
        c->setVisible(false);
        c->setAlpha(0);
    }
    c->setPosition(x, y);
    // The resting height, to which `animateIn` returns.
    c->homeY_ = y;
    if (parent) parent->addChild(c);
    return c;
}

void CategoryIcon::setBadge(int32_t value) {
    multiplier = value;
    multiplierText->setText("x" + std::to_string(value));
}

// Sizes the disc for the kind, fits the icon in it, and puts the badge at the disc's top right.
void CategoryIcon::place() {
    const double d = unit();
    const bool hiddenDisc = type_ == WHEEL || type_ == SPLASH;
    if (hiddenDisc) {
        // The disc takes its texture's size and is made transparent rather than invisible, since
        // the layout below still needs its width and height.
        bg->readjustSize();
        bg->setAlpha(0);
    } else {
        const double side = type_ == GROUP_CREATION ? 2 * d : d;
        bg->setWidth(side);
        bg->setHeight(side);
    }
    discW_ = bg->width();
    discH_ = bg->height();
    if (icon && icon->texture()) {
        const double tw = icon->texture()->width(), th = icon->texture()->height();
        // The icon's longer side becomes the disc's width / 1.75. On a disc of 90, a texture of
        // 200 by 100 is scaled by about 0.257 to 51.4 by 25.7 and centred.
        const double s = std::max(tw, th) > 0 ? discW_ / 1.75 / std::max(tw, th) : 1;
        icon->setScale(s);
        icon->setPosition(bg->x() + (discW_ - tw * s) / 2, bg->y() + (discH_ - th * s) / 2);
    }
    const double badge = discH_ / 2;
    multiplierBG->setWidth(badge);
    multiplierBG->setHeight(badge);
    // A quarter of the badge stands out past the disc at the right and at the top. For a disc of
    // 90 the badge is 45 wide and sits at 56.25, -11.25.
    multiplierBG->setPosition(bg->x() + discW_ - 0.75 * badge, bg->y() - 0.25 * badge);
    multiplierText->setBoxSize(badge, badge);
    multiplierText->setPosition(multiplierBG->x(), multiplierBG->y());
    if (hiddenDisc) {
        multiplierBG->setVisible(false);
        multiplierText->setVisible(false);
    }
}

void CategoryIcon::animateIn(double delay) {
    setVisible(true);
    // The icon is moved 25 up at once, before the delay, and then drops to its resting height.
    setY(homeY_ - 25);
    Juggler::main().tween(shared_from_this(), 0.25, Easing::backOut())->setDelay(delay).animate("y", homeY_).animate("alpha", 1);
}

void CategoryIcon::popIn(double delay) {
    // An opaque icon counts as already shown, so a repeated call does nothing.
    if (!icon || icon->alpha() >= 1) return;
    auto& j = Juggler::main();
    icon->setVisible(true);
    j.tween(icon, 0.25, Easing::backOut())->setDelay(delay).fromTo("alpha", 0, 1);
    if (multiplier > 1 && type_ != WHEEL && type_ != SPLASH) {
        multiplierBG->setVisible(true);
        multiplierText->setVisible(true);
        multiplierBG->setAlpha(0);
        multiplierText->setAlpha(0);
        // The badge starts 0.25 later, when the icon's own fade has ended.
        j.tween(multiplierBG, 0.25, Easing::linear)->setDelay(delay + 0.25).animate("alpha", 1);
        j.tween(multiplierText, 0.25, Easing::linear)->setDelay(delay + 0.25).animate("alpha", 1);
    }
}

void CategoryIcon::onQuestionAnswer(bool correct) {
    auto& j = Juggler::main();
    // A second answer replaces the earlier outline instead of stacking another on it.
    if (outline) outline->removeFromParent(true);
    outline = Make::image(nullptr, correct ? Skins::CATEGORY_OUTLINE_CORRECT : Skins::CATEGORY_OUTLINE_INCORRECT);
    outline->setPosition(bg->x(), bg->y());
    outline->setWidth(discW_);
    outline->setHeight(discH_);
    // Directly above the disc, and so below the icon and the badge.
    addChildAt(outline, getChildIndex(bg.get()) + 1);
    if (!correct) {
        multiplierBG->setVisible(false);
        multiplierText->setVisible(false);
    }
    const double to = correct ? 0.65 : 0.5;
    j.tween(bg, 0.25, Easing::linear)->animate("alpha", to);
    if (icon) j.tween(icon, 0.25, Easing::linear)->animate("alpha", to);
    // Pulse about its own centre, without moving.
    auto b = getBounds(this);
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    // Moving the pivot alone would shift the picture, so the position moves by the same distance.
    // At scale 1, x 100 and pivot 0, a centre of 45 gives x 145 and pivot 45, and the picture
    // stays put.
    setPosition(x() + (cx - pivotX()) * scaleX(), y() + (cy - pivotY()) * scaleY());
    // The pivot correction changed y, so the resting height must follow or `animateIn` would move
    // the icon.
    homeY_ = y();
    setPivotX(cx);
    setPivotY(cy);
    // Kept for the way back, so that an icon already scaled returns to its own size rather than to
    // 1.
    const double sx = scaleX(), sy = scaleY();
    auto self = shared_from_this();
    j.tween(self, 0.4, Easing::linear)->animate("scaleX", sx * 1.1).animate("scaleY", sy * 1.1).onComplete([self, sx, sy] {
        Juggler::main().tween(self, 0.4, Easing::linear)->animate("scaleX", sx).animate("scaleY", sy);
    });
}

// Fades the old icon out and swaps the parts when it is gone; without an old icon the swap happens
// at once.
void CategoryIcon::change(int32_t categoryID, int32_t newMultiplier, bool grey) {
    auto self = std::static_pointer_cast<CategoryIcon>(shared_from_this());
    auto old = icon;
    auto swap = [self, old, categoryID, newMultiplier, grey] {
        if (old) old->removeFromParent(true);
        self->icon = Make::image(nullptr, ImageMap::getCategoryIcon(categoryID, true, grey));
        // Takes the badge's place in the order, so the badge stays on top of the new icon.
        self->addChildAt(self->icon, self->getChildIndex(self->multiplierBG.get()));
        self->setBadge(newMultiplier);
        self->place();
        self->multiplierBG->setVisible(false);
        self->multiplierText->setVisible(false);
        // Needed before `popIn`, which ignores an icon that is already opaque. The badge was
        // hidden above for the same entrance, and returns if the new multiplier is over 1.
        self->icon->setAlpha(0);
        self->popIn();
    };
    if (old) {
        // Ends an entrance still under way, which would otherwise work against the fade.
        Juggler::main().removeTweens(old.get());
        Juggler::main().tween(old, 0.2, Easing::linear)->animate("alpha", 0).onComplete(swap);
    } else {
        swap();
    }
}

} // namespace controls
