/*
 * Runs a power-up through a cycle of arming, spending and waiting. A tap on an armed icon sets
 * spending_ and calls the handler; a lower count passed to setCount clears the flag. That does not
 * make the icon live by itself: setOnClick has to be called again with a handler.
 */
#include "controls/PowerupIcon.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"

namespace controls {

using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;

std::shared_ptr<PowerupIcon> PowerupIcon::create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                 double x, double y, const std::string& imageName, int32_t count,
                                                 bool hideCount) {
    auto icon = std::make_shared<PowerupIcon>();
    icon->count_ = count;
    icon->image = dravik::tools::Make::button(icon, 0, 0, imageName);
    icon->countField = PowerupIconCount::create(count);
    const double w = icon->countField->width();
    // The badge's centre a third of its width inside the image's right edge and below its top.
    icon->countField->setPosition(icon->image->width() - w / 3 - w / 2, w / 3 - icon->countField->height() / 2);
    icon->addChild(icon->countField);
    if (hideCount) icon->countField->setAlpha(0);
    icon->setScale(0.7);
    icon->setPosition(x, y);
    icon->setTouchable(false);
    if (parent) parent->addChild(icon);
    return icon;
}

void PowerupIcon::fadeTo(double alpha) {
    auto& j = Juggler::main();
    // An earlier fade is dropped first, or two tweens would set the same alpha.
    j.removeTweens(image.get());
    j.tween(image, 0.25, Easing::linear)->animate("alpha", alpha);
    if (countField->alpha() > 0 || alpha > 0) {
        j.removeTweens(countField.get());
        j.tween(countField, 0.25, Easing::linear)->animate("alpha", alpha);
    }
}

void PowerupIcon::setOnClick(std::function<void()> handler) {
    // Done on every path, so arming again replaces the former handler.
    Quick::removeClick(image);
    if (!handler || count_ <= 0 || spending_) {
        live_ = false;
        setTouchable(false);
        fadeTo(FADED);
        return;
    }
    live_ = true;
    setTouchable(true);
    fadeTo(1);
    std::weak_ptr<PowerupIcon> weak = std::static_pointer_cast<PowerupIcon>(shared_from_this());
    Quick::click(image, [weak, handler = std::move(handler)] {
        auto icon = weak.lock();
        if (!icon) return;
        Quick::removeClick(icon->image);
        icon->live_ = false;
        // Set before the handler runs: if it calls setOnClick while the spend is open, the icon is
        // dimmed rather than armed again.
        icon->spending_ = true;
        icon->setTouchable(false);
        handler();
        icon->fadeTo(FADED);
    });
}

void PowerupIcon::setCount(int32_t value) {
    if (value == count_) return;
    // A new stock from the service ends a spend that waited for it.
    if (value < count_) spending_ = false;
    // The stock changes at once and only the digits lag behind. The fade works on the inner text
    // field, leaving the badge's own alpha to fadeTo.
    count_ = value;
    auto field = countField;
    auto& j = Juggler::main();
    j.removeTweens(field->field.get());
    j.tween(field->field, 0.25, Easing::linear)->animate("alpha", 0).onComplete([field, value] {
        field->setCount(value);
        Juggler::main().tween(field->field, 0.25, Easing::linear)->animate("alpha", 1);
    });
}

} // namespace controls
