#include "PlayModelSupport.h"
#include "architecture/game/Challenge.h"
#include "architecture/game/Notification.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/Rematch.h"
#include "architecture/game/ZVEvent.h"
#include "dravik/network/HTTP.h"

using namespace architecture::game;
using architecture::Database;
using dravik::utilities::Save;
using platform::core::Value;
using testsupport::pumpUntil;

namespace {

// The roads of this part of the game played against the local stand-in service.
class StandinRoads : public playmodel::PlayModelTest {
protected:
    void SetUp() override {
        PlayModelTest::SetUp();
        // The scripted service makes way for the server, so svc() must not be used in these tests;
        // the recorded boxes and rank dialogs of the base still work.
        scripted.reset();
        standin = std::make_unique<testsupport::Standin>();
        ASSERT_TRUE(standin->started);
        go(playmodel::Menu::staticClass());
    }
    void TearDown() override {
        // Held replies are let go first, because a request whose reply is held would stay pending.
        // The server is destroyed after the wait, and the global state is cleared last.
        standin->server.release();
        pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; }, 5);
        standin.reset();
        PlayModelTest::TearDown();
    }
    // Registers `name` on this device; the reply makes the signed-in player and stores the
    // credential.
    UserPtr registerPlayer(const std::string& name) {
        UserPtr made;
        // The callback fills a local variable by reference, so the function has to wait for the
        // reply before it returns.
        Database::registerUser(Value(name), [&](playmodel::XMLPtr reply) { made = User::create(reply, nullptr, true); });
        EXPECT_TRUE(pumpUntil([&] { return made != nullptr; }));
        EXPECT_GT(made->id, 0);
        return made;
    }
    // Signs `user` in again on this device with the credential stored for it.
    static void switchTo(const UserPtr& user) {
        // The player consists of two parts, the user in memory and the name in the store. The
        // credential needs no change, since registration saved one for each name.
        User::state().current = user;
        Save::data("username", Value(*user->email));
    }
    std::unique_ptr<testsupport::Standin> standin;
};

TEST_F(StandinRoads, ARematchTheSimulatedOpponentAcceptsThenOneItDeclines) {
    registerPlayer("rematcher");
    // The accepting round comes first and must end back on the menu with no transition open, so
    // that the declining round starts from the same place.
    for (bool botAccepts : {true, false}) {
        standin->service->changeSettings([=](standin::Service::Settings& s) { s.botAcceptsRematch = botAccepts; });
        Room::state().mode = Room::MODE_VERSUS;
        bool joined = false;
        Room::joinRanked([&] { joined = true; });
        ASSERT_TRUE(pumpUntil([&] { return joined; }));
        auto room = Room::state().current;
        // Starts the repeated reading of the room, which is how the opponent's arrival becomes
        // known here; it is stopped once the room is full and an opponent is set.
        room->pingDB(true);
        ASSERT_TRUE(pumpUntil([&] { return room->isFull() && room->topOpponent; }, 20));
        room->stopPing();

        bool requested = false;
        Rematch::request([&] { requested = true; });
        ASSERT_TRUE(pumpUntil([&] { return requested; }));
        std::vector<std::string> calls;
        Rematch::getStatus([&](bool accepted) { calls.push_back(accepted ? "enemy accepted" : "enemy no"); },
                           [&] { calls.push_back("declined"); }, [&] { calls.push_back("open"); });
        // "enemy accepted" alone does not end the wait, because the mode changes after that
        // callback. Any other last entry does end it, so an unexpected "open" fails in the
        // comparison below and not by running out of time.
        const bool done = pumpUntil([&] {
            return !calls.empty() && (calls.back() != "enemy accepted" || Room::state().mode == Room::MODE_VERSUS_REMATCH);
        });
        ASSERT_TRUE(done);
        if (botAccepts) {
            EXPECT_EQ(calls, std::vector<std::string>{"enemy accepted"});
            EXPECT_EQ(Room::state().mode, Room::MODE_VERSUS_REMATCH);
            EXPECT_EQ(currentScreen(), "PregameSplash");
            // The waiting room joins the rematch room, where the opponent already sits.
            bool rejoined = false;
            // The rematch is a new room object, so it must differ from the one kept in room, and
            // both seats are already taken.
            Room::joinRankedRematch([&] { rejoined = true; });
            ASSERT_TRUE(pumpUntil([&] { return rejoined; }));
            EXPECT_NE(Room::state().current, room);
            EXPECT_EQ(Room::state().current->users.size(), 2u);
            dravik::scene::SceneController::transitionComplete();
            go(playmodel::Menu::staticClass());
        } else {
            // The callback with false comes first and "declined" follows; the mode stays as it was
            // set at the top of the loop.
            EXPECT_EQ(calls, (std::vector<std::string>{"enemy no", "declined"}));
            EXPECT_EQ(Room::state().mode, Room::MODE_VERSUS);
        }
    }
}

TEST_F(StandinRoads, AnInvitationFromOnePlayerToAnother) {
    // The guest registers first, so that the host is the current player when the private room is
    // made.
    auto guest = registerPlayer("guestplay");
    auto host = registerPlayer("hostplay");
    bool created = false;
    Room::joinGroupMatch([&] { created = true; });
    ASSERT_TRUE(pumpUntil([&] { return created; }));
    // Kept as a number, because the current room is dropped before the guest accepts.
    const int privateRoom = Room::state().current->id();
    host->invite(guest->id);
    // Waits until the invitation has reached the server and then until no reply is pending, so
    // that nothing of the host's is still under way when the player changes.
    ASSERT_TRUE(pumpUntil([&] { return standin->server.requests("InvitePlayer").size() == 1; }));
    ASSERT_TRUE(pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; }));

    // The guest, on this device, finds the invitation and accepts it.
    switchTo(guest);
    // Drops the host's room, so that the room checked at the end can only come from accepting.
    Room::state().current.reset();
    go(playmodel::Challenges::staticClass());
    std::vector<ChallengePtr> list;
    bool listed = false;
    // A separate flag marks the reply, because an empty list is also an answer and should fail at
    // the size check, not in the wait.
    Challenge::getChallenges([&](std::vector<ChallengePtr> l) {
        list = std::move(l);
        listed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->roomID, privateRoom);
    EXPECT_EQ(list[0]->sender->id, host->id);
    list[0]->accept();
    // accept() takes no callback here, so the change of screen is the sign that the room was
    // joined.
    ASSERT_TRUE(pumpUntil([] { return currentScreen() == "PregameSplash"; }));
    EXPECT_EQ(Room::state().current->id(), privateRoom);
    EXPECT_FALSE(Room::state().current->isRanked());
    EXPECT_EQ(Room::state().mode, Room::MODE_INVITE);
}

TEST_F(StandinRoads, NotificationsOfANewPlayerAndAFinishedMatch) {
    registerPlayer("notified");
    Notification::check();
    // The service has two notifications ready for a new player. One check fetches both, and the
    // second appears when the first is closed.
    ASSERT_TRUE(pumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].target, "");
    boxes[0].onClose();
    ASSERT_EQ(boxes.size(), 2u);
    // The second leads to the store.
    EXPECT_EQ(boxes[1].target, "Store");
    boxes[1].onView();
    EXPECT_FALSE(Notification::showing());

    // A practice match that asked to be told when it is complete.
    bool joined = false;
    Room::practice([&] { joined = true; }, 2);
    ASSERT_TRUE(pumpUntil([&] { return joined; }));
    bool told = false, uploaded = false;
    // The wish to be told is confirmed before the score goes up, so the service knows of it when
    // the match ends.
    Room::state().current->notifyOnComplete([&] { told = true; });
    ASSERT_TRUE(pumpUntil([&] { return told; }));
    Room::state().current->uploadScore(0, [&] { uploaded = true; });
    ASSERT_TRUE(pumpUntil([&] { return uploaded; }));
    Notification::check();
    // The two boxes from the start of the test are still in the list, so the new one is the third.
    ASSERT_TRUE(pumpUntil([&] { return boxes.size() == 3; }));
    EXPECT_NE(boxes[2].text.find("Game Complete"), std::string::npos) << boxes[2].text;
    boxes[2].onClose();
    // A total of one also shows that leaving the first two boxes opened no rank dialog.
    EXPECT_EQ(rankDialogs, 1);
}

TEST_F(StandinRoads, EventsCreatedJoinedLeftAndListed) {
    auto creator = registerPlayer("eventhost");
    bool made = false;
    ZVEvent::create("zorpcup", "The Zorp Cup", "Welcome, quizzers", {2026, 1, 1}, {2027, 1, 1},
                    [&](ZVEventPtr) { made = true; });
    ASSERT_TRUE(pumpUntil([&] { return made; }));
    ASSERT_TRUE(ZVEvent::current());
    EXPECT_EQ(ZVEvent::current()->friendlyName(), "The Zorp Cup");
    // Creating the event also shows its welcome text, and this box is the one still counted after
    // the second player joins.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Welcome, quizzers");

    bool left = false;
    // Leaving clears both places that remember the event: the current one in memory and the name
    // in the store.
    ZVEvent::current()->leave([&] { left = true; });
    ASSERT_TRUE(pumpUntil([&] { return left; }));
    EXPECT_FALSE(ZVEvent::current());
    EXPECT_EQ(Save::data(ZVEvent::savedNameKey()).asText(), "");

    // Another player joins it by name: no welcome again on this device.
    registerPlayer("eventfan");
    // The reply may bring no event, so answered ends the wait and the assertion on joined then
    // reports the missing event.
    ZVEventPtr joined;
    bool answered = false;
    ZVEvent::join("zorpcup", [&](ZVEventPtr e) {
        joined = e;
        answered = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    ASSERT_TRUE(joined);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Save::data(ZVEvent::savedNameKey()).asText(), "zorpcup");

    // The creator's history lists it once it is no longer the current event.
    switchTo(creator);
    // The event joined by the other player is still current in memory and has to go before the
    // creator's history is read.
    ZVEvent::reset();
    std::vector<ZVEventPtr> history;
    bool listed = false;
    ZVEvent::getPreviouslyEnteredEvents([&](std::vector<ZVEventPtr> l) {
        history = std::move(l);
        listed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->name(), "zorpcup");
    // Reading the history must not make a listed event the current one.
    EXPECT_FALSE(ZVEvent::current());
}

TEST_F(StandinRoads, AProfileTransferFromOneDeviceToAnother) {
    auto player = registerPlayer("mover");
    // Read before the transfer starts, to compare with later: the second device must get a
    // different credential, while the first device's store keeps this one.
    const std::string oldCredential = User::localStoredPassword().asText();
    int successes = 0;
    std::string code;
    ProfileTransfer::start([&] { ++successes; }, [&](const std::string& c) { code = c; });
    ASSERT_TRUE(pumpUntil([&] { return !code.empty(); }));
    // The first status check goes out without any virtual time passing. The 4.1 s that follow must
    // bring at least two more, which gives the three expected below.
    ASSERT_TRUE(pumpUntil([&] { return standin->server.requests("GetTransferStatus").size() >= 1; }));
    platform::core::Runtime::get().advance(4.1);
    ASSERT_TRUE(pumpUntil([&] { return standin->server.requests("GetTransferStatus").size() >= 3; }));
    EXPECT_EQ(successes, 0);

    // The second device: its own store, with an old credential for the same name.
    testsupport::TempDir second;
    // The data folder and the store opened in it are what make this the second device; memory is
    // shared with the first.
    platform::storage::DataDirectory::set(second.str());
    Save::init("HalvexVorlap", true);
    Save::data("passwordmover", Value("stale"));
    bool completed = false;
    ProfileTransfer::complete("mover", code, [&] { completed = true; });
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    // Completing the transfer must overwrite the stale entry under the same key, and the service
    // must hold the same new credential.
    const std::string fresh = Save::data("passwordmover").asText();
    EXPECT_NE(fresh, "stale");
    EXPECT_NE(fresh, oldCredential);
    EXPECT_EQ(standin->service->credentialOf("mover"), fresh);

    // Back on the first device the poll sees the transfer done.
    platform::storage::DataDirectory::set(data.str());
    Save::init("HalvexVorlap", true);
    EXPECT_EQ(Save::data("passwordmover").asText(), oldCredential);
    // Both devices share one user state in this process, so the first device's player is put back
    // before its poll goes on.
    User::state().current = player;
    ASSERT_TRUE(pumpUntil([&] {
        // The poll's timer needs virtual time and its reply real time, so each pass of the wait
        // moves the clock by half a second.
        platform::core::Runtime::get().advance(0.5);
        return successes == 1;
    }, 20));
    // Neither the code nor a credential reached the debug output.
    for (const auto& line : platform::core::Log::captured()) {
        EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
}

TEST_F(StandinRoads, CancellingATransferMidPoll) {
    registerPlayer("staying");
    int successes = 0;
    std::string code;
    // The first status check is held on its way back.
    standin->server.hold("GetTransferStatus");
    // The hold is set before the start, because the first status check follows without further
    // prompting once the transfer begins.
    ProfileTransfer::start([&] { ++successes; }, [&](const std::string& c) { code = c; });
    ASSERT_TRUE(pumpUntil([&] { return !code.empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return standin->server.heldCount("GetTransferStatus") == 1; }));
    // Cancels while the status check is on the server with its reply held. The reply is released
    // only after the server has seen the cancel request, so it surely arrives too late.
    ProfileTransfer::state().current->cancel();
    ASSERT_TRUE(pumpUntil([&] { return standin->server.requests("CancelTransfer").size() == 1; }));
    standin->server.release("GetTransferStatus");
    ASSERT_TRUE(pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; }));
    // Long enough for several polls if the timer were still alive, as the transfer test above sees
    // two within 4.1 s.
    platform::core::Runtime::get().advance(10);
    // The condition is never true, so this just keeps pumping until its limit, giving a stray
    // request the chance to show up in the counts below.
    pumpUntil([] { return false; }, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(standin->server.requests("GetTransferStatus").size(), 1u);
    // The code no longer moves the account.
    bool completed = false;
    ProfileTransfer::complete("staying", code, [&] { completed = true; });
    // No box has come up before in this test, so the first one ends the wait and carries the
    // refusal.
    ASSERT_TRUE(pumpUntil([&] { return !boxes.empty(); }));
    EXPECT_FALSE(completed);
    EXPECT_EQ(boxes.back().text, "Invalid transfer code.");
}

} // namespace
