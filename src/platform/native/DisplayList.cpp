/*
 * Connects the native object tree to the window's drawing and to its mouse button. Calling stage()
 * creates the tree on demand, registers a drawing layer and listens to the native stage. Presses
 * and releases arrive in window pixels, are scaled to stage units, and then go to the object that
 * hit picks. A weak reference to the pressed object links a press to its release and so decides
 * whether a click follows.
 */
#include "platform/native/DisplayList.h"
#include "platform/input/NativeStage.h"
#include "platform/native/Sprite.h"
#include "platform/render/Window.h"
#include <any>
#include <numbers>

namespace platform::native {

namespace {
// The perspective of the native stage: a 45-degree field of view, centred.
constexpr double kStageFieldOfView = std::numbers::pi / 4;

void send(display::DisplayObject* target, const char* type, double x, double y) {
    if (!target) return;
    auto keep = target->shared_from_this(); // a handler may take it off the stage
    display::Event e(type, true, std::any(display::Point{x, y}));
    keep->dispatchEvent(e);
}
} // namespace

DisplayList& DisplayList::get() {
    // Never destroyed, like the window it draws into.
    static DisplayList* d = new DisplayList();
    return *d;
}

// Every call repeats the installation check and the fit, so the layer and listeners come back
// after a reset.
const std::shared_ptr<display::Stage>& DisplayList::stage() {
    if (!stage_) {
        stage_ = display::Stage::create(1080, 1920);
        stage_->setFieldOfView(kStageFieldOfView);
    }
    install();
    fitToWindow();
    return stage_;
}

void DisplayList::fitToWindow() {
    auto& w = render::Window::get();
    if (followWindow_ && w.isOpen()) stage_->setStageSize(w.width(), w.height());
}

void DisplayList::setSize(double width, double height) {
    // Set before stage() is called, because that call fits the stage to the window while the flag
    // is on.
    followWindow_ = width <= 0 || height <= 0;
    if (followWindow_) stage();
    else stage()->setStageSize(width, height);
}

void DisplayList::install() {
    if (!layer_) {
        layer_ = render::Window::get().addLayer(kLayerOrder, []() -> display::Stage* {
            auto& d = DisplayList::get();
            // An empty stage hands the window nothing to draw.
            if (!d.stage_ || d.stage_->numChildren() == 0) return nullptr;
            d.fitToWindow();
            return d.stage_.get();
        });
    }
    auto& native = input::NativeStage::get();
    auto toStage = [](display::Event& e, double& x, double& y) {
        // The pointer form of any_cast gives null for data of another type instead of throwing.
        auto* p = std::any_cast<display::Point>(&e.data());
        auto& w = render::Window::get();
        auto& st = DisplayList::get().stage_;
        if (!p || !st || w.width() <= 0 || w.height() <= 0) return false;
        // For example, with a stage 1080 wide in a window 540 wide, pixel 100 becomes stage x 200.
        x = p->x * st->stageWidth() / w.width();
        y = p->y * st->stageHeight() / w.height();
        return true;
    };
    // The native stage can forget its listeners on its own, so a stored id does not prove that
    // they are still there.
    if (!downListener_ || !native.hasEventListener(input::NativeStage::MOUSE_DOWN)) {
        downListener_ = native.addEventListener(input::NativeStage::MOUSE_DOWN, [toStage](display::Event& e) {
            double x, y;
            if (toStage(e, x, y)) DisplayList::get().mouseDown(x, y);
        });
        upListener_ = native.addEventListener(input::NativeStage::MOUSE_UP, [toStage](display::Event& e) {
            double x, y;
            if (toStage(e, x, y)) DisplayList::get().mouseUp(x, y);
        });
    }
}

// Climbs the parents twice: first to find a container that claims its children's clicks, then to
// skip objects with mouse input off. Objects that are not a MouseTarget count as enabled. The
// result is null when nothing accepts the press.
display::DisplayObject* DisplayList::hit(double x, double y) {
    if (!stage_) return nullptr;
    display::DisplayObject* h = stage_->hitTest({x, y}, true);
    // A container that keeps clicks from its children takes them itself (the outermost one).
    for (display::DisplayObject* p = h ? h->parent() : nullptr; p; p = p->parent())
        if (auto* s = dynamic_cast<Sprite*>(p); s && !s->mouseChildren()) h = p;
    // An object that takes no mouse input passes it to the nearest parent that does.
    auto enabled = [](display::DisplayObject* o) {
        auto* m = dynamic_cast<MouseTarget*>(o);
        return !m || m->mouseEnabled();
    };
    while (h && !enabled(h)) h = h->parent();
    return h;
}

void DisplayList::mouseDown(double x, double y) {
    display::DisplayObject* h = hit(x, y);
    pressed_ = h ? h->shared_from_this() : nullptr;
    send(h, MOUSE_DOWN, x, y);
}

void DisplayList::mouseUp(double x, double y) {
    display::DisplayObject* h = hit(x, y);
    // The strong reference keeps the pressed object alive through the mouseUp handlers, so the
    // click below still has a valid target if one of them removes it. Pressing one object and
    // releasing over another gives no click.
    auto pressed = pressed_.lock();
    pressed_.reset();
    send(h, MOUSE_UP, x, y);
    if (h && pressed.get() == h) send(h, CLICK, x, y);
}

void DisplayList::reset() {
    // The Stage itself is kept, so pointers obtained from stage() remain valid.
    if (stage_) stage_->removeChildren();
    if (layer_) render::Window::get().removeLayer(layer_);
    layer_ = 0;
    // The native stage's listeners are forgotten by its own reset.
    downListener_ = upListener_ = 0;
    pressed_.reset();
    followWindow_ = true;
    if (stage_) {
        stage_->setStageSize(1080, 1920);
        stage_->setColor(0);
    }
}

} // namespace platform::native
