/*
 * Turns a stored flag into a live effect and a slider row that changes it. Loading goes through
 * the same setter as a tap, so the field, the effect and the store are written together. A row
 * takes its look from the field once, when it is made, so loading has to come first.
 */
#include "controls/Setting.h"
#include "architecture/game/Notification.h"
#include "dravik/media/Audio.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

namespace controls {

using dravik::tools::Make;
using dravik::tools::Quick;
using dravik::utilities::Save;

const std::string Setting::NOTIFICATIONS = "Notifications";
const std::string Setting::SOUND = "Sound";
Setting::Setting(std::string type) : type_(std::move(type)) {}

std::vector<std::shared_ptr<Setting>> Setting::loadAll(const Parent& parent) {
    std::vector<std::shared_ptr<Setting>> all;
    for (const auto& type : {NOTIFICATIONS, SOUND}) {
        auto s = std::make_shared<Setting>(type);
        s->load();
        all.push_back(s);
    }
    if (parent)
        for (const auto& s : all) s->createSprite(parent);
    return all;
}

void Setting::load() {
    const auto stored = Save::data(key());
    // A missing value counts as on and is written back by the setter, so the next load finds a
    // stored flag.
    setEnabled(stored.isAbsent() ? true : stored.asFlag());
}

void Setting::setEnabled(bool on) {
    enabled_ = on;
    if (type_ == NOTIFICATIONS) {
        architecture::game::Notification::state().enabled = on;
    } else if (type_ == SOUND) {
        dravik::media::Audio::setVolume(on ? SOUND_ON_VOLUME : 0);
    }
    Save::data(key(), Save::Value(on));
    Save::flush();
}

// The setting must be owned by a shared_ptr, as in loadAll, because shared_from_this gives the tap
// handler its own share. The handler can then still use the setting after the caller has dropped
// it.
std::shared_ptr<platform::display::Sprite> Setting::createSprite(const Parent& parent) {
    auto row = platform::display::Sprite::create();
    Make::quad(row, 0, 0, 1080, ROW_HEIGHT, 0xFFFFFF, 0);
    tools::QuiboText::create(row, {{"style", "gray_medium_left"}, {"text", type_}, {"x", MARGIN}, {"h", ROW_HEIGHT}});

    auto slider = platform::display::Sprite::create();
    row->addChild(slider);
    auto grayPill = Make::image(slider, "settingPillGray");
    const double pillW = grayPill->width(), pillH = grayPill->height();
    auto grayKnob = Make::image(slider, "darkGrayCircle");
    auto bluePill = Make::image(slider, "settingPill");
    auto blueKnob = Make::image(slider, "blueSplashCircle");
    // Knobs twice the pill's height, centred on the pill's end (the pivot is in unscaled units).
    for (const auto& knob : {grayKnob, blueKnob}) {
        tools::Helper::center(knob, enabled_ ? pillW : 0, pillH / 2);
        Quick::scale(knob, int32_t(pillH * 2), int32_t(pillH * 2));
    }
    // The blue images were added after their grey counterparts and cover them, so fading blue to 0
    // lets the grey show.
    for (const auto& blue : {bluePill, blueKnob}) blue->setAlpha(enabled_ ? 1 : 0);
    // The pill's right end lands at 1080 - 150 = 930 whatever its width; a pill 60 high gets y =
    // (150 - 60) / 2 = 45.
    slider->setPosition(1080 - MARGIN - pillW, (ROW_HEIGHT - pillH) / 2);

    // The tap reads the state from where the blue knob stands, so it always flips what shows.
    auto self = shared_from_this();
    // Weak, so the handler does not keep the images alive; once one is gone, a tap does nothing.
    std::weak_ptr<platform::display::Image> bp = bluePill, bk = blueKnob, gk = grayKnob;
    Quick::click(
        slider,
        [self, bp, bk, gk, pillW] {
            auto bluePill = bp.lock(), blueKnob = bk.lock(), grayKnob = gk.lock();
            if (!bluePill || !blueKnob || !grayKnob) return;
            const bool next = blueKnob->x() != pillW;
            auto& juggler = platform::animation::Juggler::main();
            juggler.tween(grayKnob, SLIDE_SECONDS)->animate("x", next ? pillW : 0);
            juggler.tween(bluePill, SLIDE_SECONDS)->animate("alpha", next ? 1 : 0);
            // The value is applied and saved when this tween completes; until then the effect and
            // the store keep the old state.
            juggler.tween(blueKnob, SLIDE_SECONDS)
                ->animate("x", next ? pillW : 0)
                .animate("alpha", next ? 1 : 0)
                .onComplete([self, next] { self->setEnabled(next); });
        },
        false);
    if (parent) parent->addChild(row);
    return row;
}

} // namespace controls
