/*
 * Plays the agreement on a rematch between the signed-in player 7 and an opponent 9 with scripted
 * replies. Set-up seats both in a room, from which the requests take their roomid. The helper
 * check runs one status request and turns the callbacks into words, so a test can compare which
 * ones ran and in what order. When both have accepted, the model itself changes the room mode and
 * moves to the waiting room, and no final callback runs.
 */
#include "PlayModelSupport.h"
#include "architecture/game/Rematch.h"

using namespace architecture::game;
using playmodel::reply;
using playmodel::row;

namespace {

class RematchTest : public playmodel::PlayModelTest {
protected:
    void SetUp() override {
        PlayModelTest::SetUp();
        widgets->on.setDeclineRematchOnExit = [this](bool on) { declineOnExit = on; };
        go(playmodel::Menu::staticClass());
        // The returned room is not needed, because creating it also makes it the current one.
        seatRoom({7, 9});
    }
    // Runs one status check answered with `rows`; returns what it called, in order.
    std::vector<std::string> check(const std::vector<std::string>& rows) {
        // The callbacks write to this local list by reference, and the reply is delivered before
        // the function returns, so the list is complete by then.
        std::vector<std::string> calls;
        Rematch::getStatus([&](bool accepted) { calls.push_back(accepted ? "enemy accepted" : "enemy waiting"); },
                           [&] { calls.push_back("declined"); }, [&] { calls.push_back("open"); });
        EXPECT_EQ(svc().last().op(), "GetRematchStatus");
        EXPECT_EQ(svc().last().param("roomid"), "55");
        svc().answer("GetRematchStatus", reply(rows));
        return calls;
    }
    static std::string answer(int user, bool accepted, bool declined) {
        return row({{"UserID", std::to_string(user)}, {"RoomID", "55"}, {"Accepted", accepted ? "1" : "0"},
                    {"Declined", declined ? "1" : "0"}});
    }
    // Empty means the widget was never called, which a plain bool could not tell apart from a call
    // with false.
    std::optional<bool> declineOnExit;
};

TEST_F(RematchTest, RequestAndDeclineSendTheCurrentPlayerAndRoom) {
    int done = 0;
    Rematch::request([&] { ++done; });
    Rematch::decline([&] { ++done; });
    // Both requests are out before either is answered, so neither waits for the other.
    ASSERT_EQ(svc().ops(), (std::vector<std::string>{"RequestRematch", "DeclineRematch"}));
    for (const auto& s : svc().sent()) {
        EXPECT_EQ(s.param("userid"), "7");
        EXPECT_EQ(s.param("roomid"), "55");
        EXPECT_EQ(s.param("token"), "cred-7");
    }
    svc().answer("RequestRematch", "<root/>");
    svc().answer("DeclineRematch", "<root/>");
    EXPECT_EQ(done, 2);
}

TEST_F(RematchTest, OutcomesOfAStatusCheck) {
    // One reply and what must follow from it: the callbacks in order, and whether the rematch
    // begins.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> calls;
        bool starts;
    };
    // The opponent's answer is reported first, if there is one. Then a decline by either player
    // ends the matter, two acceptances start the rematch, and anything else is "open". In the
    // third case 9 accepts, its second row is skipped and 7 accepts, so the rematch starts.
    const std::vector<Case> cases = {
        {"nobody answered yet", {}, {"open"}, false},
        {"only the opponent accepted", {answer(9, true, false)}, {"enemy accepted", "open"}, false},
        // The first row of each player counts: the opponent's later refusal is ignored.
        {"first row per player", {answer(9, true, false), answer(9, false, true), answer(7, true, false)},
         {"enemy accepted"}, true},
        {"any decline wins over an acceptance", {answer(9, true, false), answer(7, false, true)},
         {"enemy accepted", "declined"}, false},
        {"the player's own decline", {answer(7, false, true)}, {"declined"}, false},
    };
    for (const auto& c : cases) {
        // The cases share one room, so both values are set back each time; otherwise the rematch
        // mode left by the third case would show up in the fourth.
        Room::state().mode = Room::MODE_VERSUS;
        declineOnExit.reset();
        EXPECT_EQ(check(c.rows), c.calls) << c.name;
        EXPECT_EQ(Room::state().mode == Room::MODE_VERSUS_REMATCH, c.starts) << c.name;
        EXPECT_EQ(declineOnExit.has_value(), c.starts) << c.name;
        if (c.starts) {
            EXPECT_FALSE(*declineOnExit);
            // The waiting room comes in with the manual kind, and waits for its own animation.
            EXPECT_EQ(currentScreen(), "PregameSplash");
            EXPECT_TRUE(dravik::scene::SceneController::manualPending());
        }
    }
    // The last case had a single row, from player 7. One response left shows that each check
    // replaces the responses of the one before.
    EXPECT_EQ(Rematch::state().responses.size(), 1u);
}

TEST_F(RematchTest, ACheckWithoutReplyCallsNothing) {
    int calls = 0;
    Rematch::getStatus([&](bool) { ++calls; }, [&] { ++calls; }, [&] { ++calls; });
    EXPECT_TRUE(svc().pending("GetRematchStatus"));
    // The request stays unanswered, and the passing of time alone must not trigger a callback or a
    // change of screen.
    advance(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(currentScreen(), "Menu");
}

} // namespace
