/*
 * Drives the results screen of a three-player room through scripted server replies and checks the
 * player's place, the order of the rows, the polling and the saved counters. A test makes a room
 * from seats, opens the results, then moves time on and answers the GetRoomInfo requests the
 * screen has sent. The player under test has id 7 throughout. The room, the row list, the host
 * flag and the save store are shared state, so they must be set before the screen opens, and
 * counters are compared with care across cases.
 */
#include "ResultsFixture.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/RankDialog.h"
#include "controls/ProfileBar.h"
#include "dravik/utilities/Save.h"
#include "scenes/match/GroupDisplay.h"
#include "scenes/social/CreateGroup.h"

namespace resultstest {
namespace {

using architecture::game::Room;
using architecture::game::User;
using controls::ProfileBar;
using dravik::utilities::Save;

class GroupResultsTest : public ResultsFixture {
protected:
    std::shared_ptr<scenes::match::GroupDisplay> group() { return results()->group; }
    void openGroup(Room::Mode mode, const std::vector<Seat>& seats, int myScore) {
        makeRoom(mode, seats, 7, myScore);
        openResults();
    }
    // The ids of the listed rows, top first.
    static std::vector<int> order() {
        // A row without a user is listed as 0, so it shows up in a comparison instead of being
        // skipped.
        std::vector<int> ids;
        for (const auto& b : ProfileBar::state().bars) ids.push_back(b->user() ? b->user()->id : 0);
        return ids;
    }
    // The counters are saved under a name ending in the player's id, here 7.
    static int counter(const std::string& name) { return int(Save::data(name + "7").asInt()); }
};

TEST_F(GroupResultsTest, PlacesOfAFinishedRoom) {
    struct Case {
        std::vector<int> others;
        int mine;
        std::string place;
    };
    // A place is one more than the number of players with a strictly higher score: 200 against 300
    // and 100 is 2nd, and 300 against two others with 300 is still 1st.
    const std::vector<Case> cases{
        {{100, 200}, 200, "1st"}, {{200, 200}, 100, "3rd"}, {{300, 100}, 200, "2nd"},
        {{300, 300}, 300, "1st"}, {{900, 800}, 100, "3rd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place + " on " + std::to_string(c.mine));
        // The framework sets up and tears down once per test, so each case starts and ends a
        // session of its own; the framework's own TearDown then follows the last one.
        start(1080, 1920);
        openGroup(Room::MODE_GROUP_RANKED, {{7, c.mine}, {8, c.others[0]}, {9, c.others[1]}}, c.mine);
        advance(1.0);
        EXPECT_TRUE(group()->completed());
        EXPECT_EQ(results()->userRank->text(), c.place);
        TearDown();
    }
}

TEST_F(GroupResultsTest, AFinishedRoomCompletesAtOnceWithoutPolling) {
    openGroup(Room::MODE_GROUP_RANKED, {{8, 100}, {7, 300}, {9, 200}}, 300);
    EXPECT_EQ(ProfileBar::state().bars.size(), 3u);
    advance(1.0);
    EXPECT_TRUE(group()->completed());
    EXPECT_EQ(order(), (std::vector<int>{7, 9, 8}));
    EXPECT_EQ(sent("GetRoomInfo"), 0u);
    // Ten seconds is longer than the wait between polls seen in the unfinished rooms below, so a
    // poll that was merely late would be caught.
    advance(10.0);
    EXPECT_EQ(sent("GetRoomInfo"), 0u);
    // The ranked match's rank dialog refreshes the player.
    EXPECT_GE(sent("GetUserData"), 1u);
}

TEST_F(GroupResultsTest, AnUnfinishedRoomIsPolledAndReRankedUntilComplete) {
    Save::data("fromFacebook", true);
    // The third value of a seat is false for a player who has not finished yet.
    openGroup(Room::MODE_GROUP_RANKED, {{7, 300}, {8, 0, false}, {9, 0, false}}, 300);
    advance(0.2);
    EXPECT_FALSE(group()->completed());
    EXPECT_EQ(sent("GetRoomInfo"), 1u);
    EXPECT_FALSE(results()->shareBtn->touchable());
    // Player 8's 400 points count at once although that game is not over: the place drops to 2nd
    // while the room stays incomplete.
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 300}, {8, 400, false}, {9, 100, false}})));
    advance(1.0);
    EXPECT_EQ(results()->userRank->text(), "2nd");
    EXPECT_FALSE(group()->completed());
    advance(4.0);
    ASSERT_EQ(sent("GetRoomInfo"), 2u);
    // Players 7 and 9 now tie on 300 behind 400. Both have one player above them, so the place
    // stays 2nd, and the row of player 7 is listed before that of 9.
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 300}, {8, 400}, {9, 300}})));
    advance(1.0);
    EXPECT_TRUE(group()->completed());
    EXPECT_EQ(results()->userRank->text(), "2nd");
    EXPECT_EQ(order(), (std::vector<int>{8, 7, 9}));
    EXPECT_TRUE(results()->shareBtn->touchable());
    advance(10.0);
    EXPECT_EQ(sent("GetRoomInfo"), 2u);
    tapOn(results()->shareBtn);
    ASSERT_EQ(social->shares.size(), 1u);
    EXPECT_EQ(social->shares[0].content.title,
              "Zorp came in 2nd place out of 3 with 300 points in Halvex Zorp Vantle!");
}

TEST_F(GroupResultsTest, CompletionRunsOnceWhateverLateRepliesCome) {
    openGroup(Room::MODE_INVITE, {{7, 300}, {8, 0, false}, {9, 0, false}}, 300);
    advance(0.2);
    // The first poll is left unanswered on purpose; the next one goes out on time regardless,
    // which is how two replies can arrive for one room.
    advance(5.0);
    // Two polls in flight, both answered complete.
    ASSERT_EQ(sent("GetRoomInfo"), 2u);
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 300}, {8, 200}, {9, 300}})));
    // The room is already complete when this second reply comes. If it ran the completion again,
    // the counter below would read 2.
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 300}, {8, 200}, {9, 300}})));
    advance(1.0);
    EXPECT_TRUE(group()->completed());
    // Tied for first in a private game: counted once.
    EXPECT_EQ(counter("Challenger"), 1);
}

TEST_F(GroupResultsTest, PrivateGameCounters) {
    struct Case {
        bool hosts;
        int mine;
        int host, challenger;
    };
    // 500 ties with player 9 for first, so it counts as a win; 200 and 100 do not. The host
    // counter follows the flag alone, even for a host who comes last.
    for (const Case c : {Case{true, 500, 1, 1}, Case{false, 200, 0, 0}, Case{true, 100, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.hosts) + " " + std::to_string(c.mine));
        start(1080, 1920);
        // The flag is set after start and before the screen opens, and again for each case,
        // because completing the room clears it.
        scenes::CreateGroup::state().isHost = c.hosts;
        // The store of the earlier cases stays: the counters are compared with their values before.
        const int host = counter("Host"), challenger = counter("Challenger");
        openGroup(Room::MODE_INVITE, {{7, c.mine}, {8, 200}, {9, 500}}, c.mine);
        advance(1.0);
        EXPECT_TRUE(group()->completed());
        EXPECT_EQ(counter("Host") - host, c.host);
        EXPECT_EQ(counter("Challenger") - challenger, c.challenger);
        EXPECT_FALSE(scenes::CreateGroup::state().isHost);
        // A private game shows no rank dialog: nobody asked for the player's profile.
        EXPECT_EQ(sent("GetUserData"), 0u);
        TearDown();
    }
}

TEST_F(GroupResultsTest, RepliesAfterTheScreenIsGoneAreDropped) {
    openGroup(Room::MODE_GROUP_RANKED, {{7, 300}, {8, 0, false}, {9, 0, false}}, 300);
    advance(0.2);
    ASSERT_EQ(sent("GetRoomInfo"), 1u);
    // These pointers keep the display and the place text alive after the screen is left, so that
    // the late reply's effect on them can be checked.
    auto display = group();
    auto rank = results()->userRank;
    dravik::scene::SceneController::transition(Menu::staticClass(), 0, 1, true);
    frames(2);
    // With 900 and 800 against 300 this reply would complete the room and turn the place into 3rd
    // if it were still handled.
    ASSERT_TRUE(svc().answer("GetRoomInfo", roomReply({{7, 300}, {8, 900}, {9, 800}})));
    advance(6.0);
    EXPECT_FALSE(display->completed());
    EXPECT_EQ(rank->text(), "1st");
    EXPECT_EQ(sent("GetRoomInfo"), 1u);
    EXPECT_EQ(sent("DeclineRematch"), 1u);
}

} // namespace
} // namespace resultstest
