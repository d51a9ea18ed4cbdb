/*
 * Drives the game's notification queue with scripted replies and checks which message boxes come
 * up and in what order. A test sends a check through checkWith, which answers it at once, then
 * plays the user by calling the onClose or onView kept in the newest box. Leaving a box by either
 * way brings up the next queued entry, so the recorded boxes mirror the queue. The last test moves
 * virtual time instead, to see the repeating check start, go on and stop.
 */
#include "PlayModelSupport.h"
#include "architecture/game/Notification.h"
#include "dravik/tools/Quick.h"

using namespace architecture::game;
using playmodel::reply;
using playmodel::row;

namespace {

class NotificationTest : public playmodel::PlayModelTest {
protected:
    // The base set-up has to come first: the move to Menu needs the engine, the reset state and
    // the frame runner that it prepares.
    void SetUp() override {
        PlayModelTest::SetUp();
        go(playmodel::Menu::staticClass());
    }
    // Each row carries the same ID "1", so tests that queue several of them also rely on entries
    // not being merged by ID.
    static std::string note(const std::string& message, const std::string& target = "") {
        return row({{"ID", "1"}, {"Message", message}, {"CreatedOn", "today"}, {"ButtonTarget", target}});
    }
    // The request is inspected before it is answered, while it is still the last one sent. User 7
    // and "cred-7" come from the sign-in of the base set-up. The reply has been handled when this
    // returns, so callers can look at the boxes straight away.
    void checkWith(const std::vector<std::string>& rows) {
        Notification::check();
        EXPECT_EQ(svc().last().op(), "CheckNotifications");
        EXPECT_EQ(svc().last().param("userid"), "7");
        EXPECT_EQ(svc().last().param("token"), "cred-7");
        svc().answer("CheckNotifications", reply(rows));
    }
    // Closed boxes are included, since nothing takes entries out of the list.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) out.push_back(b.text);
        return out;
    }
};

TEST_F(NotificationTest, TwoRowsShowInTurn) {
    checkWith({note("First"), note("Second")});
    EXPECT_EQ(texts(), std::vector<std::string>{"First"});
    EXPECT_TRUE(Notification::showing());
    // A check while one shows only queues.
    checkWith({note("Third")});
    EXPECT_EQ(boxes.size(), 1u);
    // "First" stays in the queue while its box is open, so the count is First, Second and Third.
    EXPECT_EQ(Notification::state().queue.size(), 3u);
    boxes.back().onClose();
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Second"}));
    // This close brings up "Third"; the one after it finds nothing left, which ends showing and
    // leaves the queue empty.
    boxes.back().onClose();
    boxes.back().onClose();
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_FALSE(Notification::showing());
    EXPECT_TRUE(Notification::state().queue.empty());
    EXPECT_EQ(rankDialogs, 0);
}

TEST_F(NotificationTest, GameCompleteOpensTheRankDialogThenTheNextShows) {
    checkWith({note("Game Complete: you won!"), note("News"), row({{"CreatedOn", "x"}})});
    // One close does two things here: it opens the rank dialog and shows the next entry, so the
    // newest box is already "News" below.
    boxes.back().onClose();
    EXPECT_EQ(rankDialogs, 1);
    EXPECT_EQ(boxes.back().text, "News");
    boxes.back().onClose();
    EXPECT_EQ(rankDialogs, 1);
    // A row without a message shows with an empty text.
    EXPECT_EQ(boxes.back().text, "");
}

TEST_F(NotificationTest, ViewOffersOnlyLinksAndScreensOfTheGameAndTheQueueGoesOn) {
    checkWith({note("Sale!", "Store"), note("Read", "https://example.com/news"), note("Old", "http://example.com/a"),
               note("Bad", "Evil"), note("Worse", "javascript:alert(1)"), note("Last")});
    // Expected targets by position. "Store" is a bound screen and both web links pass; "Evil" is
    // no bound screen and "javascript:" no web link, so they come out empty, just like the last
    // row, which has no target.
    const std::vector<std::string> offered = {"Store", "https://example.com/news", "http://example.com/a", "", "", ""};
    for (size_t i = 0; i < offered.size(); ++i) {
        // On pass i exactly i + 1 boxes have come up, so each button press must bring one more.
        // The assertion stops the test before a stale box is pressed again.
        ASSERT_EQ(boxes.size(), i + 1);
        EXPECT_EQ(boxes.back().target, offered[i]) << boxes.back().text;
        // "View" (where offered) opens the target and the next notification still shows.
        if (!offered[i].empty()) {
            boxes.back().onView();
        } else {
            boxes.back().onClose();
        }
    }
    EXPECT_TRUE(Notification::state().queue.empty());
    EXPECT_FALSE(Notification::showing());
}

TEST_F(NotificationTest, ViewOnGameCompleteOpensNoRankDialog) {
    checkWith({note("Game Complete", "Store")});
    // Leaves the box by onView, where the rank dialog test above leaves it by onClose: the dialog
    // belongs to closing.
    boxes.back().onView();
    EXPECT_EQ(rankDialogs, 0);
}

TEST_F(NotificationTest, AScreenWithoutMessageBoxShowsNoneAndLosesNone) {
    screenHasBox = false;
    checkWith({note("First")});
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Notification::showing());
    EXPECT_EQ(Notification::state().queue.size(), 1u);
    screenHasBox = true;
    // The new check makes the queue try again, and the older entry goes first although "Second"
    // caused the attempt.
    checkWith({note("Second")});
    EXPECT_EQ(texts(), std::vector<std::string>{"First"});
    boxes.back().onClose();
    EXPECT_EQ(texts(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(NotificationTest, WithTheSettingOffNothingIsSentAndNothingShows) {
    Notification::state().enabled = false;
    Notification::check();
    Notification::recurringCheck();
    // Thirty seconds would hold several steps of a running chain, so an empty list of requests
    // shows that none was scheduled.
    advance(30);
    EXPECT_TRUE(svc().sent().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NotificationTest, FirstCheckFourSecondsAfterTheMenuThenEveryTenWhileItStays) {
    // The menu starts the chain 4 s after it becomes current, with a timer that survives changes
    // of screen.
    dravik::tools::Quick::call(4, [] { Notification::recurringCheck(); });
    // The times add up to 3.9 and then 4.1 s around the first check at 4 s, and later to 13.9 and
    // 14.2 s around the second at 14 s.
    advance(3.9);
    EXPECT_EQ(svc().count("CheckNotifications"), 0u);
    advance(0.2);
    EXPECT_EQ(svc().count("CheckNotifications"), 1u);
    svc().answer("CheckNotifications", "<root/>");
    advance(9.8);
    EXPECT_EQ(svc().count("CheckNotifications"), 1u);
    advance(0.3);
    EXPECT_EQ(svc().count("CheckNotifications"), 2u);
    // A check without reply: the chain goes on at the next step.
    advance(10);
    EXPECT_EQ(svc().count("CheckNotifications"), 3u);

    // Leaving the menu cancels the pending step.
    go(playmodel::Store::staticClass());
    // Three steps would fall into this time if the chain were still alive.
    advance(30);
    EXPECT_EQ(svc().count("CheckNotifications"), 3u);
    // A reply that arrives on another screen still shows there.
    svc().answer("CheckNotifications", reply({note("Late")}));
    EXPECT_EQ(texts(), std::vector<std::string>{"Late"});

    // Switching the setting off stops the chain at its next step.
    go(playmodel::Menu::staticClass());
    dravik::tools::Quick::call(4, [] { Notification::recurringCheck(); });
    advance(4.1);
    EXPECT_EQ(svc().count("CheckNotifications"), 4u);
    Notification::state().enabled = false;
    advance(30);
    EXPECT_EQ(svc().count("CheckNotifications"), 4u);
}

} // namespace
