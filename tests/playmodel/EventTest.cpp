/*
 * Takes a player through joining, leaving, creating and listing events against a service whose
 * replies the tests supply. A join that is answered sets the current event, which rooms refer to
 * by id, and saves its name under the player's id for the next sign-in. The welcome box is
 * remembered by event instead, for the whole device. Listing earlier events touches none of this.
 * Creating an event ends in the same state as joining it, and an event's row on screen joins it by
 * name when tapped.
 */
#include "PlayModelSupport.h"
#include "architecture/game/ZVEvent.h"
#include "platform/input/TouchProcessor.h"

using namespace architecture::game;
using dravik::utilities::Save;
using playmodel::reply;
using playmodel::row;

namespace {

class EventTest : public playmodel::PlayModelTest {
protected:
    // Builds the reply for one event. The welcome attribute is left out altogether when the text
    // is empty, which is the case where the greeting falls back to the name.
    static std::string event(int id, const std::string& name, const std::string& welcome = "") {
        std::vector<std::pair<std::string, std::string>> attrs = {
            {"ID", std::to_string(id)}, {"Name", name}, {"FriendlyName", name + " Cup"},
            {"StartDate", "2026-12-01 00:00:00.000"}, {"EndDate", "2026-12-31 00:00:00.000"}};
        if (!welcome.empty()) attrs.push_back({"WelcomeMessage", welcome});
        return reply({row(attrs)});
    }
    // Joins `name` and answers with `answer`; returns what the handler got.
    ZVEventPtr joinWith(const std::optional<std::string>& name, const std::string& answer) {
        // Stays null when the join is refused; the check on called makes sure the handler ran even
        // then.
        ZVEventPtr got;
        bool called = false;
        ZVEvent::join(name, [&](ZVEventPtr e) {
            got = e;
            called = true;
        });
        EXPECT_EQ(svc().last().op(), "JoinEvent");
        svc().answer("JoinEvent", answer);
        EXPECT_TRUE(called);
        return got;
    }
    // The key ends in the id of the signed-in player, here 7, so this does not show what player 8
    // has saved.
    static std::string saved() { return Save::data("CurrentEventID7").asText(); }
};

TEST_F(EventTest, TheWelcomeShowsOncePerEventOnThisDevice) {
    auto first = joinWith("zorp42", event(42, "zorp42", "Hello, quizzers"));
    ASSERT_TRUE(first);
    EXPECT_EQ(ZVEvent::current(), first);
    EXPECT_EQ(first->id(), 42);
    EXPECT_EQ(first->friendlyName(), "zorp42 Cup");
    EXPECT_EQ(first->start(), "2026-12-01 00:00:00.000");
    EXPECT_EQ(svc().last().param("name"), "zorp42");
    EXPECT_EQ(svc().last().param("userid"), "7");
    EXPECT_TRUE(platform::core::Log::capturedContains("Joining event zorp42"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Hello, quizzers");
    EXPECT_EQ(saved(), "zorp42");
    // This key carries the event's id but no player, which is why the second player below sees no
    // welcome box.
    EXPECT_TRUE(Save::data("EventJoined(42)").asFlag());

    joinWith("zorp42", event(42, "zorp42", "Hello, quizzers"));
    // Another player on the same device.
    signIn(8, "quinn", "cred-8");
    joinWith("zorp42", event(42, "zorp42", "Hello, quizzers"));
    // Still the one box from the first join, after a repeated join and a join by another player.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Save::data("CurrentEventID8").asText(), "zorp42");
}

TEST_F(EventTest, AnEventWithoutWelcomeGreetsWithItsName) {
    joinWith("cup", event(5, "cup"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Welcome to cup!");
}

TEST_F(EventTest, ARefusedJoinLeavesNoEventAndARoomSendsNone) {
    joinWith("cup", event(5, "cup"));
    EXPECT_EQ(Room::eventID(), 5);
    // The refusal replaces the event joined before: the current event, the saved name and the id
    // for rooms are all cleared, the last one from 5 to 0.
    EXPECT_FALSE(joinWith("nope", "<root><row Error=\"No such event\"/></root>"));
    EXPECT_FALSE(ZVEvent::current());
    EXPECT_EQ(saved(), "");
    EXPECT_EQ(Room::eventID(), 0);

    // Without a reply nothing changes and the handler never runs.
    joinWith("cup", event(5, "cup"));
    bool called = false;
    ZVEvent::join("other", [&](ZVEventPtr) { called = true; });
    // No answer is given while 30 s pass. Unlike a refusal, silence keeps the event that was
    // joined before.
    advance(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(ZVEvent::current()->name(), "cup");
}

TEST_F(EventTest, LeavingEmptiesTheSavedNameSoTheNextSignInJoinsNothing) {
    joinWith("cup", event(5, "cup"));
    bool left = false;
    ZVEvent::current()->leave([&] { left = true; });
    // Leaving is a join request too, with the word "null" as the name.
    EXPECT_EQ(svc().last().param("name"), "null");
    svc().answer("JoinEvent", "<root/>");
    EXPECT_TRUE(left);
    EXPECT_FALSE(ZVEvent::current());
    EXPECT_EQ(saved(), "");

    ZVEvent::load();
    // The saved name is now empty and is sent as it is. It differs from the "null" sent on
    // leaving, so this is a new request.
    EXPECT_EQ(svc().last().param("name"), "");
}

TEST_F(EventTest, LoadJoinsTheSavedEvent) {
    // Writes the save entry directly, as an earlier session would have left it.
    Save::data("CurrentEventID7", platform::core::Value("cup"));
    ZVEvent::load();
    EXPECT_EQ(svc().last().param("name"), "cup");
    svc().answer("JoinEvent", event(5, "cup"));
    EXPECT_EQ(ZVEvent::current()->id(), 5);
}

TEST_F(EventTest, EarlierEventsChangeNothing) {
    joinWith("cup", event(5, "cup"));
    // Forgets the welcome from joining, so that any box found below would come from the listing.
    boxes.clear();
    std::vector<ZVEventPtr> got;
    ZVEvent::getPreviouslyEnteredEvents([&](std::vector<ZVEventPtr> list) { got = std::move(list); });
    EXPECT_EQ(svc().last().param("userid"), "7");
    EXPECT_EQ(svc().last().param("currentEventID"), "5");
    svc().answer("GetPreviouslyEnteredEvents",
                 reply({row({{"ID", "1"}, {"Name", "old"}}), row({{"ID", "2"}, {"Name", "older"}})}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1]->name(), "older");
    EXPECT_EQ(ZVEvent::current()->id(), 5);
    EXPECT_EQ(saved(), "cup");
    EXPECT_TRUE(boxes.empty());
    // Listing an event must not mark it as welcomed, or its greeting would be missing at a real
    // join.
    EXPECT_TRUE(Save::data("EventJoined(1)").isAbsent());
}

TEST_F(EventTest, CreatingSendsTheDatesAndMakesTheCreatorJoin) {
    ZVEventPtr created;
    std::vector<std::string> errors;
    // The dates run from year to millisecond: {2026, 12, 24, 18, 0, 5, 250} is sent as "2026-12-24
    // 18:00:05.250", with each field padded to its width.
    ZVEvent::create("cup", "The Cup", "Hi all", {2026, 12, 1, 9, 30, 0, 0}, {2026, 12, 24, 18, 0, 5, 250},
                    [&](ZVEventPtr e) { created = e; }, [&](const std::string& e) { errors.push_back(e); });
    const auto& sent = svc().last();
    EXPECT_EQ(sent.op(), "CreateEvent");
    EXPECT_EQ(sent.param("startTime"), "2026-12-01 09:30:00.000");
    EXPECT_EQ(sent.param("endTime"), "2026-12-24 18:00:05.250");
    EXPECT_EQ(sent.param("message"), "Hi all");
    EXPECT_EQ(sent.param("friendlyName"), "The Cup");
    EXPECT_EQ(sent.param("token"), "cred-7");
    svc().answer("CreateEvent", event(9, "cup", "Hi all"));
    ASSERT_TRUE(created);
    EXPECT_EQ(ZVEvent::current(), created);
    EXPECT_EQ(saved(), "cup");
    ASSERT_EQ(boxes.size(), 1u);

    ZVEvent::create("cup", "The Cup", "", {2026, 12, 1}, {2026, 12, 2}, [&](ZVEventPtr e) { created = e; },
                    [&](const std::string& e) { errors.push_back(e); });
    svc().answer("CreateEvent", "<root><row Error=\"Name taken\"/></root>");
    // The list holds exactly one entry, so the successful creation before it reported no error.
    EXPECT_EQ(errors, std::vector<std::string>{"Name taken"});
    // A refused creation leaves the player in event 9, unlike a refused join.
    EXPECT_EQ(ZVEvent::current()->id(), 9);

    // A day the service's calendar cannot take is refused before anything is sent.
    const size_t before = svc().sent().size();
    ZVEvent::create("cup", "The Cup", "", {2026, 12, 40}, {2026, 12, 41}, nullptr,
                    [&](const std::string& e) { errors.push_back(e); });
    // The count of requests is unchanged: day 40 is turned down locally, and the reason goes to
    // the error handler.
    EXPECT_EQ(svc().sent().size(), before);
    EXPECT_EQ(errors.back(), "dayOfMonth has not yet been idiot-proofed.");
}

TEST_F(EventTest, ARowJoinsByNameThenFadesAwayEvenWhenItsListIsGone) {
    go(playmodel::Menu::staticClass());
    auto events = std::vector<ZVEventPtr>{};
    ZVEvent::getPreviouslyEnteredEvents([&](std::vector<ZVEventPtr> list) { events = std::move(list); });
    svc().answer("GetPreviouslyEnteredEvents", reply({row({{"ID", "1"}, {"Name", "old"}})}));
    auto list = platform::display::Sprite::create();
    dravik::scene::SceneController::state().currentScene->addChild(list);
    auto rowSprite = events[0]->createSprite(list, nullptr, true);
    EXPECT_EQ(rowSprite->parent(), list.get());
    EXPECT_DOUBLE_EQ(rowSprite->height(), 150);
    // Drops the test's own reference to the event, so the row has to work without the list it came
    // from.
    events.clear();

    auto& touch = platform::input::TouchProcessor::get();
    // Touches must start at the stage the application uses, since the rows hang below its current
    // scene.
    touch.setRoot(dravik::base::Application::settings().engineStage);
    // The row is 150 high, so 75 is half-way down.
    touch.tap(500, 75);
    EXPECT_EQ(svc().last().op(), "JoinEvent");
    EXPECT_EQ(svc().last().param("name"), "old");
    // A second tap on the same row must not send another join.
    touch.tap(500, 75);
    EXPECT_EQ(svc().count("JoinEvent"), 1u);
    // Part of the fade has passed and the row is still in its list; after 0.55 s in all it has
    // been taken out.
    advance(0.25);
    EXPECT_EQ(rowSprite->parent(), list.get());
    advance(0.3);
    EXPECT_EQ(rowSprite->parent(), nullptr);

    // A second row whose list goes before the fade ends.
    auto other = ZVEvent::create(playmodel::xml(reply({row({{"ID", "2"}, {"Name", "gone"}})})), false);
    auto list2 = platform::display::Sprite::create();
    dravik::scene::SceneController::state().currentScene->addChild(list2);
    auto row2 = other->createSprite(list2);
    touch.tap(500, 75);
    // The list leaves the scene and the test lets go of it in mid-fade; the second of time that
    // follows must pass without needing it.
    list2->removeFromParent();
    list2.reset();
    advance(1);
    // Neither tap has been answered so far, so two joins are open. They are answered in the order
    // sent, and the later one decides the current event.
    svc().answer("JoinEvent", reply({row({{"ID", "1"}, {"Name", "old"}})}));
    svc().answer("JoinEvent", reply({row({{"ID", "2"}, {"Name", "gone"}})}));
    EXPECT_EQ(ZVEvent::current()->name(), "gone");
}

} // namespace
