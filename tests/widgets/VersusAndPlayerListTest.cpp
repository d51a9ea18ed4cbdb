/*
 * Checks who is shown beside the player: the versus header during a game and the strip of joining
 * players before one. The header starts with a placeholder opponent and moves to the real one at
 * an answer after the room has learned of them. The strip queues players who arrive together,
 * shows them one at a time and scrolls to the newest. Both depend on the room's mode, which is set
 * before the screen opens, and both stay empty in the modes they are not meant for.
 */
#include "MatchFixture.h"
#include "dravik/device/Screen.h"
#include "components/PlayerList.h"
#include "dravik/components/SpinnerRing.h"

using architecture::game::Question;
using architecture::game::Room;
using architecture::game::User;
using components::PlayerList;
using components::VersusProfiles;
using namespace widgettest;

namespace {

class VersusTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        signIn();
    }
};

TEST_F(VersusTest, BeforeTheOpponentIsKnownItShowsSearchingThenSwitches) {
    makeRoom("versus", tenQuestions());
    openGame();
    ASSERT_TRUE(versus->enemy);
    EXPECT_FALSE(VersusProfiles::state().hasOpponent);
    EXPECT_EQ(versus->enemy->nameField()->text(), "Searching");
    // The placeholder is a real user object with ID -1, so the header has an enemy to draw before
    // anyone has joined.
    EXPECT_EQ(versus->enemy->user->id, -1);
    EXPECT_EQ(versus->logo->text(), "VERSUS");
    EXPECT_EQ(versus->rankedText->text(), "RANKED\nMATCH");
    EXPECT_FALSE(versus->enemy->nameField()->visible()); // the game shows numbers only
    advance(1.3);
    tapCell(1);
    advance(0.6);
    EXPECT_EQ(versus->enemy->txtScore->text(), "0");
    // The room learns of the opponent; the next answer switches the photo.
    Room::state().current->updateFromXML(xml("<root>" + row({{"UserID", "7"}, {"Score", "0"}}) +
                                     row({{"UserID", "9"}, {"Score", "6000"}, {"Scores", "1000,1000,1000,1000,1000,1000,0,0,0,0,"}}) +
                                     "</root>"));
    // The room's row gives only an ID and scores; the user lookup has to be answered before
    // getUserByID() can find the opponent.
    answerUsers();
    ASSERT_TRUE(Room::state().current->getUserByID(9));
    Room::state().current->getUserByID(9)->score = 6000;
    advance(3.2 + 1.3);
    // The room already knows user 9 here, but the header is changed by the answer, not by the
    // arrival.
    EXPECT_EQ(quiz->questionNum, 2);
    tapCell(0);
    advance(0.3);
    advance(0.3);
    EXPECT_EQ(versus->enemy->user->id, 9);
    // At the answer after that, the number shows the opponent's points up to this question only.
    advance(3.2 + 1.3);
    EXPECT_EQ(quiz->questionNum, 3);
    tapCell(0);
    advance(1);
    EXPECT_EQ(Question::state().current->numberInSet, 3);
    // The first three entries of the opponent's list add up to 3,000. The full 6,000 is held back,
    // as it would give away points from questions the player has not reached.
    EXPECT_EQ(versus->enemy->score(), 3000);
    EXPECT_EQ(versus->player->score(), User::state().current->score);
}

TEST_F(VersusTest, InOtherKindsOfMatchTheHeaderIsEmpty) {
    for (const char* mode : {"single", "group", "multi", "invite"}) {
        makeRoom(mode, tenQuestions());
        openGame(false);
        EXPECT_EQ(versus->numChildren(), 0) << mode;
        // Both calls must be harmless when the header has nothing in it.
        versus->update();
        versus->animateWin(true);
        EXPECT_EQ(versus->numChildren(), 0) << mode;
    }
}

TEST_F(VersusTest, TheRoomFallsBackToTheHeadersOpponent) {
    makeRoom("versus", tenQuestions());
    openGame(false);
    ASSERT_TRUE(VersusProfiles::state().oppUser);
    // With no users left, the room has no opponent of its own to return and must take the
    // header's.
    Room::state().current->users.clear();
    EXPECT_EQ(Room::state().current->getTopOpponent(), VersusProfiles::state().oppUser);
}

class PlayerListTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        signIn();
        using dravik::scene::GpuScene;
        // Registers both components for the splash screen, so that opening it creates them and
        // open() can fetch the list.
        GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(),
                               dravik::base::ClassList{&PregameSplash::staticClass()});
        GpuScene::addComponent(PlayerList::staticClass(), dravik::base::ClassList{&PregameSplash::staticClass()});
    }
    std::shared_ptr<PlayerList> open(const std::string& mode) {
        // The mode has to be set before the screen opens, since the list decides by it whether to
        // build its scroller.
        Room::state().mode = architecture::game::roomModeFromText(mode);
        return go<PregameSplash>()->getComponent<PlayerList>();
    }
    static std::vector<std::string> shownNames(const PlayerList& list) {
        std::vector<std::string> names;
        // Goes through the strip in child order and looks for photos inside each holder. The
        // spacer and the spinner's holder contain none, so they add no name.
        for (const auto& item : list.scroller->children()) {
            auto holder = std::dynamic_pointer_cast<platform::display::Sprite>(item);
            if (!holder) continue;
            for (const auto& c : holder->children())
                if (auto photo = std::dynamic_pointer_cast<controls::ProfilePhoto>(c))
                    names.push_back(photo->nameField()->text());
        }
        return names;
    }
};

TEST_F(PlayerListTest, PlayersJoiningTogetherShowOneAfterAnotherWithoutTheCurrentUser) {
    auto list = open("group");
    ASSERT_TRUE(list && list->scroller);
    auto spinner = list->spinnerContainer;
    ASSERT_EQ(list->scroller->children().back(), spinner);
    // The current user is accepted but not shown, so the result says nothing about whether a photo
    // was added.
    EXPECT_TRUE(list->add(User::state().current));
    for (const char* name : {"Bo", "Cy", "Di"}) {
        // Static, so that the number carries on through the loop and each player gets an ID of
        // their own: 20, 21 and 22.
        static int id = 20;
        EXPECT_TRUE(list->add(user({{"ID", std::to_string(id++)}, {"DisplayName", name}, {"BestCategory", "1"}})));
    }
    EXPECT_TRUE(list->animating);
    // The first player is shown at once and the other two wait in the queue. Each following one
    // comes a little over a second later, and `animating` stays true until the last has settled.
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(list->queuedProfiles.size(), 2u);
    advance(1.15);
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"Bo", "Cy"}));
    advance(1.1);
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"Bo", "Cy", "Di"}));
    advance(1.2);
    EXPECT_FALSE(list->animating);
    // New photos go in before the spinner, so it stays at the end of the strip.
    EXPECT_EQ(list->scroller->children().back(), spinner);
    EXPECT_GT(list->scroller->horizontalScrollPosition(), 0);
}

TEST_F(PlayerListTest, TheStripKeepsTheFirstPlayerInViewWhileTheNewestFitsBesideIt) {
    auto list = open("group");
    ASSERT_TRUE(list && list->scroller);
    // Where a photo's holder stands on the visible screen, after the strip's scroll.
    auto leftOf = [&](size_t item) {
        // An item's x is measured inside the strip, so the scroll is taken off: an item at 500
        // with a scroll of 200 stands at 300 on the screen.
        return list->scroller->children()[item]->x() - list->scroller->horizontalScrollPosition();
    };
    const double width = dravik::device::Screen::width(), photo = controls::ProfilePhoto::AREA;
    int id = 30;
    const struct {
        size_t players;
        bool firstInView;
    } steps[] = {{1, true}, {2, true}, {3, false}};
    size_t shown = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.players);
        while (shown < step.players) {
            list->add(user({{"ID", std::to_string(id++)}, {"DisplayName", "P" + std::to_string(shown)}, {"BestCategory", "1"}}));
            ++shown;
            // Lets the arrival and the scroll finish, so that positions are measured at rest and
            // nobody is left in the queue.
            advance(2.5);
        }
        // The spacer first, the spinner's holder last.
        ASSERT_EQ(list->scroller->children().size(), step.players + 2);
        // The spacer is item 0, so the newest of n players is item n; with three players that is
        // item 3 of five.
        const double newest = leftOf(step.players);
        EXPECT_GE(newest, -1e-6);
        EXPECT_LE(newest + photo, width + 1e-6) << "the newest player is in full view";
        // Compares two truth values, so it also fails if the first player is still in view when a
        // third has pushed it out.
        EXPECT_EQ(leftOf(1) >= -1e-6, step.firstInView);
    }
}

TEST_F(PlayerListTest, SingleAndVersusShowNothing) {
    for (const char* mode : {"single", "versus"}) {
        auto list = open(mode);
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->scroller) << mode;
        // add() still reports success without a scroller, so callers can use it in these modes
        // too.
        EXPECT_TRUE(list->add(user({{"ID", "30"}, {"DisplayName", "Eve"}}))) << mode;
        EXPECT_EQ(list->numChildren(), 0) << mode;
    }
}

TEST_F(PlayerListTest, TheRoomAddsFetchedPlayersThroughItsHook) {
    auto list = open("multi");
    // The room is made after the list has opened, so its players reach the list as they are
    // fetched. Of the three, 7 is the signed-in player and is left out, leaving 41 and 42.
    makeRoom("multi", tenQuestions(), {{7, ""}, {41, ""}, {42, ""}});
    advance(2.5);
    auto names = shownNames(*list);
    EXPECT_EQ(names.size(), 2u);
    for (auto& n : names) EXPECT_NE(n, "Ana");
}

} // namespace
