/*
 * Builds a tappable sprite from a skin image and a centred label, and runs the caller's action
 * once the press animation has ended. The pill and circle factories turn a colour into a skin name
 * and hand over to create, which builds, places and arms the button. A tap then goes through
 * pressed, where removeOnComplete and clicked decide whether it counts and two chained tweens
 * delay the action by about 0.2 s.
 */
#include "controls/QuiboButton.h"
#include "architecture/AudioMap.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

namespace controls {

using dravik::tools::Make;
using dravik::tools::Quick;

namespace {
constexpr double kPressScale = 0.95, kPressSeconds = 0.1;
bool isGreen(int64_t color) { return color == QuiboButton::DEFAULT_COLOR || color == QuiboButton::GREEN; }
} // namespace

std::shared_ptr<QuiboButton> QuiboButton::create(const Parent& parent, double x, double y, const std::string& skin,
                                                 const std::string& textOrImage, Action action,
                                                 bool removeOnComplete) {
    // The shared pointer has to exist before build and arm run, because both call
    // shared_from_this; that rules out doing their work in the constructor.
    auto b = std::make_shared<QuiboButton>();
    b->removeOnComplete = removeOnComplete;
    b->build(skin, textOrImage);
    b->setPosition(x, y);
    if (parent) parent->addChild(b);
    if (action) b->arm(std::move(action));
    return b;
}

std::string QuiboButton::pillSkin(int64_t color, bool small) {
    // Dark blue has one skin whatever small says, and a colour that is neither green nor dark blue
    // falls through to blue, gold included.
    if (isGreen(color)) return small ? "smallGreenPillButton" : "greenPillButton";
    if (color == DARK_BLUE) return "darkBluePillButton";
    return small ? "smallBluePillButton" : "halvexBluePillButton";
}

std::string QuiboButton::circleSkin(int64_t color) { return color == GOLD ? "goldMedalLarge" : "greenCircle"; }

std::shared_ptr<QuiboButton> QuiboButton::pill(const Parent& parent, double y, const std::string& text, int64_t color,
                                               Action onClick, bool small, bool removeOnComplete) {
    return create(parent, dravik::device::Screen::stageWidth() / 2.0, y, pillSkin(color, small), text,
                  std::move(onClick), removeOnComplete);
}

std::shared_ptr<QuiboButton> QuiboButton::circle(const Parent& parent, const std::string& textOrImage, double x,
                                                 double y, int64_t color, Action onClick, bool removeOnComplete) {
    return create(parent, x, y, circleSkin(color), textOrImage, std::move(onClick), removeOnComplete);
}

void QuiboButton::build(const std::string& skin, const std::string& textOrImage) {
    auto self = std::static_pointer_cast<QuiboButton>(shared_from_this());
    bg = Make::image(self, skin);
    const double w = bg->width(), h = bg->height();
    if (!textOrImage.empty() && dravik::base::Assets::getTexture(textOrImage)) {
        iconImage = Make::image(self, textOrImage);
        iconImage->setPosition((w - iconImage->width()) / 2, (h - iconImage->height()) / 2);
    } else {
        label = tools::QuiboText::create(self, {{"style", "white_medium"}, {"text", textOrImage}, {"w", w},
                                                {"h", LABEL_HEIGHT}, {"y", (h - LABEL_HEIGHT) / 2}});
    }
    // Anchored at its centre.
    setPivotX(w / 2);
    setPivotY(h / 2);
}

void QuiboButton::arm(Action action) {
    auto self = std::static_pointer_cast<QuiboButton>(shared_from_this());
    Quick::removeClick(self);
    // A strong pointer captured here would let the button's own tap handler keep it alive.
    std::weak_ptr<QuiboButton> weak = self;
    Quick::click(
        self,
        [weak, action = std::move(action)] {
            if (auto b = weak.lock()) b->pressed(action);
        },
        false);
}

void QuiboButton::pressed(const Action& action) {
    if (removeOnComplete && clicked) {
        setTouchable(false);
        return;
    }
    // Set before the animation starts, so in one-shot mode a second tap during the squeeze is
    // already turned away.
    clicked = true;
    dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    // Presses that overlap share the scale the button had before the first of them.
    if (pressing_++ == 0) restScale_ = scaleX();
    auto self = std::static_pointer_cast<QuiboButton>(shared_from_this());
    auto& juggler = platform::animation::Juggler::main();
    const double rest = restScale_;
    // With a rest scale of 1 the tween goes to 0.95 and back to 1. A second tap arriving at 0.97
    // still returns to 1, where reading the scale again would leave the button at 0.97. The
    // captured self keeps the button alive until the tweens are done.
    juggler.tween(self, kPressSeconds)->animate("scale", rest * kPressScale).onComplete([self, rest, action] {
        platform::animation::Juggler::main().tween(self, kPressSeconds)->animate("scale", rest).onComplete([self, action] {
            --self->pressing_;
            // An error raised by the action is written to the debug output and goes no further.
            tools::Helper::Try(action);
        });
    });
}

// A tap leaves the handler registered, so clearing the flag and restoring touches is enough to arm
// the button again.
void QuiboButton::listen() {
    clicked = false;
    setTouchable(true);
}

} // namespace controls
