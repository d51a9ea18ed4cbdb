/*
 * Checks the table of level thresholds and the stages of achievements against a scripted service,
 * which replies when a test tells it to. Level lookups combine two pieces of shared state: the
 * loaded table and the signed-in user. An achievement compares a value with the threshold at its
 * current rank, raises the rank and reports the stage to the service. Signed-in user, table and
 * counter keys are process-wide, so TearDown resets them between tests.
 */
#include "architecture/game/Achievement.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/User.h"
#include "dravik/utilities/Save.h"
#include "model/ModelTestSupport.h"

using namespace architecture::game;
using dravik::utilities::Save;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;
using platform::core::Log;
using platform::core::Value;

namespace {

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::capture(true); }
    void TearDown() override { platform::core::Reset::all(); }

    // Loads a table of levels 1 to `top`, level n needing n * 1000.
    void loadTable(int top) {
        // load() sends the request, and the table is filled when the answer below arrives. Level 3
        // of the table needs 3000, so an expected score also tells which row was picked.
        PlayerLevelThreshold::load();
        std::vector<std::string> rows;
        for (int l = 1; l <= top; ++l)
            rows.push_back(row({{"Level", std::to_string(l)}, {"ScoreRequired", std::to_string(l * 1000)}}));
        ASSERT_TRUE(service.answer("GetPlayerLevelThresholds", reply(rows)));
    }
    static void signIn(int level) {
        // The last argument makes the new user the signed-in one, whose level the lookups read.
        User::create(xml(row({{"ID", "1"}, {"DifficultyLevel", std::to_string(level)}})), nullptr, true);
    }
    static std::shared_ptr<Achievement> achievement(const std::string& thresholds, int rank,
                                                    const UserPtr& user = nullptr) {
        // `rank` counts the stages already done, so it is also the index of the next threshold:
        // rank 1 of "10,25,50" waits for 25. Without a user the achievement belongs to nobody.
        return std::make_shared<Achievement>(
            xml(row({{"ID", "31"}, {"UserID", "1"}, {"Rank", std::to_string(rank)}, {"Name", "Genius"},
                     {"RankThresholds", thresholds}, {"CoinRewards", "10,20,30"}})),
            user);
    }
    Scripted service;
};

TEST_F(LevelsTest, LookupsByTheCurrentPlayersLevel) {
    loadTable(5);
    struct Case {
        int level;
        int current;
        int next;
    };
    // Past the table both fall back to its last row.
    const std::vector<Case> cases = {{1, 1000, 2000}, {3, 3000, 4000}, {4, 4000, 5000},
                                     {5, 5000, 5000}, {7, 5000, 5000}, {0, 5000, 1000}};
    for (const auto& c : cases) {
        signIn(c.level);
        EXPECT_EQ(PlayerLevelThreshold::scoreForCurrent(), c.current) << "level " << c.level;
        EXPECT_EQ(PlayerLevelThreshold::scoreForNext(), c.next) << "level " << c.level;
    }
    signIn(7);
    EXPECT_EQ(PlayerLevelThreshold::current(), PlayerLevelThreshold::next());
    EXPECT_EQ(PlayerLevelThreshold::current()->level, 5);
}

TEST_F(LevelsTest, NoTableOrNoPlayerGivesNone) {
    signIn(2);
    EXPECT_EQ(PlayerLevelThreshold::current(), nullptr);
    EXPECT_EQ(PlayerLevelThreshold::scoreForNext(), 0);
    // The reverse case: the table is loaded but nobody is signed in. The lookup returns null and
    // the score reads 0.
    User::state().current.reset();
    loadTable(3);
    EXPECT_EQ(PlayerLevelThreshold::current(), nullptr);
    EXPECT_EQ(PlayerLevelThreshold::scoreForCurrent(), 0);
}

TEST_F(LevelsTest, ASecondLoadReplacesTheTableWhenItsReplyArrives) {
    loadTable(5);
    PlayerLevelThreshold::load();
    // Until the reply comes, the old five rows stay usable, so lookups made in between still find
    // a level.
    EXPECT_EQ(PlayerLevelThreshold::state().list.size(), 5u);
    service.answer("GetPlayerLevelThresholds", reply({row({{"Level", "1"}, {"ScoreRequired", "7"}})}));
    ASSERT_EQ(PlayerLevelThreshold::state().list.size(), 1u);
    EXPECT_EQ(PlayerLevelThreshold::state().list[0]->scoreRequired, 7);
}

TEST_F(LevelsTest, AchievementRowLists) {
    struct Case {
        std::optional<std::string> text;
        std::vector<int32_t> list;
    };
    // Pieces are split at commas and an empty or unreadable piece counts as 0, so positions are
    // kept: "1,,3" has three entries. A missing attribute and an empty one both give an empty
    // list, not a single 0.
    const std::vector<Case> cases = {
        {"10,25,50", {10, 25, 50}}, {"5", {5}}, {"", {}}, {std::nullopt, {}}, {"1,,3", {1, 0, 3}},
        {"7,", {7, 0}},             {" 4, x", {4, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> attrs = {{"ID", "1"}};
        if (c.text) {
            attrs.emplace_back("RankThresholds", *c.text);
            attrs.emplace_back("CoinRewards", *c.text);
        }
        Achievement a(xml(row(attrs)));
        EXPECT_EQ(a.thresholds, c.list) << c.text.value_or("(none)");
        EXPECT_EQ(a.coinRewards, c.list) << c.text.value_or("(none)");
    }
}

TEST_F(LevelsTest, StageTest) {
    auto player = User::create(xml(row({{"ID", "1"}})));
    struct Case {
        std::string thresholds;
        int rank;
        int value;
        bool reached;
        int rankAfter;
    };
    // Reaching the threshold exactly is enough: at rank 1 the value 25 passes and 24 does not. A
    // value of 100 is past 50 as well, but raises the rank by one stage. Once the rank equals the
    // number of thresholds, nothing is left to reach.
    const std::vector<Case> cases = {
        {"10,25,50", 1, 25, true, 2},  // the second stage
        {"10,25,50", 1, 100, true, 2}, // one stage per call
        {"10,25,50", 1, 24, false, 1},
        {"10,25,50", 0, 10, true, 1},
        {"10,25,50", 3, 1000, false, 3}, // every stage done
        {"", 0, 1000, false, 0},
    };
    for (const auto& c : cases) {
        // Drops the requests of the case before, so that the count below is 0 or 1 for this case
        // alone.
        service.clear();
        auto a = achievement(c.thresholds, c.rank, player);
        EXPECT_EQ(a->hasExceededThreshold(c.value), c.reached) << c.thresholds << " rank " << c.rank;
        EXPECT_EQ(a->rank, c.rankAfter) << c.thresholds << " rank " << c.rank;
        EXPECT_EQ(service.count("CompleteAchievement"), c.reached ? 1u : 0u);
    }
}

TEST_F(LevelsTest, CompletingAStage) {
    Save::data("username", Value("ann"));
    // The password is saved under "password" followed by the user name, and it is sent as the
    // token of the request.
    Save::data("passwordann", Value("pw"));
    auto player = User::create(xml(row({{"ID", "1"}})));
    auto a = achievement("10,25", 0, player);
    std::vector<std::string> messages;
    // 12 passes the first threshold of 10. The handler has to wait for the reply, while the rank
    // rises immediately, so a second check made before the reply already looks at the next stage.
    EXPECT_TRUE(a->hasExceededThreshold(12, [&](const std::string& m) { messages.push_back(m); }));
    EXPECT_EQ(a->rank, 1); // at once, before the reply
    const auto& s = service.sent().at(0);
    EXPECT_EQ(s.param("userid"), "1");
    EXPECT_EQ(s.param("token"), "pw");
    EXPECT_EQ(s.param("achievementid"), "31");
    // The message is taken from the last row; "first" in the row before it is ignored.
    service.answer("CompleteAchievement",
                   reply({row({{"Message", "first"}}), row({{"ID", "31"}, {"Message", "You reached rank 1!"}})}));
    EXPECT_EQ(messages, std::vector<std::string>{"You reached rank 1!"});

    // A last row without a message hands the empty text.
    EXPECT_TRUE(a->hasExceededThreshold(30, [&](const std::string& m) { messages.push_back(m); }));
    service.answer("CompleteAchievement", reply({row({{"Message", "x"}}), row({{"ID", "31"}})}));
    EXPECT_EQ(messages.back(), "");
}

TEST_F(LevelsTest, WithoutAHandlerTheMessageGoesToTheDebugOutput) {
    auto player = User::create(xml(row({{"ID", "1"}})));
    auto a = achievement("1", 0, player);
    a->hasExceededThreshold(1);
    service.answer("CompleteAchievement", reply({row({{"Message", "Well done"}})}));
    EXPECT_TRUE(Log::capturedContains("Achievement complete: Well done"));
}

TEST_F(LevelsTest, WithoutAPlayerNothingIsSent) {
    auto a = achievement("10", 0);
    // The stage counts as reached, but with nobody to credit the rank stays at 0 and no request
    // goes out. The return value alone therefore does not prove that a stage was recorded.
    EXPECT_TRUE(a->hasExceededThreshold(10));
    EXPECT_EQ(a->rank, 0);
    EXPECT_TRUE(service.sent().empty());

    // A player object that is gone counts as none.
    auto player = User::create(xml(row({{"ID", "1"}})));
    auto b = achievement("10", 0, player);
    // Drops the last owner of the user. The achievement does not keep its user alive, so it finds
    // nobody afterwards.
    player.reset();
    EXPECT_TRUE(b->hasExceededThreshold(10));
    EXPECT_EQ(b->rank, 0);
    EXPECT_TRUE(service.sent().empty());
}

TEST_F(LevelsTest, CounterKeysAreBoundToThePlayer) {
    // Before an id is set the keys are empty. setID() appends the id to a fixed name, so two
    // players on one device count separately; a negative id is appended with its sign.
    EXPECT_EQ(Achievement::state().SAVE_ACHIEVEMENT_CREATE_GAME, "");
    Achievement::setID(42);
    EXPECT_EQ(Achievement::state().SAVE_ACHIEVEMENT_CREATE_GAME, "Host42");
    EXPECT_EQ(Achievement::state().SAVE_ACHIEVEMENT_PLAYER_LEVEL, "Knowledge is Power42");
    EXPECT_EQ(Achievement::state().SAVE_ACHIEVEMENT_SUBMIT_A_QUESTION, "Inquisitive42");
    Achievement::setID(-3);
    EXPECT_EQ(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW, "Genius-3");
    EXPECT_EQ(Achievement::ACHIEVEMENT_NAMES[0], "Gladiator");
    EXPECT_EQ(Achievement::ACHIEVEMENT_NAMES[7], "Inquisitive");
}

} // namespace
