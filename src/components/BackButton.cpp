/*
 * Decides where a back tap leads and keeps one tap from acting twice. When ready, the button looks
 * at its screen's class name and arms a fixed one-tap action, nothing, or a lasting handler that
 * ends in goBack. Both kinds of tap pass through tapped, which locks the button, plays the sound
 * and runs the action. The one-time handler is a single state shared by all back buttons, and
 * goBack prefers it to `transitionTo`.
 */
#include "components/BackButton.h"
#include "platform/core/Owner.h"
#include "architecture/AudioMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/core/Log.h"
#include "tools/Helper.h"

namespace components {

ZV_CLASS_DEF(BackButton, "components", dravik::components::Component)

using dravik::scene::GpuScene;
using dravik::scene::SceneController;
using dravik::tools::Make;
using dravik::tools::Quick;

namespace {

// The one-time handler, and a count of installs so that a screen that is left drops only the
// handler it installed itself.
struct OneTime {
    BackButton::Handler handler;
    unsigned generation = 0;
};
OneTime& oneTime() {
    static OneTime o;
    return o;
}

// Moves to `to` with no effect, disposing of the screen that is left.
void goTo(const dravik::base::ClassInfo* to) {
    // A null target, such as when there is no previous screen, leaves the player where they are.
    if (to) SceneController::transition(*to);
}

const dravik::base::ClassInfo* menu() { return architecture::ScreenTable::find("Menu"); }

} // namespace

void BackButton::setOnClick(const std::shared_ptr<GpuScene>& screen, Handler handler) {
    OneTime& o = oneTime();
    o.handler = std::move(handler);
    // Each install takes the next number. If screen A installs as 1 and screen B as 2, leaving A
    // finds 2 and keeps B's handler. Without a screen, the handler stays until it is used,
    // replaced or cleared.
    const unsigned mine = ++o.generation;
    if (screen && o.handler)
        screen->untilLeft([mine] {
            if (oneTime().generation == mine) oneTime().handler = nullptr;
        });
}

void BackButton::reset() { oneTime() = OneTime{}; }

void BackButton::clearOnClick() {
    oneTime().handler = nullptr;
    // Counting up here too means that no earlier install's callback matches any more.
    ++oneTime().generation;
}

bool BackButton::hasOnClick() { return static_cast<bool>(oneTime().handler); }

void BackButton::init() {
    using dravik::device::Screen;
    auto self = std::static_pointer_cast<BackButton>(shared_from_this());
    setPosition(Screen::left() + PADDING, Screen::top() + PADDING);
    button = Make::button(self, 0, 0, buttonImage);
    // An invisible margin round the arrow makes it easy to hit.
    auto area = Make::quad(nullptr, -PADDING, -PADDING, button->width() + 2 * PADDING,
                           button->height() + 2 * PADDING, 0x000000, 0);
    // Index 0 puts the area behind the arrow. With an arrow 100 wide it spans -70 to 170, so it
    // starts right at the visible screen's edge.
    addChildAt(area, 0);
}

void BackButton::ready() {
    auto screen = parentScene();
    const std::string name = screen ? screen->className() : "";
    auto self = std::static_pointer_cast<BackButton>(shared_from_this());
    std::weak_ptr<BackButton> weak = self;
    if (name == "CreateGroup") {
        armOneTap([] {
            if (auto room = architecture::game::Room::state().current) room->leave();
            goTo(menu());
        });
    } else if (name == "Achievements" || name == "SubmitQuestion") {
        armOneTap([] { goTo(menu()); });
    } else if (name == "PregameSplash") {
        // The waiting room arms the button with its own handler.
    } else {
        // Read once, here, and written over any earlier value: a screen that wants another target
        // has to set it after this runs.
        transitionTo = SceneController::state().previousScene;
        Quick::click(
            self,
            [weak] {
                if (auto b = weak.lock()) b->tapped([weak] {
                    if (auto b = weak.lock()) b->goBack();
                }, false);
            },
            false);
    }
}

void BackButton::goBack() {
    OneTime& o = oneTime();
    if (o.handler) {
        // Taken out and cleared before it runs, so that a handler which installs a new one during
        // its own run does not have that one wiped afterwards.
        auto handler = std::move(o.handler);
        o.handler = nullptr;
        ++o.generation;
        tools::Helper::Try(handler);
        return;
    }
    goTo(transitionTo);
}

void BackButton::armOneTap(std::function<void()> action) {
    std::weak_ptr<BackButton> weak = std::static_pointer_cast<BackButton>(shared_from_this());
    Quick::click(std::static_pointer_cast<BackButton>(shared_from_this()), [weak, action = std::move(action)] {
        if (auto b = weak.lock()) b->tapped(action, true);
    });
}

void BackButton::tapped(const std::function<void()>& action, bool oneTap) {
    auto self = std::static_pointer_cast<BackButton>(shared_from_this());
    setTouchable(false);
    // The timer is tied to the button through its owner, which is what allows the plain `this` in
    // the callback.
    Quick::call(LOCK_SECONDS, [this] { setTouchable(true); }, 0, platform::core::Owner::of(self));
    dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    // An accepted change of screen adds to this list, so an equal length after the action is read
    // as a refusal. An action that asked for no change counts the same way.
    const size_t requests = SceneController::state().sceneList.size();
    tools::Helper::Try(action);
    // A change of screen that was refused (another one was running) would leave a one-tap
    // button silent on this screen: it answers again instead.
    if (oneTap && SceneController::state().sceneList.size() == requests) {
        platform::core::Log::debugLine("BackButton: the change of screen was refused; armed again");
        armOneTap(action);
    }
}

std::optional<platform::core::Value> BackButton::getProperty(const std::string& name) {
    if (name == "buttonImage") return platform::core::Value(buttonImage);
    return Component::getProperty(name);
}

bool BackButton::setProperty(const std::string& name, const platform::core::Value& v) {
    if (name == "buttonImage") {
        // Only init reads this name; setting it later does not change an arrow already built.
        buttonImage = v.asText();
        return true;
    }
    return Component::setProperty(name, v);
}

} // namespace components
