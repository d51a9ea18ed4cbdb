/*
 * Drives the events screen as a player does, by typing and tapping, and plays the service's part
 * by hand. A test opens the screen, sends a form, reads the recorded request from svc(), then
 * answers it or lets it fail. Time must pass before the result is checked: a frame for touch and
 * messages, 0.6 s for the change between the controls. The fixture signs in player 7 beforehand,
 * and the saved keys it sets carry that id or the event's.
 */
#include "BoardsFixture.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "scenes/events/EventDuration.h"
#include "scenes/events/Events.h"

using architecture::game::ZVEvent;
using scenes::Events;

namespace {

// One reply serves both joining and creating, since either makes the returned event the current
// one.
const char* kLanParty = "<root><row ID=\"55\" Name=\"lanparty\" FriendlyName=\"LAN Party\" WelcomeMessage=\"Hi!\"/></root>";

class EventsTest : public boardstest::BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        signIn(7);
        // The first-visit hint is tested on its own.
        dravik::utilities::Save::data("eventTutorialWatched7", true);
        // Event 55 counts as joined before on this device, so a reply with it brings no welcome
        // over the screen under test.
        dravik::utilities::Save::data(ZVEvent::joinedKey(55), true);
    }
    // Leaves the live screen in `s`, so it has to run before a test touches a field, and again
    // after coming back from another screen.
    void open() {
        go("Events");
        ASSERT_EQ(current(), "Events");
        s = std::dynamic_pointer_cast<Events>(dravik::scene::SceneController::state().currentScene);
    }
    void TearDown() override {
        // Lets go of the screen first; otherwise this pointer would keep it alive while the base
        // fixture takes the game down.
        s.reset();
        BoardsFixture::TearDown();
    }
    // Fills in a complete form without sending it, so a test can spoil one field afterwards. The
    // four duration wheels are in the order of the parameters, which makes duration[3] the
    // minutes.
    void fillCreateForm(int months, int days, int hours, int minutes) {
        s->eventCode->setText("lanparty");
        s->eventTitle->setText("LAN Party");
        s->welcomeMessage->setText("Hi!");
        const int n[] = {months, days, hours, minutes};
        for (int i = 0; i < 4; ++i) s->duration[i]->setValue(n[i]);
    }
    std::shared_ptr<Events> s;
};

TEST_F(EventsTest, TheFirstVisitStoresTheKeyAtOnceAndHintsOneSecondLaterOnlyOnce) {
    // Undoes the value set in SetUp, so that this counts as player 7's first visit.
    dravik::utilities::Save::data("eventTutorialWatched7", "");
    open();
    EXPECT_EQ(dravik::utilities::Save::data("eventTutorialWatched7"), platform::core::Value(true));
    // The checks at 0.9 s and 1.1 s enclose the second after which the hint is due. The key is
    // stored before that, at opening.
    advance(0.9);
    EXPECT_EQ(message(), "");
    advance(0.2);
    EXPECT_EQ(message(), Events::FIRST_VISIT_HINT);
    closeMessage();
    go("Menu");
    open();
    // Twice the delay, so a hint on the second visit would have appeared by now.
    advance(2);
    EXPECT_EQ(message(), "");
}

TEST_F(EventsTest, LeavingWithinTheFirstSecondShowsNoHint) {
    dravik::utilities::Save::data("eventTutorialWatched7", "");
    open();
    advance(0.5);
    go("Menu");
    // 1.5 s after opening the hint would be overdue; leaving the screen has dropped it.
    advance(1);
    EXPECT_EQ(message(), "");
}

TEST_F(EventsTest, JoinSendsTheCodeThroughTheFilterAndWaitsUntouchableForTheAnswer) {
    open();
    EXPECT_TRUE(s->joinPage->visible());
    EXPECT_FALSE(s->createPage->visible());
    EXPECT_FALSE(s->leave->visible());
    type(s->input, " lan party damn");
    press(s->submit);
    ASSERT_EQ(svc().count("JoinEvent"), 1u);
    EXPECT_EQ(svc().last().param("name"), " lan party d***") << "blanks kept, the same mask as on creation";
    // The screen takes no touches while the request is open, which keeps a second tap from sending
    // it again.
    EXPECT_FALSE(s->touchable());
    svc().answer("JoinEvent", kLanParty);
    // Touch returns with the next frame, before the controls have finished changing places.
    frames(1);
    EXPECT_TRUE(s->touchable());
    advance(0.6);
    EXPECT_EQ(s->eventName->text(), "lanparty");
    EXPECT_TRUE(s->leave->visible());
    EXPECT_DOUBLE_EQ(s->leave->alpha(), 1);
    EXPECT_FALSE(s->input->visible());
    EXPECT_EQ(s->input->text(), "");
    EXPECT_FALSE(s->submit->visible());
    ASSERT_TRUE(architecture::game::User::state().current);
    EXPECT_EQ(architecture::game::User::state().current->currentEventFriendlyName.value_or(""), "LAN Party");
}

TEST_F(EventsTest, ARefusedJoinGivesTheTouchBackShowsTheServicesTextAndChangesNothing) {
    open();
    type(s->input, "nosuch");
    press(s->submit);
    // A refusal is a normal reply whose row carries an Error text. The text is shown to the player
    // as it is, and no current event is set.
    svc().answer("JoinEvent", "<root><row Error=\"No event found with that name.\"/></root>");
    advance(0.6);
    EXPECT_TRUE(s->touchable());
    EXPECT_FALSE(ZVEvent::current());
    EXPECT_TRUE(s->input->visible());
    EXPECT_FALSE(s->leave->visible());
    EXPECT_EQ(message(), "No event found with that name.");
}

TEST_F(EventsTest, AJoinThatGetsNoAnswerGivesTheTouchBackAndSaysWhy) {
    open();
    type(s->input, "lanparty");
    press(s->submit);
    ASSERT_FALSE(s->touchable());
    // Runs the failure callback of the waiting request by hand, which is how a request that never
    // gets a reply ends for the screen.
    const auto* join = svc().pending("JoinEvent");
    ASSERT_TRUE(join && join->onFailure);
    join->onFailure();
    frames(1);
    EXPECT_TRUE(s->touchable());
    EXPECT_EQ(message(), Events::NO_ANSWER);
    EXPECT_TRUE(s->input->visible());
}

TEST_F(EventsTest, LeavingRefillsTheHistoryOnceTheLeaveIsAnswered) {
    inEvent(55, "lanparty");
    open();
    EXPECT_EQ(s->eventName->text(), "lanparty");
    EXPECT_TRUE(s->leave->visible());
    EXPECT_FALSE(s->input->visible());
    // Leaving has no operation of its own: it is sent as a JoinEvent with the text \"null\" as the
    // name.
    tapOn(s->leave);
    ASSERT_EQ(svc().count("JoinEvent"), 1u);
    EXPECT_EQ(svc().last().param("name"), "null");
    EXPECT_EQ(svc().count("GetPreviouslyEnteredEvents"), 0u);
    // The controls change back without waiting for the answer; just the history request waits for
    // it.
    advance(0.6);
    EXPECT_FALSE(s->leave->visible());
    EXPECT_EQ(s->eventName->text(), "");
    EXPECT_TRUE(s->input->visible());
    EXPECT_DOUBLE_EQ(s->submit->alpha(), 1);
    // The service confirms a leave with an Error row as well. The screen must still go on to ask
    // for the history, now with event id 0 for no event.
    svc().answer("JoinEvent", "<root><row Error=\"You left the event.\"/></root>");
    frames(1);
    ASSERT_EQ(svc().count("GetPreviouslyEnteredEvents"), 1u);
    EXPECT_EQ(svc().last().param("currentEventID"), "0");
}

TEST_F(EventsTest, MissingFieldsOrAnAllZeroDurationAreRefused) {
    open();
    tapOn(s->tabs->button(2));
    EXPECT_TRUE(s->createPage->visible());
    // All texts are filled in, so the zero duration alone causes this refusal.
    fillCreateForm(0, 0, 0, 0);
    press(s->submit2);
    EXPECT_EQ(message(), Events::FILL_ALL_FIELDS);
    closeMessage();
    // One minute is a valid duration, so this time the refusal comes from the empty welcome
    // message.
    fillCreateForm(0, 0, 0, 1);
    s->welcomeMessage->setText("");
    press(s->submit2);
    EXPECT_EQ(message(), Events::FILL_ALL_FIELDS);
    EXPECT_EQ(svc().count("CreateEvent"), 0u);
}

TEST_F(EventsTest, CreateSendsNowAndTheCarriedEndThenShowsTheEventWithAnEmptyForm) {
    // Holds the clock at 31 January 2027, so that start and end can be compared as exact texts.
    scenes::events::EventDuration::state().clock = [] { return ZVEvent::Date{2027, 1, 31, 9, 15, 7, 45}; };
    open();
    tapOn(s->tabs->button(2));
    fillCreateForm(1, 0, 0, 0);
    // Must follow fillCreateForm, which would overwrite the code. It shows that creation masks
    // words as joining does.
    s->eventCode->setText("lan damn");
    press(s->submit2);
    ASSERT_EQ(svc().count("CreateEvent"), 1u);
    const auto& sent = svc().last();
    EXPECT_EQ(sent.param("name"), "lan d***");
    EXPECT_EQ(sent.param("startTime"), "2027-01-31 09:15:07.045");
    // One month on is 31 February, which 2027 carries over to 3 March.
    EXPECT_EQ(sent.param("endTime"), "2027-03-03 09:15:07.045");
    EXPECT_EQ(sent.param("friendlyName"), "LAN Party");
    EXPECT_EQ(sent.param("message"), "Hi!");
    svc().answer("CreateEvent", kLanParty);
    advance(0.6);
    EXPECT_TRUE(s->joinPage->visible());
    EXPECT_FALSE(s->createPage->visible());
    EXPECT_EQ(s->eventName->text(), "lanparty");
    EXPECT_TRUE(s->leave->visible());
    EXPECT_FALSE(s->input->visible());
    // The form is emptied once the service has accepted the event; a refusal or a missing reply
    // keeps what was typed.
    for (const auto& field : {s->eventCode, s->eventTitle, s->welcomeMessage}) EXPECT_EQ(field->text(), "");
    for (const auto& d : s->duration) EXPECT_EQ(d->value(), 0);
    ASSERT_TRUE(ZVEvent::current());
    EXPECT_EQ(ZVEvent::current()->id(), 55);
}

TEST_F(EventsTest, ARefusedCreationShowsTheServicesTextAndKeepsTheForm) {
    open();
    tapOn(s->tabs->button(2));
    fillCreateForm(0, 0, 0, 1);
    press(s->submit2);
    svc().answer("CreateEvent", "<root><row Error=\"An event with that name already exists.\"/></root>");
    frames(1);
    EXPECT_EQ(message(), "An event with that name already exists.");
    EXPECT_EQ(s->eventCode->text(), "lanparty");
    // The minute chosen before is still set, so the player can change the name and send again.
    EXPECT_EQ(s->duration[3]->value(), 1);
    EXPECT_TRUE(s->createPage->visible());
}

// A join or a creation without a reply: the screen says so, keeps what was typed, and the next
// tap joins or creates.
TEST_F(EventsTest, WithoutAReplyTheFormStaysAndTheNextTryJoinsOrCreates) {
    struct Case {
        std::string op;
        int tab;
    };
    for (const auto& c : {Case{"JoinEvent", 1}, Case{"CreateEvent", 2}}) {
        SCOPED_TRACE(c.op);
        // The framework has already run SetUp once for this test. Tearing down first gives each
        // case a fresh game and a request count that starts at zero.
        TearDown();
        SetUp();
        open();
        tapOn(s->tabs->button(c.tab));
        if (c.op == "CreateEvent") {
            fillCreateForm(0, 0, 0, 1);
        } else {
            type(s->input, "lanparty");
        }
        // Picks the button at the moment of the call, so the first try and the second go through
        // the same path.
        const auto send = [&] { press(c.op == "CreateEvent" ? s->submit2 : s->submit); };
        send();
        ASSERT_TRUE(svc().fail(c.op));
        frames(1);
        EXPECT_EQ(message(), Events::NO_ANSWER);
        EXPECT_TRUE(s->touchable());
        if (c.op == "CreateEvent") {
            EXPECT_EQ(s->eventCode->text(), "lanparty");
            EXPECT_TRUE(s->createPage->visible());
        } else {
            EXPECT_EQ(s->input->text(), "lanparty");
        }
        closeMessage();
        send();
        // The failed request still counts, so two means that the second tap really sent a new one.
        ASSERT_EQ(svc().count(c.op), 2u);
        svc().answer(c.op, kLanParty);
        advance(0.6);
        EXPECT_EQ(s->eventName->text(), "lanparty");
        EXPECT_TRUE(s->leave->visible());
    }
}

TEST_F(EventsTest, HistoryListsEarlierEventsSkipsErrorRowsAndJoinsATappedOne) {
    open();
    tapOn(s->tabs->button(3));
    EXPECT_TRUE(s->historyPage->visible());
    // Opening the tab is what sends the request; the list is filled when the answer comes.
    ASSERT_EQ(svc().count("GetPreviouslyEnteredEvents"), 1u);
    svc().answer("GetPreviouslyEnteredEvents",
                 "<root><row ID=\"55\" Name=\"lanparty\"/><row Error=\"Event expired.\"/><row ID=\"56\" Name=\"quizfest\"/></root>");
    frames(1);
    const auto& rows = s->pastEvents->content()->children();
    // Three rows come back and the one with an Error is left out, so rows[1] is the third row of
    // the reply, quizfest. The name sent after the tap confirms it.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[1]->y(), 150);
    tapOn(rows[1]);
    ASSERT_EQ(svc().count("JoinEvent"), 1u);
    EXPECT_EQ(svc().last().param("name"), "quizfest");
    svc().answer("JoinEvent", "<root><row ID=\"56\" Name=\"quizfest\"/></root>");
    advance(0.6);
    EXPECT_TRUE(s->joinPage->visible());
    EXPECT_EQ(s->eventName->text(), "quizfest");
    EXPECT_NEAR(s->pastEvents->alpha(), 0, 1e-9);
}

TEST_F(EventsTest, WithNoEarlierEventsHistoryShowsNoResults) {
    open();
    tapOn(s->tabs->button(3));
    svc().answer("GetPreviouslyEnteredEvents", "<root/>");
    frames(1);
    // An empty reply puts a single text field into the list in place of event rows.
    const auto& rows = s->pastEvents->content()->children();
    ASSERT_EQ(rows.size(), 1u);
    auto text = std::dynamic_pointer_cast<platform::display::TextField>(rows[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), Events::NO_RESULTS);
}

} // namespace
