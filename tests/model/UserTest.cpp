#include "architecture/game/Achievement.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/ServiceModel.h"
#include "architecture/game/User.h"
#include "dravik/utilities/Save.h"
#include "model/ModelTestSupport.h"
#include "support/StubWidgets.h"

using namespace architecture::game;
using dravik::utilities::Save;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;
using platform::core::Log;
using platform::core::Value;

namespace {

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        Log::clearCaptured();
        architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
        widgets = testsupport::StubWidgets::install();
    }
    void TearDown() override { platform::core::Reset::all(); }

    std::shared_ptr<testsupport::StubWidgets> widgets;

    static UserPtr fromRow(const std::vector<std::pair<std::string, std::string>>& attrs, bool current = false) {
        return User::create(xml(row(attrs)), nullptr, current);
    }
    static int lines(const std::string& text) {
        int n = 0;
        for (const auto& l : Log::captured()) n += l == text;
        return n;
    }
};

// ---- reading a row ----

TEST_F(UserTest, EveryAttributeLandsInItsField) {
    struct Int {
        const char* attribute;
        int32_t User::*field;
    };
    const std::vector<Int> ints = {
        {"DifficultyLevel", &User::level},         {"IconID", &User::iconID},
        {"ID", &User::id},                         {"UsersID", &User::usersID},
        {"LifetimeScore", &User::coins},           {"LifetimeEarnings", &User::lifetimeEarnings},
        {"RankedWins", &User::rankedWins},         {"RankedLosses", &User::rankedLosses},
        {"RankedGroupWins", &User::rankedGroupWins}, {"RankedGroupLosses", &User::rankedGroupLosses},
        {"Ties", &User::ties},                     {"FiftyFifty", &User::fiftyfifties},
        {"Freeze", &User::freezes},                {"ShowStats", &User::audiences},
        {"OpenChallenges", &User::openChallenges}, {"BestCategory", &User::bestCategory},
        {"VersusScore", &User::rankedScore},       {"GroupScore", &User::rankedGroupScore},
        {"VersusRank", &User::versusRank},         {"GroupRank", &User::groupRank},
        {"LifetimeWins", &User::lifetimeWins},     {"LifetimeLosses", &User::lifetimeLosses},
        {"LifetimeGroupWins", &User::lifetimeGroupWins}, {"LifetimeGroupLosses", &User::lifetimeGroupLosses},
        {"LifetimeVersusScore", &User::lifetimeRankedScore}, {"LifetimeGroupScore", &User::lifetimeGroupScore},
        {"LifetimeVersusRank", &User::lifetimeVersusRank},   {"LifetimeGroupRank", &User::lifetimeGroupRank},
    };
    struct Text {
        const char* attribute;
        std::optional<std::string> User::*field;
    };
    const std::vector<Text> texts = {
        {"Password", &User::password},         {"FirstName", &User::firstName},
        {"LastName", &User::lastName},         {"Username", &User::email},
        {"DisplayName", &User::displayName},   {"Answers", &User::answers},
        {"PhotoURL", &User::photo},            {"Status", &User::friendStatus},
        {"FriendsSince", &User::friendsSince}, {"LastLogon", &User::lastLogon},
        {"CurrentEventName", &User::currentEventName},
        {"CurrentEventFriendlyName", &User::currentEventFriendlyName},
    };
    std::vector<std::pair<std::string, std::string>> attrs;
    for (size_t i = 0; i < ints.size(); ++i) attrs.emplace_back(ints[i].attribute, std::to_string(100 + i));
    for (const auto& t : texts) attrs.emplace_back(t.attribute, std::string("t-") + t.attribute);
    auto user = fromRow(attrs);
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ((*user).*(ints[i].field), int32_t(100 + i)) << ints[i].attribute;
    for (const auto& t : texts) EXPECT_EQ((*user).*(t.field), std::string("t-") + t.attribute) << t.attribute;

    // A row that lacks them all: numbers 0, texts null.
    auto bare = fromRow({});
    for (const auto& i : ints) EXPECT_EQ((*bare).*(i.field), 0) << i.attribute;
    for (const auto& t : texts) EXPECT_FALSE(((*bare).*(t.field)).has_value()) << t.attribute;
}

TEST_F(UserTest, NumbersAreReadByTheLeadingDigits) {
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"42", 42},          {"  17", 17},       {"\t-8", -8},         {"+5", 5},
        {"12abc", 12},       {"3.9", 3},         {"abc", 0},           {"", 0},
        {"-", 0},            {"- 4", 0},         {"0012", 12},         {"2147483647", 2147483647},
        {"99999999999", 2147483647},             {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        auto user = fromRow({{"LifetimeScore", text}});
        EXPECT_EQ(user->coins, expected) << "'" << text << "'";
    }
}

TEST_F(UserTest, AttributesOfAWholeReplyComeFromItsFirstRow) {
    auto user = User::create(xml(reply({row({{"ID", "7"}, {"FirstName", "Ann"}}), row({{"ID", "8"}})})));
    EXPECT_EQ(user->id, 7);
    EXPECT_EQ(user->firstName, "Ann");
    // A root attribute wins over the row's.
    auto own = User::create(xml("<root ID=\"3\">" + row({{"ID", "7"}}) + "</root>"));
    EXPECT_EQ(own->id, 3);
}

TEST_F(UserTest, NullElementGivesZerosAndNulls) {
    auto user = User::create(nullptr);
    EXPECT_EQ(user->id, 0);
    EXPECT_EQ(user->coins, 0);
    EXPECT_FALSE(user->displayName);
    EXPECT_FALSE(user->fullName);
    EXPECT_TRUE(user->isFriend);
    EXPECT_EQ(user->photoFileName, "");
}

TEST_F(UserTest, DisplayNameRule) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attrs;
        std::optional<std::string> displayName;
        std::optional<std::string> fullName;
    };
    const std::vector<Case> cases = {
        {{{"DisplayName", "Shown"}, {"FirstName", "Ann"}, {"Username", "ann@x.org"}}, "Shown", "Shown"},
        {{{"DisplayName", ""}, {"FirstName", "Ann"}, {"Username", "ann@x.org"}}, "Ann", "Ann"},
        {{{"DisplayName", ""}, {"FirstName", ""}, {"Username", "ann@x.org"}}, "ann", "ann"},
        {{{"DisplayName", ""}, {"FirstName", ""}, {"Username", "annx"}}, "annx", "annx"},
        {{{"DisplayName", ""}, {"FirstName", ""}, {"Username", "@annx"}}, "@annx", "@annx"},
        {{{"Username", "a@b@c"}}, "a", "a"},
        {{{"FirstName", "Ann"}, {"LastName", "Lee"}}, "Ann", "Ann Lee"},
        {{{"DisplayName", "AL"}, {"FirstName", "Ann"}, {"LastName", "Lee"}}, "AL", "Ann Lee"},
        {{{"DisplayName", "AL"}, {"LastName", "Lee"}}, "AL", "AL"},
        {{{"Username", ""}}, std::nullopt, std::nullopt}, // an empty attribute of a row reads null
        {{}, std::nullopt, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto user = fromRow(cases[i].attrs);
        EXPECT_EQ(user->displayName, cases[i].displayName) << "case " << i;
        EXPECT_EQ(user->fullName, cases[i].fullName) << "case " << i;
    }
}

TEST_F(UserTest, FriendStatus) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {std::nullopt, true},
        {"Accepted", true},
        {"", true},
        {"Requires Confirmation", false},
        {"Awaiting Confirmation", false},
        {"requires confirmation", true},
        {" Awaiting Confirmation", true},
    };
    for (const auto& [status, isFriend] : cases) {
        std::vector<std::pair<std::string, std::string>> attrs = {{"ID", "4"}};
        if (status) attrs.emplace_back("Status", *status);
        EXPECT_EQ(fromRow(attrs)->isFriend, isFriend) << status.value_or("(none)");
    }
}

// ---- the device credential ----

TEST_F(UserTest, SignInRowStoresTheCredential) {
    auto user = fromRow({{"ID", "5"}, {"Username", "ann"}, {"Password", "s3cret"}}, true);
    EXPECT_EQ(Save::data("username"), Value("ann"));
    EXPECT_EQ(Save::data("passwordann"), Value("s3cret"));
    EXPECT_EQ(User::localStoredPassword(), Value("s3cret"));
    // The store's line for the credential shows no value.
    for (const auto& l : Log::captured()) EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
}

TEST_F(UserTest, AnotherPlayersRowNeverReplacesTheCredential) {
    fromRow({{"ID", "5"}, {"Username", "ann"}, {"Password", "mine"}}, true);
    // A friend list, leaderboard or seat row that happens to carry a password.
    auto other = fromRow({{"ID", "9"}, {"Username", "bob"}, {"Password", "theirs"}});
    EXPECT_EQ(other->password, "theirs");
    EXPECT_EQ(Save::data("username"), Value("ann"));
    EXPECT_TRUE(Save::data("passwordbob").isAbsent());
    EXPECT_EQ(User::localStoredPassword(), Value("mine"));
}

TEST_F(UserTest, NoCredentialStoredReadsAbsent) {
    EXPECT_TRUE(User::localStoredPassword().isAbsent());
    fromRow({{"ID", "5"}, {"Username", "ann"}}, true);
    EXPECT_TRUE(User::localStoredPassword().isAbsent());
}

// ---- replies that describe no user ----

TEST_F(UserTest, ErrorOrEmptyReplyLeavesTheUserUnchanged) {
    auto user = fromRow({{"ID", "5"}, {"Username", "ann"}, {"LifetimeScore", "900"}, {"FiftyFifty", "3"},
                         {"Freeze", "2"}, {"ShowStats", "1"}, {"DifficultyLevel", "4"}},
                        true);
    const std::vector<std::string> replies = {
        reply({row({{"Error", "Room not found."}})}),
        "<root Error=\"Invalid credentials.\"/>",
        "<root/>",
        reply({row({})}),
    };
    for (const auto& text : replies) {
        bool completed = false;
        user->updateFromXML(xml(text), [&] { completed = true; });
        EXPECT_TRUE(completed) << text;
        EXPECT_EQ(user->id, 5) << text;
        EXPECT_EQ(user->coins, 900) << text;
        EXPECT_EQ(user->fiftyfifties, 3) << text;
        EXPECT_EQ(user->freezes, 2) << text;
        EXPECT_EQ(user->audiences, 1) << text;
        EXPECT_EQ(user->email, "ann") << text;
    }
    // The kept element is still the real row: a re-read without a new element keeps the values.
    user->updateFromXML();
    EXPECT_EQ(user->coins, 900);
}

TEST_F(UserTest, UpdateReadsGetUserDataInPlace) {
    Scripted service;
    auto user = fromRow({{"ID", "5"}, {"LifetimeScore", "10"}});
    bool done = false;
    user->update([&] { done = true; });
    ASSERT_EQ(service.ops(), std::vector<std::string>{"GetUserData"});
    EXPECT_EQ(service.sent()[0].param("userid"), "5");
    service.answer("GetUserData", reply({row({{"ID", "5"}, {"LifetimeScore", "70"}})}));
    EXPECT_TRUE(done);
    EXPECT_EQ(user->coins, 70);
}

TEST_F(UserTest, CreateFromIDBuildsFromTheWholeReply) {
    Scripted service;
    UserPtr got;
    User::createFromID(12, [&](UserPtr u) { got = u; });
    EXPECT_EQ(service.sent().at(0).param("userid"), "12");
    service.answer("GetUserData", reply({row({{"ID", "12"}, {"DisplayName", "Zed"}})}));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->id, 12);
    EXPECT_EQ(got->displayName, "Zed");
    EXPECT_NE(got, User::state().current);
}

// ---- levels and experience ----

TEST_F(UserTest, LevelCheckRunsForTheCurrentPlayerOnly) {
    fromRow({{"ID", "1"}, {"DifficultyLevel", "3"}});
    EXPECT_TRUE(Save::data("UserLevel").isAbsent());

    auto first = fromRow({{"ID", "1"}, {"DifficultyLevel", "3"}}, true);
    EXPECT_EQ(lines("Show something indicating a rank up."), 1);
    EXPECT_EQ(Save::data("UserLevel").asInt(), 3);

    // A second player on this device is compared with the first one's level.
    Log::clearCaptured();
    fromRow({{"ID", "2"}, {"DifficultyLevel", "2"}}, true);
    EXPECT_EQ(lines("Show something indicating a rank down."), 1);
    EXPECT_EQ(Save::data("UserLevel").asInt(), 2);

    // Equal: nothing.
    Log::clearCaptured();
    User::state().current->updateFromXML();
    EXPECT_EQ(lines("Show something indicating a rank up."), 0);
    EXPECT_EQ(lines("Show something indicating a rank down."), 0);

    // Level 1 against nothing stored: no change either.
    platform::core::Reset::all();
    Log::capture(true);
    fromRow({{"ID", "3"}, {"DifficultyLevel", "1"}}, true);
    EXPECT_EQ(lines("Show something indicating a rank up."), 0);
    EXPECT_TRUE(Save::data("UserLevel").isAbsent());
}

TEST_F(UserTest, ExperienceBeforeTheMatch) {
    auto user = fromRow({{"ID", "6"}, {"LifetimeGroupScore", "300"}, {"LifetimeVersusScore", "1200"}});
    EXPECT_EQ(user->xp(), 1500);
    // Never stored: 0, so the whole experience counts as gained.
    EXPECT_EQ(user->previousXP(), 0);
    user->storeXP();
    EXPECT_EQ(Save::data("User6XP").asInt(), 1500);
    EXPECT_EQ(user->previousXP(), 1500);

    // Another object of the same player reads it from the store.
    auto again = fromRow({{"ID", "6"}, {"LifetimeGroupScore", "999"}});
    EXPECT_EQ(again->previousXP(), 1500);

    // A stored negative value gives the present experience.
    Save::data("User7XP", Value(-5));
    auto negative = fromRow({{"ID", "7"}, {"LifetimeVersusScore", "40"}});
    EXPECT_EQ(negative->previousXP(), 40);
}

TEST_F(UserTest, PointsToTheNextLevel) {
    Scripted service;
    PlayerLevelThreshold::load();
    service.answer("GetPlayerLevelThresholds",
                   reply({row({{"Level", "1"}, {"ScoreRequired", "0"}}), row({{"Level", "2"}, {"ScoreRequired", "1000"}}),
                          row({{"Level", "3"}, {"ScoreRequired", "5000"}})}));
    fromRow({{"ID", "1"}, {"DifficultyLevel", "2"}, {"LifetimeVersusScore", "1200"}}, true);
    EXPECT_EQ(User::pointsForNextLevel(), 5000);
    EXPECT_EQ(User::pointsToNextLevel(), 3800);
}

// ---- the photo ----

TEST_F(UserTest, PhotoLoadedEventAndTheSecondUserOfALink) {
    std::vector<std::function<void(const std::string&)>> waiting;
    std::vector<std::string> asked;
    User::state().remoteImage = [&](const std::string& url, std::function<void(const std::string&)> onLoaded)
        -> std::optional<std::string> {
        std::string name = url.substr(url.find_last_of('/') + 1);
        name = name.substr(0, name.rfind(".jpg"));
        bool before = std::find(asked.begin(), asked.end(), name) != asked.end();
        asked.push_back(name);
        if (before) onLoaded(name);
        else waiting.push_back(onLoaded);
        return name;
    };
    auto first = fromRow({{"ID", "1"}, {"PhotoURL", "http://img/p/abc.jpg"}});
    EXPECT_EQ(first->photoFileName, "abc");
    EXPECT_FALSE(first->photoLoaded);
    int events = 0;
    first->addEventListener("photoLoaded", [&](platform::display::Event&) { ++events; });
    ASSERT_EQ(waiting.size(), 1u);
    waiting[0]("abc");
    EXPECT_TRUE(first->photoLoaded);
    EXPECT_EQ(events, 1);

    // The second user of the name gets it during its own construction, before `onComplete`.
    bool loadedAtCompletion = false;
    UserPtr second;
    second = User::create(xml(row({{"ID", "2"}, {"PhotoURL", "http://img/q/abc.jpg"}})), [&] {
        loadedAtCompletion = true;
    });
    EXPECT_TRUE(loadedAtCompletion);
    EXPECT_TRUE(second->photoLoaded);

    // A callback that comes after its user is gone touches nothing.
    auto third = fromRow({{"ID", "3"}, {"PhotoURL", "http://img/r/xyz.jpg"}});
    ASSERT_EQ(waiting.size(), 2u);
    third.reset();
    waiting[1]("xyz");

    // No link: nothing asked, no name, the flag kept.
    auto none = fromRow({{"ID", "4"}});
    EXPECT_EQ(none->photoFileName, "");
    EXPECT_EQ(asked.size(), 3u);
}

// ---- power-ups ----

TEST_F(UserTest, SpendingPowerups) {
    Scripted service;
    int refreshed = 0;
    widgets->on.refreshPowerups = [&] { ++refreshed; };
    auto me = fromRow({{"ID", "5"}, {"FiftyFifty", "1"}, {"Freeze", "0"}, {"ShowStats", "2"}}, true);

    EXPECT_TRUE(me->has5050s());
    EXPECT_EQ(me->fiftyfifties, 1); // counts down when the reply arrives
    EXPECT_FALSE(me->hasFreezes()); // sent all the same
    EXPECT_TRUE(me->hasAudiences());
    EXPECT_EQ(service.ops(), (std::vector<std::string>{"ConsumeFiftyFifty", "ConsumeFreeze"}));
    EXPECT_EQ(service.sent()[0].param("userid"), "5");

    service.answer("ConsumeFiftyFifty", reply({row({{"Error", "You have none left."}})}));
    service.answer("ConsumeFreeze", reply({row({{"ID", "5"}})}));
    EXPECT_EQ(me->fiftyfifties, 0);
    EXPECT_EQ(me->freezes, -1);
    EXPECT_EQ(refreshed, 2);
}

// ---- friends, invitations and search ----

TEST_F(UserTest, FriendOperationsSendThisUsersId) {
    Scripted service;
    auto user = fromRow({{"ID", "5"}});
    int done = 0;
    user->addFriend(8, [&] { ++done; });
    user->rejectFriend(9, [&] { ++done; });
    user->getFriends([&](modeltest::XMLPtr) { ++done; });
    user->getRecentOpponents([&](modeltest::XMLPtr) { ++done; });
    ASSERT_EQ(service.ops(), (std::vector<std::string>{"AddFriend", "RejectFriend", "GetFriends", "GetRecentUsers"}));
    EXPECT_EQ(service.sent()[0].param("friendid"), "8");
    EXPECT_EQ(service.sent()[1].param("friendid"), "9");
    for (const auto& s : service.sent()) EXPECT_EQ(s.param("userid"), "5");
    for (const char* op : {"AddFriend", "RejectFriend", "GetFriends", "GetRecentUsers"}) service.answer(op, "<root/>");
    EXPECT_EQ(done, 4);
}

TEST_F(UserTest, HasBeenInvited) {
    auto user = fromRow({{"ID", "42"}});
    EXPECT_FALSE(user->hasBeenInvited());
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},     {"42", true},     {"7|42", true},  {"7|420", false},
        {"42|", true},   {"|7", false},    {" 42|7", true}, {"4|2", false},
    };
    for (const auto& [stored, expected] : cases) {
        Save::data("invites", Value(stored));
        EXPECT_EQ(user->hasBeenInvited(), expected) << "'" << stored << "'";
    }
}

TEST_F(UserTest, InviteSendsIntoTheCurrentRoomAndRemembersTheId) {
    Scripted service;
    std::vector<int> saved;
    widgets->on.saveInvite = [&](int id) { saved.push_back(id); };
    Room::create(xml(reply({row({{"QuestionSetID", "77"}, {"UserID", "5"}})})));
    auto me = fromRow({{"ID", "5"}}, true);
    me->invite(31);
    ASSERT_TRUE(service.pending("InvitePlayer"));
    auto sent = *service.pending("InvitePlayer");
    EXPECT_EQ(sent.param("questionset"), "77");
    EXPECT_EQ(sent.param("userid"), "5");
    EXPECT_EQ(sent.param("playerid"), "31");
    EXPECT_EQ(saved, std::vector<int>{31});
}

TEST_F(UserTest, SearchSkipsErrorRows) {
    Scripted service;
    fromRow({{"ID", "5"}}, true);
    std::vector<UserPtr> found;
    bool called = false;
    User::search("an", [&](std::vector<UserPtr> users) {
        called = true;
        found = std::move(users);
    });
    const auto& s = service.sent().at(0);
    for (const char* key : {"username", "firstName", "lastName", "displayName"}) EXPECT_EQ(s.param(key), "an") << key;
    EXPECT_EQ(s.param("userid"), "5");
    service.answer("SearchForUser", reply({row({{"ID", "8"}, {"Username", "ann"}}), row({{"Error", "odd row"}}),
                                           row({{"ID", "9"}, {"Username", "dan"}, {"Error", ""}})}));
    ASSERT_TRUE(called);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->id, 8);
    EXPECT_EQ(found[1]->id, 9);
    EXPECT_TRUE(found[0]->isFriend);

    // An empty result is one error row: an empty list.
    called = false;
    User::search("zzz", [&](std::vector<UserPtr> users) {
        called = true;
        found = std::move(users);
    });
    service.answer("SearchForUser", reply({row({{"Error", "No users found."}})}));
    EXPECT_TRUE(called);
    EXPECT_TRUE(found.empty());
}

// ---- profile changes ----

TEST_F(UserTest, DisplayNameChange) {
    Scripted service;
    auto me = fromRow({{"ID", "5"}, {"Username", "ann"}, {"Password", "pw"}, {"DisplayName", "Old"}}, true);
    int done = 0;
    me->updateDisplayName("New", [&] { ++done; });
    const auto& s = service.sent().at(0);
    EXPECT_EQ(s.param("userid"), "5");
    EXPECT_EQ(s.param("password"), "pw");
    EXPECT_EQ(s.param("displayName"), "New");
    service.answer("ChangeDisplayName", reply({row({{"ID", "5"}, {"Username", "ann"}, {"DisplayName", "New"}})}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(me->displayName, "New");

    // A refused change leaves every field as it was and runs nothing further.
    me->updateDisplayName("Taken", [&] { ++done; });
    service.answer("ChangeDisplayName", "<root Error=\"That display name is already taken.\"/>");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(me->displayName, "New");
    EXPECT_EQ(me->id, 5);
}

TEST_F(UserTest, IconChangeGoesOutForTheCurrentPlayer) {
    Scripted service;
    fromRow({{"ID", "5"}}, true);
    auto other = fromRow({{"ID", "9"}});
    other->updateIcon(2);
    EXPECT_EQ(service.sent().at(0).param("userid"), "5");
    EXPECT_EQ(service.sent().at(0).param("iconid"), "2");
}

// ---- achievements ----

TEST_F(UserTest, AchievementsLoadBoundToTheirPlayer) {
    Scripted service;
    auto me = fromRow({{"ID", "5"}}, true);
    me->achievements.push_back(std::make_shared<Achievement>(xml(row({{"Name", "stale"}}))));
    std::vector<std::shared_ptr<Achievement>> handed;
    me->loadAchievements([&](const std::vector<std::shared_ptr<Achievement>>& list) { handed = list; });
    EXPECT_TRUE(me->achievements.empty());
    service.answer("GetUserAchievements",
                   reply({row({{"ID", "1"}, {"Name", "Host"}, {"Rank", "0"}, {"RankThresholds", "1,5"}}),
                          row({{"ID", "2"}, {"Name", "Genius"}, {"Rank", "0"}, {"RankThresholds", "3"}})}));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0]->name, "Host");
    EXPECT_EQ(handed[0]->user(), me);

    EXPECT_FALSE(me->checkAchievementForRankUp("Genius", 2));
    EXPECT_TRUE(me->checkAchievementForRankUp("Genius", 3));
    EXPECT_FALSE(me->checkAchievementForRankUp("Nobody", 100));
    EXPECT_EQ(service.count("CompleteAchievement"), 1u);
}

TEST_F(UserTest, ProgressOfEachAchievement) {
    auto me = fromRow({{"ID", "42"}, {"LifetimeWins", "11"}, {"DifficultyLevel", "6"}}, true);
    // Before the keys are bound, every counter reads 0.
    EXPECT_EQ(me->getProgressForAchievement("Host"), 0);
    Achievement::setID(42);
    Save::data("Host42", Value(2));
    Save::data("Outgoing42", Value(9));
    Save::data("Well-rounded42", Value(4));
    Save::data("Genius42", Value(13));
    Save::data("Inquisitive42", Value(1));
    Save::data("Challenger42", Value(3));
    Save::data("Gladiator42", Value(99)); // not read: wins come from the row
    const std::vector<std::pair<std::string, int>> cases = {
        {"Host", 2},        {"Gladiator", 11},   {"Outgoing", 9},   {"Knowledge is Power", 6},
        {"Well-rounded", 4}, {"Genius", 13},     {"Inquisitive", 1}, {"Challenger", 3},
        {"Other", 0},
    };
    for (const auto& [name, progress] : cases) EXPECT_EQ(me->getProgressForAchievement(name), progress) << name;
}

} // namespace
