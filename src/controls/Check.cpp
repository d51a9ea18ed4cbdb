/*
 * Swaps two stacked marks by scale in two chained tweens. The requested state is kept in target_,
 * while enabled() reads what is on screen, so the two differ during a change.
 */
#include "controls/Check.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "tools/Helper.h"

namespace controls {

using platform::animation::Easing;
using platform::animation::Juggler;

std::shared_ptr<Check> Check::create(const Parent& parent, double x, double y, bool enabled) {
    auto c = std::make_shared<Check>();
    c->empty = dravik::tools::Make::image(c, "checkEmpty");
    c->full = dravik::tools::Make::image(c, "checkFull");
    // Both marks grow and shrink about their middles, which lie on each other.
    for (const auto& mark : {c->empty, c->full}) tools::Helper::center(mark, mark->width() / 2, mark->height() / 2);
    c->target_ = enabled;
    (enabled ? c->empty : c->full)->setScale(0);
    c->setPosition(x, y);
    if (parent) parent->addChild(c);
    return c;
}

bool Check::enabled() const { return full->scaleX() == 1; }

void Check::setEnabled(bool on) {
    // Compared with target_, not enabled(), so repeating a request midway does not restart the
    // animation.
    if (on == target_) return;
    target_ = on;
    auto shown = on ? empty : full, next = on ? full : empty;
    auto& juggler = Juggler::main();
    // A change reversed midway must first drop the running tweens, or old and new would pull at
    // the same scales.
    juggler.removeTweens(empty.get());
    juggler.removeTweens(full.get());
    next->setScale(0);
    juggler.tween(shown, SECONDS, Easing::backInOut())->animate("scale", 0).onComplete([next] {
        Juggler::main().tween(next, SECONDS, Easing::backInOut())->animate("scale", 1);
    });
}

} // namespace controls
