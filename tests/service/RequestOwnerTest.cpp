// Requests that belong to a screen or widget: their outcome runs only while the owner is alive
// and current, and a room joined for a screen that has gone is left again.
#include "architecture/Model.h"
#include "support/StubModel.h"
#include "architecture/game/Room.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/Sprite.h"
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::RequestOwner;
using architecture::game::Room;
using dravik::scene::GpuScene;
using dravik::scene::SceneController;

namespace {

// Checks what becomes of an outcome when the screen, widget or object its request belongs to
// changes before the reply. A test makes a screen current in SceneController's shared state, sends
// requests, replaces or drops that screen, and only then lets the recorded service answer or fail.
// The owner is given by a Database::OwnedBy guard that lives while the requests are sent; the room
// joins are tested without one. Counters in the caller's functions and the LeaveRoom requests that
// follow show what was let through.
const char* kRoomReply = R"(<Result><row QuestionSetID="77" CategoryID="-1" Players="100"/></Result>)";

class RequestOwnerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The current screen is shared between tests, so it is let go here and the next test does
        // not start with it.
        SceneController::state().currentScene = nullptr;
        platform::core::Reset::all();
    }

    // What the caller's functions saw.
    struct Seen {
        int replies = 0, failures = 0;
    };

    // One request of each reply form, answered (or failed) by the test afterwards.
    void sendEach(Seen& seen) {
        // The three forms differ in what the handler takes: the reply node, nothing, or a string.
        // The functions hold `seen` by reference, so it has to outlive the answers.
        Database::getUserData(5, [&seen](XMLPtr) { ++seen.replies; }, [&seen] { ++seen.failures; });
        Database::changeIcon(5, 2, [&seen] { ++seen.replies; }, [&seen] { ++seen.failures; });
        Database::getAppVar("motd", [&seen](const std::string&) { ++seen.replies; }, [&seen] { ++seen.failures; });
    }
    // Each reply suits its form; the last needs a row with a Value, or there would be nothing to
    // hand to the handler.
    void answerEach() {
        service.answer("GetUserData", R"(<Result><row ID="5"/></Result>)");
        service.answer("ChangeIcon", "<Result/>");
        service.answer("GetAppVar", R"(<Result><row Value="hi"/></Result>)");
    }
    // Calls the recorded failure functions directly. An empty one is skipped, so a request without
    // one shows up as a low count and not as an exception.
    void failEach() {
        for (const auto& s : service.sent())
            if (s.onFailure) s.onFailure();
    }

    // The fixture keeps a handle in `screens`, so a screen made here can stop being current
    // without being destroyed. The case that needs a destroyed screen makes its own.
    std::shared_ptr<GpuScene> makeScreen() {
        auto s = std::make_shared<GpuScene>();
        screens.push_back(s);
        return s;
    }

    Capture service;
    std::vector<std::shared_ptr<GpuScene>> screens;
};

} // namespace

TEST_F(RequestOwnerTest, AnOwnerThatNoLongerHoldsDropsEveryOutcome) {
    struct Case {
        const char* name;
        // Whether the outcomes should still come through after the change.
        bool holds;
        // Makes the owner and then, once the requests are out, changes what it must.
        std::function<RequestOwner(std::function<void()>& after)> make;
    };
    const std::vector<Case> cases = {
        {"screen current", true,
         [this](std::function<void()>&) {
             auto s = makeScreen();
             SceneController::state().currentScene = s;
             return RequestOwner::screen(s);
         }},
        {"screen no longer current", false,
         [this](std::function<void()>& after) {
             auto s = makeScreen();
             SceneController::state().currentScene = s;
             // The old screen stays alive through `screens`, so being replaced is the only thing
             // that ends its hold.
             after = [this] { SceneController::state().currentScene = makeScreen(); };
             return RequestOwner::screen(s);
         }},
        {"screen gone", false,
         [this](std::function<void()>& after) {
             // Not made with makeScreen, whose extra handle would keep the screen alive. `s` ends
             // with this lambda, which leaves the current scene's handle to be dropped in `after`.
             auto s = std::make_shared<GpuScene>();
             SceneController::state().currentScene = s;
             after = [] { SceneController::state().currentScene = nullptr; }; // the last handle goes
             return RequestOwner::screen(s);
         }},
        {"widget on the current screen", true,
         [this](std::function<void()>&) {
             auto s = makeScreen();
             auto w = std::make_shared<platform::display::Sprite>();
             s->addChild(w);
             SceneController::state().currentScene = s;
             return RequestOwner::widget(w);
         }},
        {"widget taken off its screen", false,
         [this](std::function<void()>& after) {
             auto s = makeScreen();
             auto w = std::make_shared<platform::display::Sprite>();
             s->addChild(w);
             SceneController::state().currentScene = s;
             // The captured handles keep the widget and the screen alive, and the screen stays
             // current, so only the removal can make the difference.
             after = [s, w] { s->removeChild(w); };
             return RequestOwner::widget(w);
         }},
        {"widget whose screen is no longer current", false,
         [this](std::function<void()>& after) {
             auto s = makeScreen();
             auto w = std::make_shared<platform::display::Sprite>();
             s->addChild(w);
             SceneController::state().currentScene = s;
             // The widget is not taken off this time; it loses its hold because the screen it sits
             // on is replaced.
             after = [this] { SceneController::state().currentScene = makeScreen(); };
             return RequestOwner::widget(w);
         }},
        {"object whose own test says no", false,
         [](std::function<void()>& after) {
             auto flag = std::make_shared<bool>(true);
             // `after` holds the flag too, so the object is still alive when the outcome comes and
             // only the answer of its test has changed.
             after = [flag] { *flag = false; };
             return RequestOwner::of(flag, [flag] { return *flag; });
         }},
    };
    // The seven cases run twice, answered and failed, since an owner that no longer holds has to
    // drop failures as well as replies.
    for (bool failing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (failing ? ", failed" : ", answered"));
            service.clear();
            std::function<void()> after;
            Seen seen;
            {
                // The guard ends with this block, before the owner changes and before any outcome.
                // The owner therefore has to be attached to a request when it is sent, not looked
                // up when the reply comes.
                Database::OwnedBy owned(c.make(after));
                sendEach(seen);
            }
            // All three requests must be out, or a count of zero further down would prove nothing.
            ASSERT_EQ(service.sent().size(), 3u);
            if (after) after();
            if (failing)
                failEach();
            else
                answerEach();
            // An owner that holds sees 3 replies and 0 failures when answered, and 0 and 3 when
            // failed. One that does not hold sees 0 of both.
            EXPECT_EQ(seen.replies, c.holds && !failing ? 3 : 0);
            EXPECT_EQ(seen.failures, c.holds && failing ? 3 : 0);
            // The last case sets no current screen of its own, so none may linger from the case
            // before.
            SceneController::state().currentScene = nullptr;
        }
    }
}

TEST_F(RequestOwnerTest, OnlyRequestsSentWhileTheGuardLivesBelongToItsOwner) {
    auto s = makeScreen();
    SceneController::state().currentScene = s;
    Seen owned, free;
    {
        Database::OwnedBy guard(RequestOwner::screen(s));
        {
            // An inner guard naming nobody takes its requests out of the outer owner's hands.
            Database::OwnedBy nobody{RequestOwner()};
            Database::getUserData(1, [&free](XMLPtr) { ++free.replies; });
        }
        // With the inner guard gone, the outer owner applies again.
        Database::getUserData(2, [&owned](XMLPtr) { ++owned.replies; });
    }
    Database::getUserData(3, [&free](XMLPtr) { ++free.replies; });
    // Ends the hold of the outer guard's screen before any of the three replies comes.
    SceneController::state().currentScene = makeScreen();
    for (int i = 0; i < 3; ++i) service.answer("GetUserData", R"(<Result><row ID="1"/></Result>)");
    EXPECT_EQ(owned.replies, 0);
    // Requests 1 and 3 had no owner and come through; request 2 belonged to the replaced screen.
    EXPECT_EQ(free.replies, 2);
}

TEST_F(RequestOwnerTest, ARoomJoinedAfterItsScreenWentIsLeftAgain) {
    // LeaveRoom is expected to name user 100 in every case, although joinRankedRematch is not
    // passed that id.
    testsupport::StubModel::install()->on.currentUserID = [] { return std::optional<int>(100); };
    // `op` is the name under which the service records the request, which can differ from the
    // function's: joinPrivateRoom sends CreatePrivateRoom. `ranked` is the isRanked text that the
    // LeaveRoom request should carry.
    struct Case {
        const char* op;
        std::function<void(Database::XMLHandler)> send;
        const char* ranked;
    };
    // CreatePrivateRoom and AcceptInvite get the same reply as the ranked joins but expect
    // "false", so the flag cannot be taken from that reply alone.
    const std::vector<Case> cases = {
        {"JoinRoom", [](Database::XMLHandler h) { Database::joinRoom(100, 2, -1, -1, true, std::move(h)); }, "true"},
        {"JoinRoom", [](Database::XMLHandler h) { Database::joinRoom(100, 1, 3, -1, true, std::move(h)); }, "false"},
        {"CreatePrivateRoom", [](Database::XMLHandler h) { Database::joinPrivateRoom(100, 2, std::move(h)); }, "false"},
        {"JoinRankedRematch", [](Database::XMLHandler h) { Database::joinRankedRematch(-1, std::move(h)); }, "true"},
        {"AcceptInvite", [](Database::XMLHandler h) { Database::acceptInvite(100, 9, 0, std::move(h)); }, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The round with the screen still there comes first and shows that the join normally
        // reaches its caller and leaves no room.
        for (bool screenGone : {false, true}) {
            service.clear();
            SceneController::state().currentScene = makeScreen();
            int replies = 0;
            // No guard is made, yet the reply is dropped once the screen is replaced: a join
            // belongs to the screen that was current when it was sent.
            c.send([&replies](XMLPtr) { ++replies; });
            if (screenGone) SceneController::state().currentScene = makeScreen();
            ASSERT_TRUE(service.answer(c.op, std::string(c.op) == "JoinRoom" && std::string(c.ranked) == "false"
                                                 ? R"(<Result><row QuestionSetID="77" CategoryID="3"/></Result>)"
                                                 : kRoomReply));
            EXPECT_EQ(replies, screenGone ? 0 : 1);
            ASSERT_EQ(service.count("LeaveRoom"), screenGone ? 1u : 0u);
            if (screenGone) {
                const Sent* leave = service.pending("LeaveRoom");
                ASSERT_TRUE(leave);
                // 77 is the QuestionSetID of the reply, so a late reply still has to be read for
                // its room even though the caller never gets it.
                EXPECT_EQ(leave->param("roomid"), std::optional<std::string>("77"));
                EXPECT_EQ(leave->param("userid"), std::optional<std::string>("100"));
                EXPECT_EQ(leave->param("isRanked"), std::optional<std::string>(c.ranked));
            }
        }
    }
}

TEST_F(RequestOwnerTest, ARefusedOrFailedLateJoinLeavesNothing) {
    SceneController::state().currentScene = makeScreen();
    int replies = 0, failures = 0;
    // Two equal joins, one to be refused and one to fail. Neither yields a room, so there is
    // nothing to leave, and with the screen replaced neither of the caller's functions runs.
    Database::joinRoom(100, 2, -1, -1, true, [&](XMLPtr) { ++replies; }, [&] { ++failures; });
    Database::joinRoom(100, 2, -1, -1, true, [&](XMLPtr) { ++replies; }, [&] { ++failures; });
    SceneController::state().currentScene = makeScreen();
    service.answer("JoinRoom", R"(<Result><row Error="No room."/></Result>)");
    service.pending("JoinRoom")->onFailure();
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(service.count("LeaveRoom"), 0u);
}

TEST_F(RequestOwnerTest, APracticeJoinAnsweredAfterThePlayerWentBackBuildsNoRoom) {
    testsupport::StubModel::install()->on.currentUserID = [] { return std::optional<int>(100); };
    SceneController::state().currentScene = makeScreen();
    bool joined = false;
    Room::practice([&] { joined = true; }, 3);
    SceneController::state().currentScene = makeScreen(); // the player went back
    ASSERT_TRUE(service.answer("JoinRoom", R"(<Result><row QuestionSetID="81" CategoryID="3" Players="100"/></Result>)"));
    // The late reply has to stop before a room is made current and before its question set is
    // asked for. All that follows is one request to leave room 81, the QuestionSetID of the reply.
    EXPECT_FALSE(Room::state().current);
    EXPECT_EQ(service.count("GetQuestionSetByID"), 0u);
    EXPECT_EQ(service.count("LeaveRoom"), 1u);
    EXPECT_EQ(service.pending("LeaveRoom")->param("roomid"), std::optional<std::string>("81"));
    EXPECT_FALSE(joined);
}
