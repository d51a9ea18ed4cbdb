/*
 * Moves the service's messages from a reply into a queue and from the queue into the current
 * screen's message box. `check` appends the reply's rows and shows the head; both callbacks of the
 * box end in `closed`, which takes the entry off and shows the next one. Queue, setting and
 * showing flag share one static state. Showing an entry does not remove it, so one that no screen
 * could display is tried again at the next `showNext`.
 */
#include "architecture/game/Notification.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "architecture/game/Widgets.h"
#include "dravik/scene/SceneController.h"
#include "platform/animation/Juggler.h"
#include "platform/core/UrlOpener.h"
#include <algorithm>

namespace architecture::game {

Notification::State& Notification::state() {
    static State s;
    return s;
}

void Notification::reset() { state() = {}; }

Notification::Notification(Key, XMLNodePtr row) : XMLClass(std::move(row)) {
    message = att("Message").value_or("");
    createdOn = att("CreatedOn").value_or("");
    buttonTarget = att("ButtonTarget").value_or("");
}

NotificationPtr Notification::create(XMLNodePtr row) {
    auto n = std::make_shared<Notification>(Key{}, std::move(row));
    state().queue.push_back(n);
    return n;
}

std::string Notification::viewTarget() const {
    if (buttonTarget.empty()) return "";
    if (platform::core::UrlOpener::isWebLink(buttonTarget)) return buttonTarget;
    return ScreenTable::findFromText(buttonTarget) ? buttonTarget : "";
}

void Notification::check() {
    if (!state().enabled) return;
    const int userID = User::state().current ? User::state().current->id : 0;
    Database::checkNotifications(userID, [](XMLNodePtr reply) {
        if (reply) {
            for (const auto& row : reply->children()) create(row);
        }
        // Reached for a null or empty reply too, which gives an entry left queued earlier another
        // chance. While a box is open this must not run, or the same head would be shown twice;
        // `closed` carries the queue on instead.
        if (!state().showing) showNext();
    });
}

void Notification::recurringCheck() {
    if (!state().enabled) return;
    const auto& screen = dravik::scene::SceneController::state().currentScene;
    if (!screen || screen->className() != "Menu") return;
    check();
    // Armed without waiting for the reply of `check`. Each round tests the setting and the screen
    // again, and once either test fails nothing is armed, so polling resumes only when this is
    // called anew.
    platform::animation::Juggler::main().delayCall([] { recurringCheck(); }, 10);
}

void Notification::showNext() {
    if (!state().queue.empty()) state().queue.front()->show();
}

void Notification::show() {
    std::weak_ptr<Notification> weak = weak_from_this();
    const bool shown = widgets().showInCurrentScreen(
        message, viewTarget(),
        [weak] {
            if (auto n = weak.lock()) n->closed(false);
        },
        [weak] {
            if (auto n = weak.lock()) n->closed(true);
        });
    // Set only when a box really opened: otherwise no `closed` would follow to clear the flag, and
    // `check` would stop showing anything.
    if (shown) state().showing = true;
}

void Notification::closed(bool viewed) {
    // Held for the whole step: taking it off the queue may drop the last other reference.
    auto self = shared_from_this();
    if (!viewed && message.find("Game Complete") != std::string::npos) widgets().showRankDialog();
    // The flag and the entry must both go before `showNext`, which takes the front: with A and B
    // queued, closing A erases A and shows B. The search allows for a queue that was reset while
    // the box was open.
    state().showing = false;
    auto it = std::find(state().queue.begin(), state().queue.end(), self);
    if (it != state().queue.end()) state().queue.erase(it);
    showNext();
}

} // namespace architecture::game
