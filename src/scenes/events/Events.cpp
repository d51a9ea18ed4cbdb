/*
 * Lets a player join, leave, create and look back at events on three pages, of which one is
 * visible at a time. Typing a code, creating an event and picking one from the history all end in
 * `onEvent`, which records the event on the user and turns the join page from its form to the
 * event's name. Leaving turns it back. Replies come later, so their handlers are bound to the
 * screen, either while it is current or while it merely exists.
 */
#include "scenes/events/Events.h"
#include "scenes/ConnectionFailed.h"
#include "architecture/Fonts.h"
#include "architecture/game/User.h"
#include "components/CustomError.h"
#include "dravik/device/Screen.h"
#include "dravik/text/ProfanityFilter.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/events/EventDuration.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::Events, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::User;
using architecture::game::ZVEvent;
using architecture::game::ZVEventPtr;
using dravik::device::Screen;
using dravik::text::ProfanityFilter;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;
using platform::display::DisplayObjectPtr;

const std::string Events::FIRST_VISIT_HINT = "Type in your Event Code in order to join an event!";
const std::string Events::FILL_ALL_FIELDS = "Please fill out all of the required fields.";
const std::string Events::NO_RESULTS = "No results!";
const std::string Events::NO_ANSWER = CONNECTION_FAILED_TEXT;

namespace {
constexpr uint32_t LINE_COLOR = 0xD0D0D4, SEPARATOR_COLOR = 0xC8C8CC;
constexpr double ROW_HEIGHT = 150, NO_RESULTS_HEIGHT = 200, TEXT_HEIGHT = 150, LEAVE_HEIGHT = 80;
constexpr double DONGLE_SLOT = 230, SEPARATOR_HEIGHT = 150;

void fadeIn(const DisplayObjectPtr& o, double seconds = Events::FADE) {
    // A fade-out still running would hide the object when it ends, so it is removed first.
    Juggler::main().removeTweens(o.get());
    o->setVisible(true);
    o->setAlpha(0);
    Juggler::main().tween(o, seconds)->animate("alpha", 1);
}

// Fades `o` out, then hides it and runs `then`.
void fadeOut(const DisplayObjectPtr& o, std::function<void()> then = nullptr, double seconds = Events::FADE) {
    Juggler::main().removeTweens(o.get());
    // `then` runs after the object is hidden, so what it changes is not seen. The tween is tied to
    // `o` itself, and the callback holds only a raw pointer to it.
    Juggler::main().tween(o, seconds, platform::core::Owner::of(o))->animate("alpha", 0).onComplete([o = o.get(), then = std::move(then)] {
        o->setVisible(false);
        if (then) then();
    });
}

// Event codes go through the same filter on the way in and out, so a code that was created can
// be typed back in exactly as the player first wrote it.
std::string eventCodeOf(const std::string& typed) { return ProfanityFilter::cleanseText(typed); }
} // namespace

// The pages begin below the header, the tabs and the thin line under them.
double Events::pageTop() const { return Screen::top() + controls::BlueHeader::HEIGHT + TABS_HEIGHT + LINE; }

void Events::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    message = getComponent<components::CustomError>();
    header = controls::BlueHeader::create(self, "Events");
    // Wraps a tab's method so that it runs only while this screen is the current one.
    auto action = [this](void (Events::*tab)()) {
        return CurrentScreen::bind(*this, [this, tab] { (this->*tab)(); });
    };
    tabs = controls::Tabs::create(self, Screen::top() + controls::BlueHeader::HEIGHT, TABS_HEIGHT,
                                  {"Join", action(&Events::joinClicked)}, {"Create", action(&Events::createClicked)},
                                  {"History", action(&Events::historyClicked)});
    Make::quad(self, Screen::left(), pageTop() - LINE, Screen::width(), LINE, LINE_COLOR);
    buildJoinPage();
    buildCreatePage();
    buildHistoryPage();
    // A player already in an event starts with its name and the way out; otherwise the form is
    // shown and the way out is hidden. Set directly, without fades, as nothing has been on view
    // yet.
    if (auto event = ZVEvent::current()) {
        eventName->setText(event->name());
        input->setVisible(false);
        submit->setVisible(false);
    } else {
        leave->setVisible(false);
    }
    showJoin();
    firstVisit();
}

void Events::buildJoinPage() {
    joinPage = platform::display::Sprite::create();
    addChild(joinPage);
    const double stageH = Screen::stageHeight();
    eventName = tools::QuiboText::create(joinPage, {{"style", "gray_xlarge"}, {"x", Screen::left()},
                                                    {"y", stageH / 3 - TEXT_HEIGHT / 2}, {"w", Screen::width()},
                                                    {"h", TEXT_HEIGHT}});
    input = controls::QuiboInput::create(joinPage, stageH / 2 - controls::QuiboInput::HEIGHT, "Event Code");
    submit = controls::QuiboButton::pill(joinPage, stageH / 2 + controls::QuiboInput::HEIGHT, "Submit",
                                         controls::QuiboButton::HALVEX_BLUE, CurrentScreen::bind(*this, [this] {
                                             submit_clicked();
                                         }));
    leave = tools::QuiboText::create(joinPage, {{"style", "gray_small"}, {"text", "Log Out of Event"},
                                                {"x", Screen::left()},
                                                {"y", Screen::bottom() - LEAVE_ABOVE_BOTTOM - LEAVE_HEIGHT},
                                                {"w", Screen::width()}, {"h", LEAVE_HEIGHT}});
    Quick::click(leave, CurrentScreen::bind(*this, [this] { leave_clicked(); }), false);
}

void Events::buildCreatePage() {
    createPage = platform::display::Sprite::create();
    addChild(createPage);
    // The fields sit at 0.75, 1.75 and 2.75 gaps below the page top, and the "Duration" caption at
    // 3.5.
    double y = pageTop() + FIELD_GAP * 0.75;
    eventCode = controls::QuiboInput::create(createPage, y, "Event Code");
    eventTitle = controls::QuiboInput::create(createPage, y += FIELD_GAP, "Display Name");
    welcomeMessage = controls::QuiboInput::create(createPage, y += FIELD_GAP, "Welcome Message");
    y += FIELD_GAP * 0.75;
    tools::QuiboText::create(createPage, {{"style", "black_large"}, {"text", "Duration"}, {"x", Screen::left()},
                                          {"y", y}, {"w", Screen::width()}, {"h", TEXT_HEIGHT}});
    y += TEXT_HEIGHT;
    // The order matters: `createEvent` passes the values on by index as months, days, hours and
    // minutes.
    const char* captions[] = {"Months", "Days", "Hours", "Minutes"};
    // Four slots of 230 are centred on the stage. On a stage 1080 wide they start at 80, 310, 540
    // and 770, and the last ends at 1000.
    const double rowLeft = Screen::stageWidth() / 2.0 - DONGLE_SLOT * 2;
    for (size_t i = 0; i < duration.size(); ++i) {
        auto dongle = std::make_shared<controls::NumberDongle>(captions[i]);
        const double slotX = rowLeft + DONGLE_SLOT * double(i);
        dongle->setPosition(slotX + (DONGLE_SLOT - controls::NumberDongle::WIDTH) / 2, y);
        createPage->addChild(dongle);
        duration[i] = dongle;
        // A separator stands at the left edge of each slot but the first, so it falls between two
        // dials.
        if (i > 0) Make::quad(createPage, slotX, y, 2, SEPARATOR_HEIGHT, SEPARATOR_COLOR);
    }
    submit2 = controls::QuiboButton::pill(createPage, 0, "Create Event", controls::QuiboButton::HALVEX_BLUE, CurrentScreen::bind(*this, [this] {
        createEvent();
    }));
    // The button is made at 0 and moved here because its place depends on its own height.
    submit2->setY(Screen::bottom() - CREATE_ABOVE_BOTTOM - submit2->height() / 2);
}

void Events::buildHistoryPage() {
    historyPage = platform::display::Sprite::create();
    addChild(historyPage);
    pastEvents = Make::scrollContainer(historyPage, Screen::left(), pageTop(), Screen::width(),
                                       Screen::bottom() - pageTop(), "none", 0);
    pastEvents->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
}

void Events::firstVisit() {
    auto user = User::state().current;
    if (!user) return;
    // The flag is kept per user id, so each player on a shared device gets the hint once.
    const std::string key = "eventTutorialWatched" + std::to_string(user->id);
    if (dravik::utilities::Save::data(key) == platform::core::Value(true)) return;
    // Saved before the hint appears: leaving during the delay uses up the hint all the same.
    dravik::utilities::Save::data(key, true);
    Quick::call(HINT_DELAY, [this] { showMessage(FIRST_VISIT_HINT); }, 0, CurrentScreen::owner(*this));
}

void Events::showMessage(const std::string& text) {
    // The screen's own message box is preferred, then the current one. With neither, the text is
    // dropped.
    if (auto box = message ? message : components::CustomError::state().current) box->show(text);
}

// ---- tabs

void Events::joinClicked() { showJoin(); }
void Events::createClicked() { showCreate(); }
void Events::historyClicked() {
    showHistory();
    // The history is asked for again on each tap, so an event joined since the last look can
    // appear.
    populatePastEvents();
}

void Events::showPage(const platform::display::SpritePtr& page) {
    for (const auto& p : {joinPage, createPage, historyPage}) p->setVisible(p == page);
}
void Events::showJoin() { showPage(joinPage); }
void Events::showCreate() { showPage(createPage); }
void Events::showHistory() { showPage(historyPage); }

// ---- joining and leaving

void Events::submit_clicked() {
    setTouchable(false);
    // The screen is usable again once the answer is in, current or not; what the answer says
    // is shown only while it is current.
    const auto alive = CurrentScreen::alive(*this);
    // Taken when the code is sent, so the answer is judged against the visit that asked for it.
    const auto owner = CurrentScreen::owner(*this);
    ZVEvent::join(
        eventCodeOf(input->text()),
        alive.bind([this, owner](ZVEventPtr event) {
            setTouchable(true);
            owner.bind([this, event] { onEvent(event); })();
        }),
        alive.bind([this, owner] {
            // No answer will come: the screen is usable again and says why nothing happened.
            setTouchable(true);
            owner.bind([this] { showMessage(NO_ANSWER); })();
        }),
        CurrentScreen::bind(*this, [this](const std::string& refusal) {
            // A code that no event has: the service's own words.
            showMessage(refusal);
        }));
}

void Events::onEvent(const ZVEventPtr& event) {
    // Without an event the user's data and the page stay as they are.
    if (!event) return;
    if (auto user = User::state().current) {
        // The user object is updated before the fades, so code reading it sees the new event at
        // once.
        user->currentEventName = event->name();
        user->currentEventFriendlyName = event->friendlyName();
    }
    eventName->setText(event->name());
    fadeIn(eventName);
    // The typed code is cleared only after the fade, otherwise the field would go blank while
    // still visible.
    fadeOut(input, CurrentScreen::alive(*this).bind([this] { input->setText(""); }));
    fadeOut(submit);
    fadeIn(leave);
}

// Refills the history after the event has been left, or straight away when there is none. The page
// goes back to its form at once and does not wait for that answer.
void Events::leave_clicked() {
    auto refill = CurrentScreen::bind(*this, [this] { populatePastEvents(); });
    if (auto event = ZVEvent::current()) event->leave(refill);
    else refill();
    fadeOut(leave);
    fadeOut(eventName, CurrentScreen::alive(*this).bind([this] { eventName->setText(""); }));
    fadeIn(input);
    fadeIn(submit);
}

// ---- creating

void Events::createEvent() {
    // The checks below look at the filtered texts, so an entry that the filter leaves empty counts
    // as missing.
    const std::string code = ProfanityFilter::cleanseText(eventCode->text());
    const std::string title = ProfanityFilter::cleanseText(eventTitle->text());
    const std::string welcome = ProfanityFilter::cleanseText(welcomeMessage->text());
    std::array<int, 4> n{};
    bool anyTime = false;
    for (size_t i = 0; i < n.size(); ++i) {
        n[i] = duration[i]->value();
        // One dial above zero is enough: 0, 0, 0, 30 is accepted as half an hour, while four zeros
        // are refused because the event would end as it starts.
        anyTime = anyTime || n[i] != 0;
    }
    if (code.empty() || title.empty() || welcome.empty() || !anyTime) {
        showMessage(FILL_ALL_FIELDS);
        return;
    }
    // The clock is read once and the end is worked out from that same start, so the length is
    // exactly what was chosen.
    const auto start = events::EventDuration::now();
    const auto end = events::EventDuration::end(start, n[0], n[1], n[2], n[3]);
    ZVEvent::create(
        code, title, welcome, start, end,
        CurrentScreen::bind(*this, [this](ZVEventPtr event) { onCreate(event); }),
        CurrentScreen::bind(*this, [this](const std::string& error) { onCreateError(error); }),
        CurrentScreen::bind(*this, [this] {
            // The form keeps what was typed, so Create may be tapped again.
            showMessage(NO_ANSWER);
        }));
}

// A created event is treated as joined through `onEvent`. The form is emptied only here, after
// success, so a refused one keeps its entries.
void Events::onCreate(const ZVEventPtr& event) {
    tabs->toggleTo(1);
    onEvent(event);
    for (const auto& field : {eventCode, eventTitle, welcomeMessage}) field->setText("");
    for (const auto& dongle : duration) dongle->setValue(0);
}

void Events::onCreateError(const std::string& error) { showMessage(error); }

// ---- history

void Events::populatePastEvents() {
    // Emptied before asking, so old rows are not left on view while the answer is on its way.
    pastEvents->removeChildren(true);
    ZVEvent::getPreviouslyEnteredEvents(CurrentScreen::bind(*this, [this](std::vector<ZVEventPtr> events) {
        onPastEvents(events);
    }));
}

void Events::onPastEvents(const std::vector<ZVEventPtr>& events) {
    // Emptied again because two requests may be under way, such as one from leaving and one from
    // the History tab. Without this the second answer would add its rows to the first.
    pastEvents->removeChildren(true);
    Juggler::main().removeTweens(pastEvents.get());
    // Picking an event from the history fades the list to 0, so it has to be brought back here.
    Juggler::main().tween(pastEvents, FADE)->animate("alpha", 1);
    const auto& rows = pastEvents->content();
    if (events.empty()) {
        Make::text(rows, 0, 0, Screen::width(), NO_RESULTS_HEIGHT, NO_RESULTS, architecture::Fonts::SYSTEM(), 48,
                   0x000000, false, "center", "center");
    }
    double y = 0;
    bool alt = false;
    for (const auto& event : events) {
        // A row reports the event that was joined through it, and the handler runs only while this
        // screen is current.
        auto row = event->createSprite(rows, CurrentScreen::bind(*this, [this](ZVEventPtr joined) {
            onPastEventJoined(joined);
        }), alt);
        // Rows are stacked by a fixed height: the third starts at 300. `alt` flips with each row,
        // giving false, true, false.
        row->setY(y);
        y += ROW_HEIGHT;
        alt = !alt;
    }
    pastEvents->validate();
}

void Events::onPastEventJoined(const ZVEventPtr& event) {
    // With no event the list stays visible, so another row can be picked.
    if (!event) return;
    Juggler::main().removeTweens(pastEvents.get());
    // The list is only made transparent; its rows stay until the next `populatePastEvents` clears
    // them.
    Juggler::main().tween(pastEvents, FADE)->animate("alpha", 0);
    onEvent(event);
    tabs->toggleTo(1);
}

} // namespace scenes
