/*
 * Builds two overlapping period tags under one larger button and animates the change between them.
 * `create` leaves the weekly tag showing; `arm` sets what the next tap does, and `swap` runs two
 * tweens in a row. The caller arms the button again, usually from the `done` of a swap.
 */
#include "scenes/boards/PeriodSwitch.h"
#include "architecture/ImageMap.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"

namespace scenes::boards {

using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;

std::shared_ptr<PeriodSwitch> PeriodSwitch::create(const Parent& parent, double centerY) {
    auto s = std::make_shared<PeriodSwitch>();
    s->weekly = Make::image(parent, architecture::ImageMap::LEADERBOARD_WEEKLY);
    s->allTime = Make::image(parent, architecture::ImageMap::LEADERBOARD_ALL_TIME);
    const double right = dravik::device::Screen::right() - RIGHT_INSET;
    for (const auto& tag : {s->weekly, s->allTime}) {
        // Centred pivots, so the tags shrink and grow about their middles.
        Quick::pivot(tag, 0.5, 0.5);
        tag->setPosition(right - tag->width() / 2, centerY);
        tag->setTouchable(false);
    }
    s->allTime->setScale(0);
    const double w = s->weekly->width(), h = s->weekly->height();
    // With a tag 200 wide whose right edge is at r, the button runs from r - 250 to r + 50.
    s->button = Make::emptyButton(parent, right - w - MARGIN, centerY - h / 2 - MARGIN, w + 2 * MARGIN, h + 2 * MARGIN);
    return s;
}

void PeriodSwitch::arm(std::function<void()> onTap) {
    // The old handler goes first, so arming twice still leaves one action per tap.
    Quick::removeClick(button);
    Quick::click(button, std::move(onTap));
}

void PeriodSwitch::swap(bool lifetime, std::function<void()> done) {
    auto from = lifetime ? weekly : allTime;
    std::weak_ptr<platform::display::Image> to = lifetime ? allTime : weekly;
    auto& juggler = Juggler::main();
    // Both tags drop their running tweens, so an earlier swap cannot pull against this one.
    juggler.removeTweens(weekly.get());
    juggler.removeTweens(allTime.get());
    // The weak pointer keeps a pending tween from holding the next tag alive.
    juggler.tween(from, HALF_SWAP)->animate("scale", 0).onComplete([to, done = std::move(done)] {
        auto tag = to.lock();
        if (!tag) return;
        Juggler::main().tween(tag, HALF_SWAP)->animate("scale", 1).onComplete(done);
    });
}

} // namespace scenes::boards
