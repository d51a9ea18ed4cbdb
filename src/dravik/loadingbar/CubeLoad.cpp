#include "dravik/loadingbar/CubeLoad.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Timeline.h"
#include "platform/animation/Tween.h"

namespace dravik::loadingbar {

using platform::animation::EaseFn;
using platform::animation::Juggler;
using platform::animation::Timeline;
using platform::animation::Tween;
using platform::display::Event;

CubeLoad::CubeLoad(int32_t width, int32_t height, platform::native::TextFieldPtr textField)
    : w_(width), h_(height), text_(std::move(textField)) {
    // Both listeners belong to the graphic and go with it.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() == this) Juggler::main().purge();
    });
}

platform::native::TextFieldPtr CubeLoad::makeTextField() {
    platform::display::TextFormat f;
    f.size = 50;
    f.color = 0xFFFFFF;
    f.horizontalAlign = platform::display::HAlign::Center;
    f.verticalAlign = platform::display::VAlign::Top;
    return platform::native::TextField::create(100, 100, "", f);
}

void CubeLoad::build() {
    built_ = true;
    for (double x : holderPositions()) {
        auto holder = platform::native::Sprite::create();
        holder->setPosition(x, 0);
        auto cube = platform::native::Shape::create();
        cube->graphics().beginFill(0xFFFFFF, 1);
        cube->graphics().drawRect(-w_ / 2.0, -h_ / 2.0, w_, h_);
        cube->graphics().endFill();
        holder->addChild(cube);
        addChild(holder);
        holders_.push_back(std::move(holder));
        cubes_.push_back(std::move(cube));
    }
    // The text sits centred under the cubes, measured before it is added.
    auto content = Sprite::getBounds(this);
    double cw = content.width, ch = content.height;
    text_->setPosition((cw - 100) / 2, (ch - 100) / 2 + 125);
    addChild(text_);
    layout_ = Sprite::getBounds(this);
    play(std::static_pointer_cast<CubeLoad>(shared_from_this()), pass(), yoyo(), true);
}

platform::display::Rectangle CubeLoad::getBounds(const platform::display::DisplayObject* target) {
    if (!built_) return Sprite::getBounds(target);
    return getTransformationMatrix(target).transformRect(layout_);
}

// One pass on a timeline of its own; the next pass starts when it ends, for as long as the
// graphic exists and nothing stopped the timeline. A backward pass plays the forward one in
// reverse: each step from its end to its start, mirrored in time and easing.
void CubeLoad::play(std::weak_ptr<CubeLoad> graphic, std::vector<Step> steps, bool yoyo, bool forward) {
    if (graphic.expired()) return;
    double duration = 0;
    for (const auto& s : steps) duration = std::max(duration, s.at + s.seconds);
    if (!yoyo)
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            for (size_t i = 0; i < it->properties.size(); ++i) it->holder->setNumber(it->properties[i], it->from[i]);
    auto tl = Timeline::create();
    for (const auto& s : steps) {
        EaseFn ease = s.ease ? s.ease : EaseFn(platform::animation::Easing::linear);
        if (!forward) ease = [ease](double u) { return 1 - ease(1 - u); };
        auto tw = Tween::create(s.holder, s.seconds, ease);
        for (size_t i = 0; i < s.properties.size(); ++i) {
            double from = forward ? s.from[i] : s.to[i], to = forward ? s.to[i] : s.from[i];
            std::weak_ptr<platform::native::Sprite> h = s.holder;
            std::string prop = s.properties[i];
            tw->animateFn([from] { return from; },
                          [h, prop](double v) {
                              if (auto holder = h.lock()) holder->setNumber(prop, v);
                          },
                          to);
        }
        tl->insert(tw, forward ? s.at : duration - s.at - s.seconds);
    }
    tl->onComplete([graphic, steps, yoyo, forward] { play(graphic, steps, yoyo, yoyo ? !forward : true); });
    Juggler::main().add(tl);
}

} // namespace dravik::loadingbar
