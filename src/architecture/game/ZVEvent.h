#pragma once
#include "architecture/game/XMLClass.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class ZVEvent;
using ZVEventPtr = std::shared_ptr<ZVEvent>;

// A named competition with its own leaderboards, read from a JoinEvent or CreateEvent reply or a
// GetPreviouslyEnteredEvents row; the event the player is in; joining, leaving and creating
// events; and the tappable row of an event the player entered before.
class ZVEvent : public XMLClass, public std::enable_shared_from_this<ZVEvent> {
    struct Key {
        explicit Key() = default;
    };

public:
    using EventHandler = std::function<void(ZVEventPtr)>;
    using OnComplete = std::function<void()>;

    // A date and time of the service's calendar: month 1 to 12.
    struct Date {
        int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    };

    // Reads an event from `xml`. With `updateCurrent` it becomes `current` (none when `xml`
    // describes no event); an event joined for the first time on this device shows its welcome
    // in the message box, and its name is saved for the current player.
    static ZVEventPtr create(XMLNodePtr xml, bool updateCurrent = true);
    ZVEvent(Key, XMLNodePtr xml);

    int32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& friendlyName() const { return friendlyName_; }
    const std::string& start() const { return start_; }
    const std::string& end() const { return end_; }
    // The message shown on the first join: "Welcome to " + name + "!" when the row has none.
    const std::string& welcomeMessage() const { return welcomeMessage_; }

    // The event the player is in, or none.
    static ZVEventPtr current() { return state().current; }

    // Joins the event called `name` (none: leaves any event); `eventHandler` then gets the
    // current event, none after a refusal. Nothing changes without a reply; `onFailure` runs when
    // the request failed, so no reply will come. A refusal's error text goes to `onRefusal`
    // first, when given.
    static void join(const std::optional<std::string>& name, EventHandler eventHandler = nullptr,
                     OnComplete onFailure = nullptr, std::function<void(const std::string&)> onRefusal = nullptr);
    // Joins the event whose name is saved for the current player.
    static void load();
    // Leaves the event (a join with no name), then `onComplete`.
    void leave(OnComplete onComplete = nullptr);
    // Creates an event; the creator is in it at once. A refusal's error text goes to
    // `onErrorMessage`, or to the debug output when there is none; `onFailure` runs when the
    // request fails.
    static void create(const std::string& name, const std::string& friendlyName, const std::string& welcomeMessage,
                       const Date& start, const Date& end, EventHandler onEventData = nullptr,
                       std::function<void(const std::string&)> onErrorMessage = nullptr,
                       OnComplete onFailure = nullptr);
    // The events the current player entered before; none of them becomes current. A row
    // carrying an `Error` is no event and is left out.
    static void getPreviouslyEnteredEvents(std::function<void(std::vector<ZVEventPtr>)> handler);
    // The event's row: its name over a white (or, with `useAltBackground`, light grey) band as
    // wide as the visible screen and 150 high. Its first tap joins the event and fades the row
    // out, then takes it off `parent`.
    platform::display::SpritePtr createSprite(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent = nullptr,
                                              EventHandler eventHandler = nullptr, bool useAltBackground = false);
    // GetEventLeaderboard for this event and the current player.
    void getLeaderboard(bool versusMode, std::function<void(XMLNodePtr)> handler);

    // Store keys: the current player's saved event name, and the first-join mark of an event.
    static std::string savedNameKey();
    static std::string joinedKey(int32_t eventID);

    static void reset();

private:
    void readFields();
    void becomeCurrent();
    static bool describesEvent(const XMLNodePtr& xml);

    int32_t id_ = 0;
    std::string name_, friendlyName_, start_, end_, welcomeMessage_;
    struct State {
        ZVEventPtr current;
    };
    static State& state();
};

} // namespace architecture::game
