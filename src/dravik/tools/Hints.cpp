/*
 * Draws a tinted rectangle over display objects and keeps every such hint in one shared list.
 * addObjHint puts the hint inside a container target, or beside any other target in its parent,
 * and removeObjHint searches by that same place. The enabled flag decides whether new hints show,
 * and toggleHints applies it to the existing ones.
 */
#include "dravik/tools/Hints.h"
#include "dravik/base/Application.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/native/Shape.h"
#include "platform/native/TextField.h"
#include "platform/ui/TextInput.h"
#include <algorithm>

namespace dravik::tools {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::DisplayObjectPtr;


Hints::State& Hints::state() {
    static State s;
    return s;
}

namespace {

// Where the hint of `target` lies: in a container itself, else in the target's parent.
DisplayObject* hintParent(const DisplayObject& target) {
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&target)) return const_cast<DisplayObjectContainer*>(c);
    return target.parent();
}

// A vector shape of the native display list in the display-list mode, else of the scene graph.
std::shared_ptr<platform::display::Shape> makeShape() {
    if (base::Application::settings().displayListMode) return platform::native::Shape::create();
    auto s = platform::display::Shape::create();
    // Keeps the hint from taking touches meant for the object under it.
    s->setTouchable(false);
    return s;
}
} // namespace

void Hints::addObjHint(const DisplayObjectPtr& target) {
    if (!target) {
        platform::core::Log::debugLine("null cannot have hints");
        return;
    }
    const double s = std::max(target->scaleX(), target->scaleY());
    const bool textEntry = dynamic_cast<platform::ui::TextInput*>(target.get()) ||
                           dynamic_cast<platform::native::TextField*>(target.get());
    auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(target);
    double w, h;
    if (container) {
        // A hint inside the container is scaled with it, so the size is taken back to local units:
        // 200 wide at scale 2 gives 100. A zero scale gives 0 instead of a division by zero.
        w = target->scaleX() != 0 ? target->width() / target->scaleX() : 0;
        h = target->scaleY() != 0 ? target->height() / target->scaleY() : 0;
    } else {
        w = target->width();
        h = target->height();
    }
    auto hint = makeShape();
    auto& g = hint->graphics();
    g.lineStyle(10 / s, kColor, 0.75);
    g.beginFill(kColor, textEntry ? 0 : 0.25);
    g.drawRect(0, 0, w, h);
    g.endFill();
    if (container) {
        container->addChild(hint);
    } else {
        // The position is copied once; the hint does not follow a target that moves later.
        hint->setPosition(target->x(), target->y());
        if (auto parent = target->parentShared()) parent->addChild(hint);
    }
    if (state().hintsEnabled) {
        auto fade = platform::animation::Tween::create(hint, kFadeSeconds, platform::animation::Easing::linear);
        fade->fromTo("alpha", 0, 1);
        platform::animation::Juggler::main().add(fade);
    } else {
        // A hidden hint still joins the list, so toggleHints can show it later.
        hint->setVisible(false);
    }
    state().hints.push_back(hint);
}

void Hints::removeObjHint(const DisplayObjectPtr& target) {
    if (!target) return;
    DisplayObject* where = hintParent(*target);
    auto it = std::find_if(state().hints.begin(), state().hints.end(), [where](const DisplayObjectPtr& h) {
        // Without the null test, a target with no parent would match any hint that has none
        // either.
        return where && h->parent() == where;
    });
    if (it == state().hints.end()) return;
    // This copy keeps the hint alive after the list lets go of it.
    auto hint = *it;
    state().hints.erase(it);
    hint->removeFromParent();
}

void Hints::removeAllHints() {
    // The list is emptied before any hint is detached, so the loop runs over its own copy.
    auto all = std::move(state().hints);
    state().hints.clear();
    for (auto& h : all) h->removeFromParent();
}

void Hints::toggleHints(platform::display::Event*) {
    state().hintsEnabled = !state().hintsEnabled;
    for (auto& h : state().hints) h->setVisible(state().hintsEnabled);
}

} // namespace dravik::tools
