/*
 * Checks the profile page for the signed-in player, for another player and for nobody.
 * Profile::state().user decides whom the page shows, and User::state().current decides whether
 * that is the player's own page, which takes its badges from the list already loaded and offers no
 * friend request. For another player the page asks the service for the achievements, and the tests
 * answer, delay or outlast that reply. Each page is opened from the plain Store screen, which is
 * also where back leads.
 */
#include "ProfileFixture.h"
#include "architecture/game/Achievement.h"
#include "dravik/base/Assets.h"
#include "dravik/scene/SceneController.h"
#include "scenes/profile/Profile.h"

namespace profiletest {

using architecture::game::User;
using scenes::Profile;

namespace {
// The two scores are added on the page: 12000 and 345 show as "12,345".
const char* const OWN = "ID=\"7\" Username=\"zorpy\" DisplayName=\"Zorpy\" Password=\"c7\" LifetimeWins=\"3\" "
                        "LifetimeLosses=\"1\" LifetimeVersusScore=\"12000\" LifetimeGroupScore=\"345\" "
                        "LifetimeEarnings=\"2500\" BestCategory=\"2\" CurrentEventFriendlyName=\"Network Week\"";
// Category 9 has no icon of its own, which the leaderboard test relies on, and the row names no
// event.
const char* const OTHER = "ID=\"42\" Username=\"rita\" DisplayName=\"Router Rita\" LifetimeWins=\"2\" "
                          "LifetimeLosses=\"1\" BestCategory=\"9\"";

// A GetUserAchievements reply: Gladiator at `gladiator`, Host at `host`, one without a picture at 2.
std::string achievementsReply(int userID, int gladiator, int host) {
    // The entry without a picture has rank 2, so that only the missing picture, and not its rank,
    // can keep it off the page.
    const std::string id = std::to_string(userID);
    return "<root><row ID=\"1\" UserID=\"" + id + "\" Rank=\"" + std::to_string(gladiator) +
           "\" Name=\"Gladiator\" RankThresholds=\"1,10,50\" CoinRewards=\"50,150,500\"/>"
           "<row ID=\"6\" UserID=\"" + id + "\" Rank=\"" + std::to_string(host) +
           "\" Name=\"Host\" RankThresholds=\"1,5,20\" CoinRewards=\"50,150,500\"/>"
           "<row ID=\"9\" UserID=\"" + id + "\" Rank=\"2\" Name=\"Unknown\" RankThresholds=\"1,2\" CoinRewards=\"1,2\"/>"
           "</root>";
}
} // namespace

class ProfileTest : public ProfileFixture {
protected:
    // Signs in as player 7 and leaves Store as the current screen, ready for a profile to open
    // over it.
    void SetUp() override {
        ProfileFixture::SetUp();
        signIn(OWN);
        go(Store::staticClass());
    }
    // The user is set before the change of screen, because the page takes its player from the
    // shared state. It stays set afterwards.
    std::shared_ptr<Profile> open(const architecture::game::UserPtr& u) {
        Profile::state().user = u;
        go(Profile::staticClass(), true);
        advance(1);
        return screen<Profile>();
    }
    // Counts the children of the badge row, so the closing bar and the "None" text are included.
    // It is 0 while the row has not been built.
    static size_t badgeCount(const Profile& p) { return p.badges ? size_t(p.badges->numChildren()) : 0; }
};

TEST(RankRecord, WritesTheShareTruncatedToHundredthsWithThreeDecimals) {
    // The share is wins/(wins+losses), cut to hundredths and written with a third decimal that is
    // 0. 2 of 3 is .6666, cut to .66 and shown as .660; 1234 of 1235 is .9991 and shows as .990,
    // not as 1.000. No games at all give .000.
    const struct {
        int64_t wins, losses;
        const char* text;
    } cases[] = {
        {3, 1, "3 - 1 (.750)"},  {1, 1, "1 - 1 (.500)"},  {2, 1, "2 - 1 (.660)"},
        {5, 0, "5 - 0 (1.000)"}, {0, 0, "0 - 0 (.000)"},  {0, 4, "0 - 4 (.000)"},
        {1, 99, "1 - 99 (.010)"}, {1234, 1, "1,234 - 1 (.990)"},
        // Counts below zero from the service count as none, never as a division by nothing.
        {1, -1, "1 - 0 (1.000)"}, {-3, 0, "0 - 0 (.000)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Profile::rankRecord(c.wins, c.losses), c.text) << c.wins << "/" << c.losses;
}

TEST_F(ProfileTest, ShowsTheRecordScoreEarningsAndEventOfThePlayer) {
    auto p = open(User::state().current);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->recordValue->text(), "3 - 1 (.750)");
    EXPECT_EQ(p->scoreValue->text(), "12,345");
    EXPECT_EQ(p->earningsValue->text(), "2,500");
    EXPECT_EQ(p->eventText->text(), "Network Week");
    EXPECT_EQ(p->eventBand->color(), Profile::EVENT_COLOR);
    EXPECT_EQ(p->eventText->format().color, 0xFFFFFFu);
    ASSERT_TRUE(p->photo);
    // On the profile the photo shows the player's name but not its own score text, as the score
    // has a field on the page.
    EXPECT_FALSE(p->photo->txtScore->visible());
    EXPECT_TRUE(p->photo->nameField()->visible());
}

TEST_F(ProfileTest, TheEventBandNamesTheFriendlyNameElseTheNameElseNoEvent) {
    // An attribute that is present but empty counts as missing, so the third case ends at "No
    // Event" just like the last one.
    const struct {
        const char* attrs;
        const char* shown;
        uint32_t band;
    } cases[] = {
        {"CurrentEventFriendlyName=\"Network Week\" CurrentEventName=\"netweek\"", "Network Week", Profile::EVENT_COLOR},
        {"CurrentEventName=\"netweek\"", "netweek", Profile::EVENT_COLOR},
        {"CurrentEventFriendlyName=\"\" CurrentEventName=\"\"", "No Event", Profile::NO_EVENT_COLOR},
        {"", "No Event", Profile::NO_EVENT_COLOR},
    };
    for (const auto& c : cases) {
        auto p = open(player(std::string("ID=\"42\" DisplayName=\"Rita\" ") + c.attrs));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->eventText->text(), c.shown);
        EXPECT_EQ(p->eventBand->color(), c.band) << c.shown;
        // Without an event the band has another colour, and the text changes from white to the
        // normal text colour with it.
        if (c.band == Profile::NO_EVENT_COLOR) EXPECT_EQ(p->eventText->format().color, Profile::TEXT_COLOR);
        // Leaves the profile so that the next round opens a new page for its own player.
        go(Store::staticClass());
    }
}

TEST_F(ProfileTest, TheOwnProfileHasNoPlusAndBuildsItsBadgesFromTheLoadedList) {
    // This answer and the clear() further down leave no earlier request behind, so the later count
    // of 0 speaks for the page alone.
    svc().answer("GetUserAchievements", "");
    User::state().current->achievements.clear();
    for (auto row : platform::xml::XMLNode::parse(achievementsReply(7, 1, 0))->children())
        User::state().current->achievements.push_back(std::make_shared<architecture::game::Achievement>(row, User::state().current));
    svc().clear();
    // The same player as another object, as a leaderboard row would hold it.
    auto p = open(player(OWN));
    ASSERT_TRUE(p);
    // The page was given a different object with the same id 7, so the comparison has to go by id
    // and not by pointer.
    EXPECT_FALSE(p->addButton->visible());
    EXPECT_EQ(svc().count("GetUserAchievements"), 0u);
    // Gladiator's badge (Host is at rank 0, the unknown name has no picture) and the closing bar.
    EXPECT_EQ(badgeCount(*p), 2u);
    // Tapping where the hidden plus lies must not send anything either.
    tapOn(p->addButton);
    EXPECT_EQ(svc().count("AddFriend"), 0u);
}

TEST_F(ProfileTest, AnotherPlayersBadgesArriveWithTheirAchievementsOrSayNone) {
    // Rank 2 gives badges for Gladiator and Host, rank 0 gives none.
    for (int rank : {2, 0}) {
        auto p = open(player(OTHER));
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->addButton->visible());
        ASSERT_TRUE(svc().pending("GetUserAchievements"));
        EXPECT_EQ(svc().pending("GetUserAchievements")->param("userid"), "42");
        // Until the reply is in there is no badge row at all, not an empty one.
        EXPECT_FALSE(p->badges);
        svc().answer("GetUserAchievements", achievementsReply(42, rank, rank));
        frames(1);
        ASSERT_TRUE(p->badges);
        if (rank > 0) {
            // Gladiator, Host and the closing bar.
            EXPECT_EQ(badgeCount(*p), 3u);
        } else {
            // The "None" text and the closing bar. The size is asserted first because child 0 is
            // read next.
            ASSERT_EQ(badgeCount(*p), 2u);
            auto none = std::dynamic_pointer_cast<platform::display::TextField>(p->badges->getChildAt(0));
            ASSERT_TRUE(none);
            EXPECT_EQ(none->text(), "None");
        }
        go(Store::staticClass());
        // Forgets this round's requests, so that the pending one found in the next round is its
        // own.
        svc().clear();
    }
}

TEST_F(ProfileTest, ThePlusSendsOneFriendRequestAndTurnsToATickWhenAnswered) {
    auto p = open(player(OTHER));
    ASSERT_TRUE(p);
    tapOn(p->addButton);
    // The first request is still unanswered, so the second tap falls into the wait and must not
    // send another.
    tapOn(p->addButton);
    ASSERT_EQ(svc().count("AddFriend"), 1u);
    const auto* sent = svc().pending("AddFriend");
    EXPECT_EQ(sent->param("userid"), "7");
    EXPECT_EQ(sent->param("friendid"), "42");
    // Neither the tick nor the message may appear on the tap alone; both wait for the answer.
    EXPECT_EQ(p->addButton->text(), "+");
    EXPECT_FALSE(messageShowing());
    svc().answer("AddFriend", "<root/>");
    frames(1);
    EXPECT_EQ(p->addButton->text(), Profile::ADDED_TEXT);
    EXPECT_EQ(message(), "Friend request sent!");
}

TEST_F(ProfileTest, WithNobodySignedInThereIsNoPlus) {
    // SetUp has signed a player in, so the user is removed again before the page opens.
    architecture::game::User::state().current.reset();
    auto p = open(player(OTHER));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->addButton->visible());
    tapOn(p->addButton);
    frames(2);
    EXPECT_EQ(svc().count("AddFriend"), 0u);
}

TEST_F(ProfileTest, RepliesThatArriveAfterTheScreenIsLeftAreDropped) {
    // Holding the page here keeps it alive after it is left, so its fields can still be read at
    // the end.
    auto p = open(player(OTHER));
    ASSERT_TRUE(p);
    // Two requests are now open: the achievements asked for on opening and this friend request.
    // Both are answered only after the page has gone.
    tapOn(p->addButton);
    backTap();
    advance(0.5);
    EXPECT_EQ(current(), "Store");
    svc().answer("GetUserAchievements", achievementsReply(42, 2, 2));
    svc().answer("AddFriend", "<root/>");
    frames(2);
    EXPECT_FALSE(p->badges);
    EXPECT_EQ(p->addButton->text(), "+");
    EXPECT_FALSE(messageShowing());
}

TEST_F(ProfileTest, APhotoOnTheLeaderboardOpensItsPlayerAndBackReturnsToTheKeptScreen) {
    // Set before the change of screen, because the leaderboard creates its photo from it in init.
    Leaderboards::shown = player(OTHER);
    go(Leaderboards::staticClass());
    auto board = dravik::scene::SceneController::state().currentScene;
    // The photo stands at 320, 600; an offset of 220 both ways lands inside it.
    tap(320 + 220, 600 + 220);
    advance(0.5);
    auto p = screen<Profile>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->recordValue->text(), "2 - 1 (.660)");
    // A category without an icon of its own shows the one of every category.
    EXPECT_EQ(p->bestCategoryIcon->texture(), dravik::base::Assets::getTexture("icon_all_lrg"));
    backTap();
    advance(0.5);
    // Compares the objects: back returns to the very screen that was left and not to a new one of
    // the same class.
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene, board);
}

TEST_F(ProfileTest, OpenedWithoutAPlayerItShowsAPlainPageAndCanBeLeft) {
    Profile::state().user.reset();
    // Drops what signing in may have sent, so that the empty list below proves that this page asks
    // for nothing.
    svc().clear();
    auto p = open(nullptr);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->photo);
    ASSERT_TRUE(p->noPlayerText);
    EXPECT_EQ(p->noPlayerText->text(), Profile::NO_PLAYER);
    EXPECT_TRUE(svc().sent().empty());
    backTap();
    advance(0.5);
    EXPECT_EQ(current(), "Store");
}

TEST_F(ProfileTest, OpenedAgainWithoutAPhotoTapItShowsThePlayerLastSet) {
    auto first = open(player(OTHER));
    ASSERT_TRUE(first);
    go(Store::staticClass());
    // Goes there directly, since open would set the player again.
    go(Profile::staticClass(), true);
    auto again = screen<Profile>();
    ASSERT_TRUE(again);
    // The page is new, but the player comes from the shared state, so the record is the same.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->recordValue->text(), "2 - 1 (.660)");
}

} // namespace profiletest
