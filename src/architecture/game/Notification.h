#pragma once
#include "architecture/game/XMLClass.h"
#include <memory>
#include <string>
#include <vector>

namespace architecture::game {

class Notification;
using NotificationPtr = std::shared_ptr<Notification>;

// A message the service keeps for the player (a finished match, news, a pointer to a screen or a
// web page), read from a CheckNotifications row. Notifications are fetched while the menu shows
// and shown one at a time, in the order they came, in the current screen's message box.
class Notification : public XMLClass, public std::enable_shared_from_this<Notification> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Reads a row and appends the notification to the queue.
    static NotificationPtr create(XMLNodePtr row);
    Notification(Key, XMLNodePtr row);

    std::string message;
    std::string createdOn;
    // Empty for none; a web link (http or https) or the class name of one of the game's screens.
    std::string buttonTarget;

    // The target the box offers behind "View": `buttonTarget` when it is a web link or names a
    // screen of the game, else empty (the box then says "Tap to Continue").
    std::string viewTarget() const;

    struct State {
        // The notifications not closed yet, oldest first.
        std::vector<NotificationPtr> queue;
        // The player's Notifications setting.
        bool enabled = true;
        // Whether a notification is in the message box now.
        bool showing = false;
    };
    static State& state();
    // Whether a notification is in the message box now.
    static bool showing() { return state().showing; }

    // CheckNotifications for the current player (when enabled); every row is queued, and the
    // head shows unless one is showing already.
    static void check();
    // While enabled and the menu is the current screen: `check` now and again in 10 s (a
    // tween-driven call, which a change of screen stops).
    static void recurringCheck();
    // Shows the head of the queue, if any.
    static void showNext();
    // Shows this notification in the current screen's message box. A screen without one shows
    // nothing and the notification stays queued.
    void show();

    static void reset();

private:
    // The box has closed: by a tap (`viewed` false) or after "View" opened the target.
    void closed(bool viewed);
};

} // namespace architecture::game
