/*
 * Builds one or two round buttons and lets a single tap settle the pair. The create method sets
 * the size and both actions before it calls part and arm, which read them. A tap leads to tapped,
 * which silences and fades both parts before it runs the chosen action; rearm undoes that state so
 * the pair can be used again.
 */
#include "controls/ConfirmRejectButton.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "tools/Helper.h"

namespace controls {

using dravik::tools::Make;
using dravik::tools::Quick;

std::shared_ptr<ConfirmRejectButton> ConfirmRejectButton::create(const Parent& parent, double x, double y,
                                                                 Action onAccept, Action onReject) {
    auto pair = std::make_shared<ConfirmRejectButton>();
    auto decline = Make::image(nullptr, "decline");
    // The reject mark sets the size even when no reject part is made. A mark 40 wide gives parts
    // of 100, with the accept part at x 110.
    pair->size_ = 2.5 * decline->width();
    pair->onAccept_ = std::move(onAccept);
    pair->onReject_ = std::move(onReject);
    if (pair->onReject_) pair->rejectPart = pair->part("orangeCircle", "decline", 0);
    // Right of the reject part's place, whether it shows or not.
    pair->acceptPart = pair->part("greenCircleSmall", pair->onReject_ ? "accept" : "add", 1.1 * pair->size_);
    pair->arm();
    pair->setPosition(x, y);
    if (parent) parent->addChild(pair);
    return pair;
}

platform::display::SpritePtr ConfirmRejectButton::part(const std::string& circle, const std::string& mark, double x) {
    auto self = std::static_pointer_cast<ConfirmRejectButton>(shared_from_this());
    auto p = platform::display::Sprite::create();
    auto disc = Make::image(p, circle);
    Quick::scale(disc, int32_t(size_), int32_t(size_));
    auto m = Make::image(p, mark);
    m->setPosition((size_ - m->width()) / 2, (size_ - m->height()) / 2);
    p->setX(x);
    addChild(p);
    return p;
}

void ConfirmRejectButton::arm() {
    // The parts belong to the pair, so a strong pointer in their click handlers would form a cycle
    // and keep it alive.
    std::weak_ptr<ConfirmRejectButton> weak = std::static_pointer_cast<ConfirmRejectButton>(shared_from_this());
    if (rejectPart) {
        Quick::click(rejectPart, [weak] {
            if (auto p = weak.lock()) p->tapped(p->onReject_);
        });
    }
    Quick::click(acceptPart, [weak] {
        if (auto p = weak.lock()) p->tapped(p->onAccept_);
    });
}

void ConfirmRejectButton::rearm() {
    auto& juggler = platform::animation::Juggler::main();
    for (const auto& p : {acceptPart, rejectPart}) {
        if (!p) continue;
        // A fade still running would carry on towards alpha 0 after the reset below. The old click
        // goes too, so that arm does not add a second handler to a part.
        juggler.removeTweens(p.get());
        Quick::removeClick(p);
        p->setAlpha(1);
    }
    arm();
}

void ConfirmRejectButton::tapped(const Action& action) {
    auto& juggler = platform::animation::Juggler::main();
    for (const auto& p : {acceptPart, rejectPart}) {
        if (!p) continue;
        // Each part answers once: the other goes quiet too.
        Quick::removeClick(p);
        juggler.tween(p, FADE_SECONDS)->animate("alpha", 0);
    }
    // The action may rearm the pair at once; it runs on its own copy.
    Action run = action;
    tools::Helper::Try(run);
}

} // namespace controls
