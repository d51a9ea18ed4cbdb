/*
 * Turns service replies into event objects and keeps one as the process-wide current event. A join
 * reply goes through `create` to `becomeCurrent`, which greets the player on the first entry and
 * stores the event's name; `load` sends that stored name to join again. Leaving is a join without
 * a name. The reply handler empties the stored name before a new event can write its own, so the
 * store and `state().current` change together.
 */
#include "architecture/game/ZVEvent.h"
#include "architecture/Database.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "architecture/game/Widgets.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"

namespace architecture::game {

using dravik::utilities::Save;
using platform::core::Value;

namespace {

// Gives 0 while nobody is signed in; requests then carry user 0 and the saved name goes under
// "CurrentEventID0".
int32_t currentUserID() { return User::state().current ? User::state().current->id : 0; }
} // namespace

ZVEvent::State& ZVEvent::state() {
    static State s;
    return s;
}

// Drops the current event in memory; the names and joined flags in the local store stay.
void ZVEvent::reset() { state() = {}; }

// Built anew at each call, so it follows whoever is signed in at that moment: user 42 gives
// "CurrentEventID42".
std::string ZVEvent::savedNameKey() { return "CurrentEventID" + std::to_string(currentUserID()); }

// Carries no user id, so the flag is shared by all players using the same store: event 7 gives
// "EventJoined(7)".
std::string ZVEvent::joinedKey(int32_t eventID) { return "EventJoined(" + std::to_string(eventID) + ")"; }

ZVEvent::ZVEvent(Key, XMLNodePtr element) : XMLClass(std::move(element)) { readFields(); }

// `att` falls back to the first row, so a whole reply and a single row both work. Missing texts
// become empty.
void ZVEvent::readFields() {
    auto text = [this](const char* n) { return att(n).value_or(""); };
    id_ = RowValue::toInt(att("ID"));
    name_ = text("Name");
    friendlyName_ = text("FriendlyName");
    start_ = text("StartDate");
    end_ = text("EndDate");
    welcomeMessage_ = text("WelcomeMessage");
    // Needs `name_` to be read already: an event named "Quiz" without a message of its own gets
    // "Welcome to Quiz!".
    if (welcomeMessage_.empty()) welcomeMessage_ = "Welcome to " + name_ + "!";
}

bool ZVEvent::describesEvent(const XMLNodePtr& xml) {
    // A reply without an event (the answer to leaving, an empty reply) carries no id.
    return xml && !getAttribute(xml, "ID").value_or("").empty();
}

ZVEventPtr ZVEvent::create(XMLNodePtr xml, bool updateCurrent) {
    // `xml` is copied, not moved, because `describesEvent` still needs it below. The object must
    // be owned by a shared pointer before `becomeCurrent` calls `shared_from_this`.
    auto event = std::make_shared<ZVEvent>(Key{}, xml);
    if (updateCurrent) {
        if (describesEvent(xml)) {
            event->becomeCurrent();
        } else {
            // A reply without an event ends the current one, yet the caller still gets the object
            // built from it, with its empty fields.
            state().current.reset();
        }
    }
    return event;
}

void ZVEvent::becomeCurrent() {
    state().current = shared_from_this();
    const std::string joined = joinedKey(id_);
    // The flag is stored before the message is shown, so later entries into the same event stay
    // silent.
    if (!Save::data(joined).asFlag()) {
        Save::data(joined, Value(true));
        Save::flush();
        widgets().showInLatestBox(welcomeMessage_);
    }
    // Written on every entry, not just the first, because the join reply handler has emptied this
    // entry beforehand.
    Save::data(savedNameKey(), Value(name_));
    Save::flush();
}

void ZVEvent::join(const std::optional<std::string>& name, EventHandler eventHandler, OnComplete onFailure,
                   std::function<void(const std::string&)> onRefusal) {
    platform::core::Log::debugLine("Joining event " + name.value_or("null"));
    Database::joinEvent(currentUserID(), name ? Value(*name) : Value(),
                        [eventHandler = std::move(eventHandler), onRefusal = std::move(onRefusal)](XMLNodePtr reply) {
                            // Emptied for every reply; an accepted event writes its name back
                            // through `create`. After a refusal or a reply without an event the
                            // entry therefore stays an empty text.
                            Save::data(savedNameKey(), Value(std::string()));
                            Save::flush();
                            if (auto error = XMLHelper::getError(reply)) {
                                state().current.reset();
                                if (onRefusal) onRefusal(*error);
                            } else {
                                create(reply, true);
                            }
                            // Runs after a refusal too, following `onRefusal`, and then receives
                            // null.
                            if (eventHandler) eventHandler(state().current);
                        },
                        std::move(onFailure));
}

void ZVEvent::load() {
    Value saved = Save::data(savedNameKey());
    // An entry never written is sent as no name, whereas one emptied by an earlier reply is sent
    // as an empty text.
    join(saved.isAbsent() ? std::nullopt : std::optional<std::string>(saved.asText()));
}

void ZVEvent::leave(OnComplete onComplete) {
    // The event is ignored, so `onComplete` also runs when the service refuses. No failure action
    // is passed on.
    join(std::nullopt, [onComplete = std::move(onComplete)](ZVEventPtr) {
        if (onComplete) onComplete();
    });
}

void ZVEvent::create(const std::string& name, const std::string& friendlyName, const std::string& welcomeMessage,
                     const Date& start, const Date& end, EventHandler onEventData,
                     std::function<void(const std::string&)> onErrorMessage, OnComplete onFailure) {
    // Copies `onErrorMessage` because it is needed both for a bad date right here and later inside
    // the reply handler.
    auto report = [onErrorMessage](const std::string& error) {
        if (onErrorMessage) {
            onErrorMessage(error);
        } else {
            platform::core::Log::debugLine(error);
        }
    };
    std::string startText, endText;
    // Both dates are converted before the request, so a bad end date also stops it. The `catch`
    // then reports the reason and returns without running `onFailure`.
    try {
        startText = Database::sqlDate(start.year, start.month, start.day, start.hour, start.minute, start.second,
                                      start.ms);
        endText = Database::sqlDate(end.year, end.month, end.day, end.hour, end.minute, end.second, end.ms);
    } catch (const Database::DateError& e) {
        // A date the service's calendar cannot take is refused here, before anything is sent.
        report(e.what());
        return;
    }
    Database::createEvent(currentUserID(), Value(name), Value(startText), Value(endText), User::localStoredPassword(),
                          Value(welcomeMessage), Value(friendlyName),
                          [onEventData = std::move(onEventData), report](XMLNodePtr reply) {
                              const std::string error = getError(reply);
                              if (error.empty() && onEventData) {
                                  auto event = create(reply, true);
                                  // `create` clears the current event when the reply has no `ID`;
                                  // the handler then gets the object just built instead of null.
                                  onEventData(state().current ? state().current : event);
                                  return;
                              }
                              report(error);
                          },
                          std::move(onFailure));
}

void ZVEvent::getPreviouslyEnteredEvents(std::function<void(std::vector<ZVEventPtr>)> handler) {
    // An id of 0 stands for having no current event.
    const int currentID = state().current ? state().current->id() : 0;
    Database::getPreviouslyEnteredEvents(currentUserID(), currentID, [handler = std::move(handler)](XMLNodePtr reply) {
        std::vector<ZVEventPtr> events;
        if (reply) {
            // Rows with an error are skipped and the others keep their order. Passing false leaves
            // the current event alone while the list is built; a null reply yields an empty list.
            for (const auto& row : reply->children())
                if (!tools::Helper::xmlHasError(row)) events.push_back(create(row, false));
        }
        if (handler) handler(std::move(events));
    });
}

platform::display::SpritePtr ZVEvent::createSprite(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                   EventHandler eventHandler, bool useAltBackground) {
    using dravik::tools::Make;
    const double width = dravik::device::Screen::width();
    auto row = platform::display::Sprite::create();
    Make::quad(row, 0, 0, width, 150, useAltBackground ? 0xEEEEEE : 0xFFFFFF);
    auto label = tools::QuiboText::create(row, {{"style", "black_large"}, {"w", width}, {"h", 150}, {"text", name_}});
    // Keeps the label from taking the touch, so the tap lands on the row that has the handler.
    label->setTouchable(false);

    // The tap holds the row only weakly (its registration already holds it) and the parent
    // weakly too, so a row whose list is gone does nothing when its fade ends.
    std::weak_ptr<platform::display::Sprite> weakRow = row;
    std::weak_ptr<platform::display::DisplayObjectContainer> weakParent = parent;
    // The name is copied so that the tap handler does not depend on this event object still
    // existing.
    const std::string eventName = name_;
    dravik::tools::Quick::click(row, [weakRow, weakParent, eventName, eventHandler] {
        // The join is sent at the tap, before the fade, and goes ahead even if the row is already
        // gone.
        join(eventName, eventHandler);
        auto r = weakRow.lock();
        if (!r) return;
        platform::animation::Juggler::main().tween(r, 0.5)->animate("alpha", 0).onComplete([weakRow, weakParent] {
            auto r = weakRow.lock();
            auto p = weakParent.lock();
            // The parent is compared again because the row may have been taken out or moved during
            // the half-second fade.
            if (r && p && r->parent() == p.get()) p->removeChild(r);
        });
    });
    // Without a parent the row is only returned, and the caller has to hold it and place it.
    if (parent) parent->addChild(row);
    return row;
}

void ZVEvent::getLeaderboard(bool versusMode, std::function<void(XMLNodePtr)> handler) {
    Database::getDailyEventLeaderboard(id_, currentUserID(), versusMode, std::move(handler));
}

} // namespace architecture::game
