/*
 * Checks the rows that show a player with a photo, a name, an optional rank and a right-hand part
 * chosen by the row's type. Rows made with create join the shared list in ProfileBar::state, which
 * sort, showRanks, getBarByUserID and refreshAll work on; make builds a row for a closer look.
 * Friend and invite buttons send a request through the scripted service, and the row changes only
 * after the test answers it and advances time. The shared list outlives a loop's single case, so a
 * loop that creates rows empties it first.
 */
#include "ControlsFixture.h"
#include "architecture/game/User.h"
#include "controls/ConfirmRejectButton.h"
#include "controls/ProfileBar.h"
#include "dravik/device/Screen.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/xml/XMLNode.h"
#include "support/ServiceTestKit.h"
#include "support/StubWidgets.h"
#include <stdexcept>

using architecture::game::User;
using architecture::game::UserPtr;
using controls::ConfirmRejectButton;
using controls::ProfileBar;
using dravik::device::Screen;

namespace {

// Each pair becomes one more attribute of the row, so VersusScore with 10 gives the user a versus
// score of 10. The strings are not escaped and must be fit for XML.
UserPtr person(int id, const std::string& name, std::vector<std::pair<std::string, int>> numbers = {}) {
    std::string row = "<row ID=\"" + std::to_string(id) + "\" DisplayName=\"" + name + "\"";
    for (const auto& [k, v] : numbers) row += " " + k + "=\"" + std::to_string(v) + "\"";
    return User::create(platform::xml::XMLNode::parse("<root>" + row + "/></root>"));
}

class ProfileBarTest : public controlstest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        withAssets();
        service = std::make_unique<testsupport::ScriptedService>();
        list = platform::display::Sprite::create();
        stage()->addChild(list);
        // The current player has ID 1; the other players get 2 and up, so no row is taken for the
        // current player's by accident.
        User::state().current = person(1, "me");
    }
    void TearDown() override {
        service.reset();
        ControlsFixture::TearDown();
    }
    void tapPart(const platform::display::DisplayObjectPtr& part) {
        auto b = part->getBounds(stage().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Null when the right-hand part is of another kind, such as a text, so tests also use it to
    // ask whether the buttons are still there.
    std::shared_ptr<ConfirmRejectButton> pair(const controls::ProfileBarPtr& bar) {
        return std::dynamic_pointer_cast<ConfirmRejectButton>(bar->rightPart);
    }
    std::unique_ptr<testsupport::ScriptedService> service;
    std::shared_ptr<platform::display::Sprite> list;
};

TEST_F(ProfileBarTest, RowsStackUnderTheFirstAndTheListAnswersQuestions) {
    EXPECT_EQ(ProfileBar::defaultType(), ProfileBar::TYPE_SCORE);
    auto a = ProfileBar::create(list, 300, person(2, "ann"), ProfileBar::TYPE_LEADERBOARD);
    // Only the first row's y counts. The 999 is ignored and the third row stands at 300 plus two
    // row heights.
    auto b = ProfileBar::create(list, 999, person(3, "bob"), ProfileBar::TYPE_LEADERBOARD);
    auto c = ProfileBar::create(list, 999, person(4, "cy"), ProfileBar::TYPE_LEADERBOARD);
    EXPECT_DOUBLE_EQ(a->y(), 300);
    EXPECT_DOUBLE_EQ(c->y(), 300 + 2 * a->rowHeight());
    EXPECT_DOUBLE_EQ(a->x(), Screen::left());
    EXPECT_EQ(ProfileBar::defaultType(), ProfileBar::TYPE_LEADERBOARD);
    EXPECT_EQ(ProfileBar::getBarByUserID(3), b);
    EXPECT_EQ(ProfileBar::getBarByUserID(9), nullptr);
    ProfileBar::refreshAll();
    EXPECT_TRUE(ProfileBar::state().bars.empty());
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(ProfileBar::defaultType(), ProfileBar::TYPE_SCORE);
}

TEST_F(ProfileBarTest, RightHandPartsByType) {
    // The event and friend types add the versus and group values: 1200 + 34 = 1234, and over a
    // lifetime 5000 + 7 = 5007. The plain score comes from the user's score field instead.
    auto u = person(2, "ann",
                    {{"VersusScore", 1200}, {"GroupScore", 34}, {"LifetimeVersusScore", 5000},
                     {"LifetimeGroupScore", 7}});
    u->score = 4321;
    struct Case {
        ProfileBar::Type type;
        std::string text;
    } cases[] = {
        {ProfileBar::TYPE_SCORE, "4,321"},
        {ProfileBar::TYPE_FRIEND_REQUEST_SENT, "Pending"},
        {ProfileBar::TYPE_LEADERBOARD, "1,200"},
        {ProfileBar::TYPE_LEADERBOARD_ALL_TIME, "5,000"},
        {ProfileBar::TYPE_GROUP_LEADERBOARD, "34"},
        {ProfileBar::TYPE_GROUP_LEADERBOARD_ALL_TIME, "7"},
        {ProfileBar::TYPE_EVENT_LEADERBOARD, "1,234"},
        {ProfileBar::TYPE_EVENT_LEADERBOARD_ALL_TIME, "5,007"},
        {ProfileBar::TYPE_FRIEND_WINS, "1,234"},
    };
    for (const auto& c : cases) {
        auto bar = ProfileBar::make(list, 0, u, c.type);
        ASSERT_TRUE(bar->rightText) << toText(c.type);
        EXPECT_EQ(bar->rightText->text(), c.text) << toText(c.type);
        // Measured in the bar's own coordinates: texts end 50 before the right edge whatever their
        // length, and the buttons below end 40 before it.
        auto b = bar->rightText->getBounds(bar.get());
        EXPECT_NEAR(b.x + b.width, Screen::width() - 50, 0.5) << toText(c.type);
    }
    EXPECT_FALSE(ProfileBar::make(list, 0, u, ProfileBar::TYPE_OPEN_SEAT)->rightPart);
    auto ready = ProfileBar::make(list, 0, u, ProfileBar::TYPE_READY);
    ASSERT_TRUE(ready->rightPart);
    // The part is built but hidden, unlike an open seat, which has none.
    EXPECT_FALSE(ready->rightPart->visible());
    auto requests = ProfileBar::make(list, 0, u, ProfileBar::TYPE_ACCEPT_REJECT_FRIEND);
    ASSERT_TRUE(pair(requests));
    EXPECT_TRUE(pair(requests)->rejectPart);
    auto recent = ProfileBar::make(list, 0, u, ProfileBar::TYPE_ADD_FRIEND_RECENT);
    EXPECT_FALSE(pair(recent)->rejectPart);
    auto pb = pair(requests)->getBounds(requests.get());
    EXPECT_NEAR(pb.x + pb.width, Screen::width() - 40, 1);
}

TEST_F(ProfileBarTest, NamesOverTwelveCharactersAreSmaller) {
    struct Case {
        std::string name;
        bool smaller;
    } cases[] = {{"twelve_chars", false}, {"thirteen_char", true}, {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", false}};
    // The limit counts characters, not bytes: the third name is twelve ü at two bytes each, 24
    // bytes, and keeps the full size. The thirteen-character name drops from 45 to 38.25.
    for (const auto& c : cases) {
        auto bar = ProfileBar::make(list, 0, person(2, c.name), ProfileBar::TYPE_SCORE);
        EXPECT_DOUBLE_EQ(bar->displayName->format().size, c.smaller ? 45 * 0.85 : 45) << c.name;
        EXPECT_DOUBLE_EQ(bar->photo->x(), 35);
        EXPECT_DOUBLE_EQ(bar->displayName->x(), 35 + bar->rowHeight() + 20);
    }
}

TEST_F(ProfileBarTest, RanksOfThreeAndFourDigits) {
    struct Case {
        int rank;
        bool smaller;
        // Ten for each digit beyond three: 1000 moves photo and name by 10, 12345 by 20, while 100
        // only gets the smaller type.
        double shift;
    } cases[] = {{7, false, 0}, {99, false, 0}, {100, true, 0}, {1000, true, 10}, {12345, true, 20}};
    for (const auto& c : cases) {
        auto bar = ProfileBar::make(list, 0, person(2, "ann"), ProfileBar::TYPE_LEADERBOARD);
        // The second call must not add the shift again: it is worked out from the start position,
        // so 1000 leaves the photo at 130 and not at 140.
        bar->updateRank(c.rank);
        bar->updateRank(c.rank);
        EXPECT_EQ(bar->rankText->text(), std::to_string(c.rank) + ".");
        EXPECT_DOUBLE_EQ(bar->rankText->format().size, c.smaller ? 45 * 0.85 : 45) << c.rank;
        EXPECT_DOUBLE_EQ(bar->photo->x(), 120 + c.shift) << c.rank;
        EXPECT_DOUBLE_EQ(bar->displayName->x(), 120 + c.shift + bar->rowHeight() + 20) << c.rank;
        // One rank text, however often it is numbered.
        int texts = 0;
        for (int i = 0; i < bar->numChildren(); ++i) texts += bar->getChildAt(i) == bar->rankText;
        EXPECT_EQ(texts, 1);
    }
}

TEST_F(ProfileBarTest, ShowRanksByKind) {
    // Each rank has its own number, so the text shows which attribute was read.
    auto u = person(2, "ann", {{"VersusRank", 5}, {"GroupRank", 6}, {"LifetimeVersusRank", 7}, {"LifetimeGroupRank", 8}});
    auto v = person(3, "bob", {{"VersusRank", 15}, {"GroupRank", 16}, {"LifetimeVersusRank", 17}, {"LifetimeGroupRank", 18}});
    ProfileBar::create(list, 0, u, ProfileBar::TYPE_LEADERBOARD);
    ProfileBar::create(list, 0, v, ProfileBar::TYPE_LEADERBOARD);
    struct Case {
        std::string type;
        bool lifetime;
        std::string first, second;
    } cases[] = {
        {"", false, "1.", "2."},         {"versus", false, "5.", "15."}, {"versus", true, "7.", "17."},
        {"group", false, "6.", "16."},   {"group", true, "8.", "18."},   {"event", false, "5.", "15."},
        {"event", true, "5.", "15."},
    };
    // The same two rows go through every case, so each call has to replace the rank before. With
    // no kind the place in the list is used, and event reads the versus rank, 5 and not 7 even for
    // a lifetime.
    for (const auto& c : cases) {
        ProfileBar::showRanks(c.type, c.lifetime);
        EXPECT_EQ(ProfileBar::state().bars[0]->rankText->text(), c.first) << c.type << c.lifetime;
        EXPECT_EQ(ProfileBar::state().bars[1]->rankText->text(), c.second) << c.type << c.lifetime;
    }
}

TEST_F(ProfileBarTest, SortIsStableAndANoOpForEqualValuesOrAnUnknownKey) {
    auto a = person(2, "ann"), b = person(3, "bob"), c = person(4, "cy");
    for (auto& u : {a, b, c}) u->score = 10;
    for (auto& u : {a, b, c}) ProfileBar::create(list, 200, u, ProfileBar::TYPE_SCORE);
    const auto order = ProfileBar::state().bars;
    ProfileBar::sort();
    EXPECT_EQ(ProfileBar::state().bars, order);
    EXPECT_FALSE(order[0]->rankText) << "nothing is laid out again";
    c->score = 99;
    ProfileBar::sort("ranked_group_wins");
    EXPECT_EQ(ProfileBar::state().bars, order);

    ProfileBar::sort("game_score");
    ASSERT_EQ(ProfileBar::state().bars.size(), 3u);
    EXPECT_EQ(ProfileBar::state().bars[0]->user(), c);
    // Equal values keep their order.
    EXPECT_EQ(ProfileBar::state().bars[1]->user(), a);
    EXPECT_EQ(ProfileBar::state().bars[2]->user(), b);
    // Gives the rows time to reach their places. The first stands at 250, the list's 200 plus 50,
    // and the next a row height and 50 further down.
    advance(0.6);
    EXPECT_EQ(ProfileBar::state().bars[0]->rightText->text(), "99");
    EXPECT_DOUBLE_EQ(ProfileBar::state().bars[0]->y(), 250);
    EXPECT_DOUBLE_EQ(ProfileBar::state().bars[1]->y(), 250 + order[0]->rowHeight() + 50);
    EXPECT_EQ(ProfileBar::state().bars[0]->rankText->text(), "1.");
}

TEST_F(ProfileBarTest, TheCurrentPlayersRowIsNotNumbered) {
    auto a = person(2, "ann");
    a->score = 1;
    User::state().current->score = 5;
    ProfileBar::create(list, 200, a, ProfileBar::TYPE_SCORE);
    ProfileBar::create(list, 200, User::state().current, ProfileBar::TYPE_SCORE);
    ProfileBar::sort();
    EXPECT_EQ(ProfileBar::state().bars[0]->user(), User::state().current);
    // The current player's place still counts, which is why the row below carries 2 and not 1.
    EXPECT_FALSE(ProfileBar::state().bars[0]->rankText);
    EXPECT_EQ(ProfileBar::state().bars[1]->rankText->text(), "2.");
    EXPECT_DOUBLE_EQ(ProfileBar::state().bars[0]->targetY, 200);
}

// A friend request row changes only when the service's reply carries no error.
TEST_F(ProfileBarTest, AcceptingAFriendTurnsTheRowOnlyOnASuccessfulReply) {
    // An Error on a row inside the result and one on the result itself both count as a refusal.
    struct Case {
        std::string reply;
        ProfileBar::Type typeAfter;
    } cases[] = {{"<Result/>", ProfileBar::TYPE_FRIEND_WINS},
                 {"<Result><row Error=\"User not found.\"/></Result>", ProfileBar::TYPE_ACCEPT_REJECT_FRIEND},
                 {"<Result Error=\"Invalid credentials.\"/>", ProfileBar::TYPE_ACCEPT_REJECT_FRIEND}};
    for (const auto& c : cases) {
        // Empties the list and the service's requests, so that the new bar is the only one and a
        // request found is its own.
        ProfileBar::refreshAll();
        service->clear();
        auto bar = ProfileBar::create(list, 300, person(2, "ann", {{"VersusScore", 10}, {"GroupScore", 5}}),
                                      ProfileBar::TYPE_ACCEPT_REJECT_FRIEND);
        tapPart(pair(bar)->acceptPart);
        ASSERT_TRUE(service->pending("AddFriend"));
        EXPECT_EQ(service->pending("AddFriend")->param("friendid"), "2");
        advance(0.6);
        EXPECT_EQ(ProfileBar::state().bars.back(), bar) << "nothing changes before the reply";
        service->answer("AddFriend", c.reply);
        advance(1.1);
        ASSERT_EQ(ProfileBar::state().bars.size(), 1u);
        // Fetched again, because the row that now stands in the list need not be the object
        // tapped.
        auto now = ProfileBar::state().bars.back();
        EXPECT_EQ(now->type(), c.typeAfter) << c.reply;
        if (c.typeAfter == ProfileBar::TYPE_FRIEND_WINS) {
            EXPECT_EQ(now->rightText->text(), "15");
        } else {
            // The buttons are back and answer again.
            ASSERT_TRUE(pair(now));
            EXPECT_DOUBLE_EQ(pair(now)->acceptPart->alpha(), 1);
        }
    }
}

TEST_F(ProfileBarTest, RejectingAFriendRemovesTheRowAfterHalfASecond) {
    auto bar = ProfileBar::create(list, 300, person(2, "ann"), ProfileBar::TYPE_ACCEPT_REJECT_FRIEND);
    tapPart(pair(bar)->rejectPart);
    service->answer("RejectFriend", "<Result/>");
    // Half a second after the reply the row goes: it must still be there at 0.3 s and gone at 0.6
    // s.
    advance(0.3);
    EXPECT_EQ(ProfileBar::state().bars.size(), 1u);
    advance(0.3);
    EXPECT_TRUE(ProfileBar::state().bars.empty());
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(service->count("AddFriend"), 0u);
}

TEST_F(ProfileBarTest, InvitingShowsInvitedOnlyWhenTheServiceTookIt) {
    auto widgets = testsupport::StubWidgets::install();
    widgets->on.saveInvite = [](int id) {
        // Appends the ID to the stored text with a bar between entries: 2 into an empty store
        // gives 2, then 3 gives 2|3. The empty check keeps a bar from standing first.
        auto stored = dravik::utilities::Save::data("invites").asText();
        dravik::utilities::Save::data("invites", stored + (stored.empty() ? "" : "|") + std::to_string(id));
    };
    auto refused = ProfileBar::create(list, 300, person(3, "bob"), ProfileBar::TYPE_INVITE);
    tapPart(pair(refused)->acceptPart);
    service->answer("InvitePlayer", "<Result Error=\"Room not found.\"/>");
    advance(1.1);
    EXPECT_TRUE(pair(ProfileBar::getBarByUserID(3))) << "still the add button";

    auto bar = ProfileBar::create(list, 300, person(2, "ann"), ProfileBar::TYPE_INVITE);
    tapPart(pair(bar)->acceptPart);
    service->answer("InvitePlayer", "<Result/>");
    advance(1.1);
    auto now = ProfileBar::getBarByUserID(2);
    ASSERT_TRUE(now && now->rightText);
    EXPECT_EQ(now->rightText->text(), "Invited");
    // A list built again while the same room is open shows it too; the refused one does not.
    ProfileBar::refreshAll();
    // No request is answered for this new row, so Invited has to come from what was kept of the
    // accepted invitation.
    EXPECT_EQ(ProfileBar::create(list, 300, person(2, "ann"), ProfileBar::TYPE_INVITE)->rightText->text(), "Invited");
    EXPECT_TRUE(pair(ProfileBar::create(list, 300, person(3, "bob"), ProfileBar::TYPE_INVITE)));
}

TEST_F(ProfileBarTest, AnErrorOfARowsActionIsLogged) {
    // The exception from the row's action must end in the log and not leave the tap.
    auto bar = ProfileBar::make(list, 300, person(2, "ann"), ProfileBar::TYPE_CHALLENGE, [] { throw std::runtime_error("bad room"); });
    tapPart(pair(bar)->acceptPart);
    EXPECT_TRUE(platform::core::Log::capturedContains("bad room"));
    // This row has neither parent nor action, so accept is called directly in place of a tap.
    auto silent = ProfileBar::make(nullptr, 300, person(3, "bob"), ProfileBar::TYPE_CHALLENGE);
    silent->accept();
    EXPECT_TRUE(platform::core::Log::capturedContains("No action set for this profile bar."));
}

} // namespace
