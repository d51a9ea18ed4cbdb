/*
 * Drives the leaderboard screen from outside: a test opens it, taps a tab or the period button,
 * reads which request the service recorded, then hands over a reply and checks the rows built from
 * it. Requests stay pending until a test answers them, which is what lets the tests look at the
 * loading state or overlap two loads. Tab taps send at once, while a period switch sends after its
 * tags have swapped, so time must be advanced before its request can be read or answered. The
 * table test at the start skips the screen and calls the request rule directly.
 */
#include "BoardsFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "controls/ProfileBar.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "scenes/boards/BoardRequest.h"
#include "scenes/boards/Leaderboards.h"

using controls::ProfileBar;
using dravik::device::Screen;
using scenes::Leaderboards;
using scenes::boards::BoardRequest;

namespace {

// Player 7 is signed in before each test, while generated rows count their ids up from 100. No
// generated row is therefore the player's own unless a test writes UsersID 7 into the reply.
class LeaderboardsTest : public boardstest::BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        signIn(7);
    }
    // Looks up the current scene on each call. The cast gives null when another screen is showing,
    // so the helpers built on it may be called only while Leaderboards is current.
    static std::shared_ptr<Leaderboards> screen() {
        return std::dynamic_pointer_cast<Leaderboards>(dravik::scene::SceneController::state().currentScene);
    }
    // The last leaderboard request, as "op group lifetime" ("-" where the key is not sent).
    std::string lastBoard() {
        // Walks from the newest request back and skips those whose operation does not contain
        // "Leaderboard", so unrelated traffic after a board request does not hide it. A group
        // request for the current week reads "GetLeaderboard true false".
        for (auto it = svc().sent().rbegin(); it != svc().sent().rend(); ++it) {
            const auto op = it->op();
            if (op.find("Leaderboard") == std::string::npos) continue;
            return op + " " + it->param("prioritizeGroup").value_or("-") + " " +
                   it->param("prioritizeLifetime").value_or("-");
        }
        // Reached when no board request has been sent yet.
        return "";
    }
    // Counts requests sent so far, answered or not. Tests compare it before and after a tap to
    // tell a tap that sent something from one that was ignored.
    size_t boards() {
        return svc().count("GetLeaderboard") + svc().count("GetEventLeaderboard") +
               svc().count("GetLifetimeEventLeaderboard");
    }
    // Answers the oldest waiting board request with `n` rows.
    void answerBoard(int n, int firstId = 100) {
        // The operations are tried in this fixed order, so if requests of different kinds wait
        // together, a GetLeaderboard is answered before an event board. One call answers one
        // request.
        for (const char* op : {"GetLeaderboard", "GetEventLeaderboard", "GetLifetimeEventLeaderboard"})
            if (svc().pending(op)) {
                svc().answer(op, players(n, firstId));
                frames(1);
                return;
            }
        // Records a failure without ending the test, so the checks after the call still run and
        // may fail as a consequence.
        ADD_FAILURE() << "no board request waits";
    }
    // Tabs are numbered from one: 1 is versus, 2 is group, 3 is event.
    void tapTab(int tab) { tapOn(screen()->tabs->button(tab)); }
    // The request follows the tap with a delay, so callers advance 0.8 seconds before they answer
    // or inspect it.
    void tapPeriod() { tapOn(screen()->period->button); }
    std::string subtitle() { return screen()->header->subtitle->text(); }
};

// The first three members are the inputs of the rule and the rest the expected request.
// shownBefore names the row type of the board on display when the request is made, which decides
// the group flag of event boards.
struct TableCase {
    const char* tab;
    bool lifetime;
    const char* shownBefore;
    const char* op;
    bool group, life;
    const char* barType;
};

TEST(BoardRequestTable, EveryTabAndPeriodAsksForItsBoard) {
    // For versus and group the group flag follows the tab. For event boards it depends on what was
    // shown: the daily board asks with false after either versus board and with true after a group
    // or all-time event board. The all-time board gets false after the daily event board but true
    // after a group board.
    const TableCase cases[] = {
        {"versus", false, "event_leaderboard", "GetLeaderboard", false, false, "leaderboard"},
        {"versus", true, "group_leaderboard", "GetLeaderboard", false, true, "leaderboard_alltime"},
        {"group", false, "leaderboard", "GetLeaderboard", true, false, "group_leaderboard"},
        {"group", true, "leaderboard", "GetLeaderboard", true, true, "group_leaderboard_alltime"},
        {"event", false, "leaderboard", "GetEventLeaderboard", false, false, "event_leaderboard"},
        {"event", false, "leaderboard_alltime", "GetEventLeaderboard", false, false, "event_leaderboard"},
        {"event", false, "group_leaderboard", "GetEventLeaderboard", true, false, "event_leaderboard"},
        {"event", false, "group_leaderboard_alltime", "GetEventLeaderboard", true, false, "event_leaderboard"},
        {"event", false, "event_leaderboard_alltime", "GetEventLeaderboard", true, false, "event_leaderboard"},
        {"event", true, "event_leaderboard", "GetLifetimeEventLeaderboard", false, false, "event_leaderboard_alltime"},
        {"event", true, "group_leaderboard", "GetLifetimeEventLeaderboard", true, false, "event_leaderboard_alltime"},
    };
    for (const auto& c : cases) {
        const auto r = BoardRequest::of(c.tab, c.lifetime, controls::profileBarTypeFromText(c.shownBefore));
        // Names the failing row in the output. The checks below do not stop the loop, so one run
        // reports each wrong row.
        const std::string what = std::string(c.tab) + (c.lifetime ? " all-time" : " current") + " after " + c.shownBefore;
        EXPECT_EQ(r.operation, c.op) << what;
        EXPECT_EQ(r.prioritizeGroup, c.group) << what;
        EXPECT_EQ(r.prioritizeLifetime, c.life) << what;
        EXPECT_EQ(toText(r.barType), c.barType) << what;
    }
}

TEST_F(LeaderboardsTest, EntryLoadsTheWeeklyVersusBoardOfThePlayer) {
    go("Leaderboards");
    ASSERT_EQ(current(), "Leaderboards");
    ASSERT_EQ(boards(), 1u);
    EXPECT_EQ(lastBoard(), "GetLeaderboard false false");
    EXPECT_EQ(svc().last().param("userid"), "7");
    EXPECT_EQ(subtitle(), "Weekly");
    // Until the reply comes the spinner stands in for the hidden list; the reply swaps the two.
    auto spinner = screen()->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->visible());
    EXPECT_FALSE(screen()->list->visible());
    answerBoard(5);
    EXPECT_FALSE(spinner->visible());
    EXPECT_TRUE(screen()->list->visible());
    EXPECT_EQ(ProfileBar::state().bars.size(), 5u);
    EXPECT_EQ(ProfileBar::state().bars.front()->type(), ProfileBar::TYPE_LEADERBOARD);
}

TEST_F(LeaderboardsTest, WithoutACurrentEventTheEventTabIsFadedAndIgnoresTaps) {
    // No event was entered beforehand, which is what fades the third tab. The count of 1 checked
    // below is the entry request alone.
    go("Leaderboards");
    answerBoard(3);
    EXPECT_DOUBLE_EQ(screen()->tabs->label(3)->alpha(), 0.3);
    tapTab(3);
    EXPECT_EQ(boards(), 1u);
    EXPECT_EQ(screen()->selected, "versus");
}

TEST_F(LeaderboardsTest, TabsAndPeriodsFollowTheRequestTableAndTheSubtitleRule) {
    inEvent(44, "lanparty");
    go("Leaderboards");
    answerBoard(3);
    tapTab(2);
    EXPECT_EQ(lastBoard(), "GetLeaderboard true false");
    EXPECT_EQ(subtitle(), "Weekly");
    answerBoard(3);
    tapTab(3);
    EXPECT_EQ(lastBoard(), "GetEventLeaderboard true -") << "from a group board";
    EXPECT_EQ(svc().last().param("eventid"), "44");
    EXPECT_EQ(subtitle(), "Daily");
    answerBoard(3);
    EXPECT_EQ(ProfileBar::state().bars.front()->type(), ProfileBar::TYPE_EVENT_LEADERBOARD);

    // Daily -> all-time -> daily on the event board: false, then true.
    tapPeriod();
    EXPECT_EQ(subtitle(), "All-Time");
    // The request is still held back at 0.6 seconds and is out by 0.75, so 0.8 is enough to find
    // it sent.
    advance(0.8);
    EXPECT_EQ(lastBoard(), "GetLifetimeEventLeaderboard false -");
    answerBoard(3);
    EXPECT_EQ(ProfileBar::state().bars.front()->type(), ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME);
    tapPeriod();
    EXPECT_EQ(subtitle(), "Daily");
    advance(0.8);
    EXPECT_EQ(lastBoard(), "GetEventLeaderboard true -");
    answerBoard(3);

    // All-time mode stays while switching tabs.
    tapPeriod();
    advance(0.8);
    answerBoard(3);
    tapTab(1);
    EXPECT_EQ(subtitle(), "All-Time");
    EXPECT_EQ(lastBoard(), "GetLeaderboard false true");
    // The versus request just above is still unanswered. A pending tab load does not block another
    // tab, unlike a pending period switch.
    tapTab(2);
    EXPECT_EQ(lastBoard(), "GetLeaderboard true true");
}

TEST_F(LeaderboardsTest, PeriodSwitchSendsAfterTheTagsHaveSwappedAndBlocksTheTabsUntilItsReply) {
    inEvent(44, "lanparty");
    go("Leaderboards");
    answerBoard(3);
    tapTab(3);
    answerBoard(3);
    tapTab(1);
    answerBoard(3);
    // Three board requests have gone out by now: entry, event and versus. The switch must make it
    // four and the later group tap five.
    const size_t before = boards();
    tapPeriod();
    EXPECT_TRUE(played("analogue_click"));
    advance(0.6);
    EXPECT_EQ(boards(), before) << "not before the tags have swapped";
    // Brings the total to 0.75 seconds after the tap, when the tags have finished trading places
    // by their horizontal scale.
    advance(0.15);
    ASSERT_EQ(boards(), before + 1);
    EXPECT_EQ(lastBoard(), "GetLeaderboard false true");
    EXPECT_DOUBLE_EQ(screen()->period->allTime->scaleX(), 1);
    EXPECT_DOUBLE_EQ(screen()->period->weekly->scaleX(), 0);
    // Ignored because the switch has been sent but not answered. The same tap after the reply goes
    // through.
    tapTab(2);
    EXPECT_EQ(boards(), before + 1) << "the tabs wait for the reply";
    answerBoard(3);
    tapTab(2);
    EXPECT_EQ(boards(), before + 2);
    EXPECT_EQ(lastBoard(), "GetLeaderboard true true");
}

TEST_F(LeaderboardsTest, ATabTappedWhileAnotherLoadsSendsItsOwnAndTheLastReplyIsShown) {
    go("Leaderboards");
    // The entry request is still pending, so two GetLeaderboard requests now wait. They are
    // answered with 4 and then 6 rows, and the six must replace the four instead of adding to
    // them.
    tapTab(2);
    EXPECT_EQ(boards(), 2u);
    answerBoard(4);
    answerBoard(6);
    EXPECT_EQ(ProfileBar::state().bars.size(), 6u);
    EXPECT_EQ(ProfileBar::state().bars.front()->type(), ProfileBar::TYPE_GROUP_LEADERBOARD);
}

TEST_F(LeaderboardsTest, TwentyFiveRowsKeepThePlayersRowInTheListWithTheWinnerAnimation) {
    go("Leaderboards");
    // The player's row is found by UsersID, whatever its ID says.
    std::string reply = players(25, 100);
    // Ids start at 100, so id 112 belongs to index 12. Giving that row a different ID and UsersID
    // shows which of the two identifies the player.
    const std::string own = "ID=\"112\" UsersID=\"112\"";
    reply.replace(reply.find(own), own.size(), "ID=\"9999\" UsersID=\"7\"");
    svc().answer("GetLeaderboard", reply);
    frames(1);
    auto s = screen();
    ASSERT_EQ(ProfileBar::state().bars.size(), 25u);
    EXPECT_FALSE(s->ownRow);
    EXPECT_FALSE(s->divider->visible());
    // With no separate row to make space for, the list reaches the bottom of the screen.
    EXPECT_DOUBLE_EQ(s->list->explicitHeight(), Screen::bottom() - s->list->y());
    auto mine = ProfileBar::state().bars[12];
    EXPECT_EQ(mine->parent(), s->list->content().get());
    ASSERT_TRUE(mine->photo);
    EXPECT_TRUE(mine->photo->starburst() != nullptr);
    EXPECT_FALSE(ProfileBar::state().bars[11]->photo->starburst() != nullptr);
}

TEST_F(LeaderboardsTest, TwentySixRowsSetThePlayersRowApartInTheBandUnderTheDivider) {
    go("Leaderboards");
    std::string reply = players(26, 100);
    // UsersID 103 is the row at index 3. The row keeps that index among the bars even after it is
    // set apart, which the spacing check below relies on.
    const std::string own = "UsersID=\"103\"";
    reply.replace(reply.find(own), own.size(), "UsersID=\"7\"");
    svc().answer("GetLeaderboard", reply);
    frames(1);
    auto s = screen();
    ASSERT_TRUE(s->ownRow);
    // Its parent is the screen and not the list's content, so it does not scroll away with the
    // other rows.
    EXPECT_EQ(s->ownRow->parent(), s.get());
    EXPECT_EQ(s->ownRow->user()->usersID, 7);
    const double band = Screen::bottom() - Leaderboards::BOTTOM_HEIGHT;
    EXPECT_DOUBLE_EQ(s->list->explicitHeight(), band - s->list->y());
    EXPECT_NEAR(s->ownRow->y() + s->ownRow->rowHeight() / 2, band + Leaderboards::BOTTOM_HEIGHT / 2, 0.5);
    EXPECT_TRUE(s->divider->visible());
    // The divider is already visible but fully transparent here; it fades in and must be opaque
    // 1.6 seconds later.
    EXPECT_DOUBLE_EQ(s->divider->alpha(), 0);
    advance(1.6);
    EXPECT_DOUBLE_EQ(s->divider->alpha(), 1);
    EXPECT_DOUBLE_EQ(s->ownRow->alpha(), 1);
    // The list closes up where the player's row would have been.
    EXPECT_DOUBLE_EQ(ProfileBar::state().bars[4]->y() - ProfileBar::state().bars[2]->y(), ProfileBar::state().bars[2]->rowHeight());
    ASSERT_TRUE(s->ownRow->rankText);
    // The generated VersusRank is 10 plus the index, so index 3 shows 13 and not its place in the
    // list, 4.
    EXPECT_EQ(s->ownRow->rankText->text(), "13.") << "the rank its user carries";
}

TEST_F(LeaderboardsTest, ErrorRowsAreNotPlayersAndDoNotMakeABoardLong) {
    go("Leaderboards");
    std::string reply = players(25, 100);
    // Seven is the length of the closing root tag, so the error row lands just inside it. The
    // reply then holds 26 rows, one past the limit of 25 if errors were counted as players.
    reply.insert(reply.size() - 7, "<row Error=\"Leaderboard is being recalculated.\"/>");
    svc().answer("GetLeaderboard", reply);
    frames(1);
    EXPECT_EQ(ProfileBar::state().bars.size(), 25u);
    EXPECT_FALSE(screen()->divider->visible());
    tapTab(2);
    svc().answer("GetLeaderboard", "<root><row Error=\"No users found.\"/></root>");
    frames(1);
    EXPECT_TRUE(ProfileBar::state().bars.empty());
}

TEST_F(LeaderboardsTest, RowsShowTheRankTheirUserCarriesOnEachBoard) {
    inEvent(44, "lanparty");
    go("Leaderboards");
    answerBoard(3);
    // Reads the second row. Its four ranks are all different, 11, 21, 31 and 41, so a board that
    // picked the wrong one would show it.
    auto rank = [] { return ProfileBar::state().bars.at(1)->rankText->text(); };
    EXPECT_EQ(rank(), "11.") << "VersusRank";
    tapTab(2);
    answerBoard(3);
    EXPECT_EQ(rank(), "31.") << "GroupRank";
    tapPeriod();
    advance(0.8);
    answerBoard(3);
    EXPECT_EQ(rank(), "41.") << "LifetimeGroupRank";
    tapTab(1);
    answerBoard(3);
    EXPECT_EQ(rank(), "21.") << "LifetimeVersusRank";
    tapTab(3);
    answerBoard(3);
    // The all-time event board keeps to VersusRank, 11, where the all-time versus board shows 21.
    EXPECT_EQ(rank(), "11.") << "VersusRank on the all-time event board";
}

TEST_F(LeaderboardsTest, AHandlerLeftByAnEarlierScreenNeverRunsAndBackGoesToTheMenu) {
    bool ran = false;
    go("Events");
    // The handler is left on the Events scene. If it outlived that scene, the back button would
    // run it instead of going to its own target, the Menu.
    components::BackButton::setOnClick(dravik::scene::SceneController::state().currentScene, [&ran] { ran = true; });
    go("Leaderboards");
    EXPECT_FALSE(components::BackButton::hasOnClick());
    auto back = screen()->getComponent<components::BackButton>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->transitionTo, architecture::ScreenTable::find("Menu"));
    tapOn(back->button);
    frames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(LeaderboardsTest, WithNobodySignedInTheBoardOffersNoWayToTheMenu) {
    // The leaderboard edition opens the board straight from the loading screen.
    architecture::game::User::state().current.reset();
    go("Leaderboards");
    auto back = screen()->getComponent<components::BackButton>();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->visible());
    EXPECT_FALSE(back->touchable());
    // Taps the place where the hidden button would be, then allows a second for a transition that
    // must not happen.
    tap(back->x() + back->button->width() / 2, back->y() + back->button->height() / 2);
    advance(1);
    EXPECT_EQ(current(), "Leaderboards");
}

TEST_F(LeaderboardsTest, ABoardThatArrivesBehindAnotherScreenIsShownOnComingBack) {
    go("Leaderboards");
    go("Events", true);
    ASSERT_EQ(current(), "Events");
    // The board's request is answered while Events is current. No second reply is given, so the
    // four rows seen on return must come from this one.
    answerBoard(4);
    EXPECT_TRUE(ProfileBar::state().bars.empty()) << "the other screen's rows are left alone";
    go("Leaderboards");
    EXPECT_EQ(ProfileBar::state().bars.size(), 4u);
}

} // namespace

// Opened scrolled down, a long board still shows its first row whole under the tabs, and the
// list's scroll bar shows only while it moves, not over the scores of rows at rest.
TEST_F(LeaderboardsTest, TheFirstRowStandsWholeUnderTheTabsAndNoBarCoversTheScores) {
    go("Leaderboards");
    answerBoard(40);
    auto s = screen();
    ASSERT_FALSE(ProfileBar::state().bars.empty());
    EXPECT_GT(s->list->verticalScrollPosition(), 0);
    // Row position minus scroll position is the row's place in the visible part of the list; a
    // negative value would mean its top is cut off.
    EXPECT_GE(ProfileBar::state().bars.front()->y() - s->list->verticalScrollPosition(), 0);
    EXPECT_EQ(s->list->scrollBarDisplayMode(), platform::ui::ScrollContainer::ScrollBarDisplayMode::Float);
}
