// Replies that carry the wrong thing where the model expects a row: another player, no room, too
// many seats, a duplicate seat, overlapping loads, malformed numbers. Each reply is scripted.
#include "architecture/game/Achievement.h"
#include "architecture/game/Player.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/utilities/Save.h"
#include "model/ModelTestSupport.h"
#include "net/LoopbackServer.h"
#include <cmath>
#include <limits>

using namespace architecture::game;
using dravik::utilities::Save;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;
using platform::core::Value;

namespace {

// The signed-in user, the current room and the saved data are shared by the whole process, so they
// are reset after each test. A test that signs in more than once in a loop has to reset between
// the passes itself.
class HostileModel : public ::testing::Test {
protected:
    void TearDown() override { platform::core::Reset::all(); }

    // Ann (42) signs in; her row issues the credential "tok".
    static UserPtr signIn() {
        // The last argument marks the row as a sign-in, which is what lets its name and credential
        // be saved. DifficultyLevel becomes the level, 3, and LifetimeScore the coins, 500; later
        // checks compare against these two.
        return User::create(xml(reply({row({{"ID", "42"}, {"Username", "ann"}, {"Password", "tok"},
                                            {"DifficultyLevel", "3"}, {"LifetimeScore", "500"}})})),
                            nullptr, true);
    }
};

} // namespace

TEST_F(HostileModel, ARefreshOfTheSignedInPlayerTakesOnlyHerOwnRowAndNeverTheCredential) {
    // The coins tell which row was used: 500 is what the sign-in gave, so it means the reply was
    // ignored, while 700 can only come from her own refreshed row.
    struct Case {
        const char* what;
        std::string body;
        int32_t coins;
    };
    const std::vector<Case> cases = {
        {"a first row that is no user row", reply({row({{"Message", "hi"}})}), 500},
        {"another player's row, with his credential",
         reply({row({{"ID", "99"}, {"Username", "eve"}, {"Password", "evil"}, {"LifetimeScore", "1"}})}), 500},
        {"her own row, carrying a credential", reply({row({{"ID", "42"}, {"Username", "ann"}, {"Password", "other"},
                                                          {"DifficultyLevel", "3"}, {"LifetimeScore", "700"}})}),
         700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted service;
        auto ann = signIn();
        bool done = false;
        ann->update([&] { done = true; });
        ASSERT_TRUE(service.answer("GetUserData", c.body));
        // The callback runs for a refused row too, so a caller waiting for the refresh is not left
        // waiting.
        EXPECT_TRUE(done);
        EXPECT_EQ(User::state().current, ann);
        EXPECT_EQ(ann->id, 42);
        EXPECT_EQ(ann->level, 3);
        EXPECT_EQ(ann->coins, c.coins);
        EXPECT_EQ(Save::data("username"), Value("ann"));
        EXPECT_EQ(User::localStoredPassword(), Value("tok"));
        platform::core::Reset::all();
    }
}

TEST_F(HostileModel, OnlyASignInStoresACredential) {
    // This has to come before the sign-in, which saves a name and would hide one saved wrongly by
    // a plain create.
    User::create(xml(reply({row({{"ID", "7"}, {"Username", "bo"}, {"Password", "bos"}})})));
    EXPECT_TRUE(Save::data("username").isAbsent());
    signIn();
    EXPECT_EQ(User::localStoredPassword(), Value("tok"));
}

// ---- rooms ----

namespace {

// QuestionSetID serves as the room's id, so rows built with the same value are seats of one room,
// and a value of 0 means no room.
std::string seatRow(int user, const std::string& room = "61") {
    return row({{"QuestionSetID", room}, {"CategoryID", "0"}, {"UserID", std::to_string(user)}, {"Score", "0"}});
}
// Keeps the order and the repeats of the list: {7, 7} gives two seats held by one player.
std::string seatRows(const std::vector<int>& users) {
    std::vector<std::string> rows;
    for (int u : users) rows.push_back(seatRow(u));
    return reply(rows);
}
std::string userRow(int id) { return reply({row({{"ID", std::to_string(id)}, {"Username", "u" + std::to_string(id)}})}); }
// A single question is enough for a join to go on; a reply with none makes it fail.
const std::string kOneQuestion = reply({row({{"Question_ID", "501"}, {"Question_No", "1"}, {"Category_ID", "1"},
                                             {"Multiplier", "1"}, {"Correct_Answer", "C"}})});

// Answers every GetUserData with the row of the id asked for; returns how many were asked.
size_t answerUsers(Scripted& service) {
    // Looks for a pending request afresh on each turn, so one sent while another is being answered
    // is answered and counted as well. The id is read before the answer is given, and a request
    // without one is answered as user 0.
    size_t n = 0;
    while (const auto* s = service.pending("GetUserData")) {
        ++n;
        service.answer("GetUserData", userRow(std::stoi(s->param("userid").value_or("0"))));
    }
    return n;
}

} // namespace

TEST_F(HostileModel, SeatRowsPastTheSeatsAskedForAreIgnoredAtTheJoinAndAtEveryPoll) {
    Scripted service;
    signIn();
    std::vector<int> crowd;
    for (int i = 0; i < 40000; ++i) crowd.push_back(1000 + i);
    // Puts the signed-in player in the first seat, inside even the smallest limit of 2. The other
    // ids run from 1001 to 40999.
    crowd[0] = 42;
    const std::string crowded = seatRows(crowd);

    struct Join {
        std::function<void(Room::OnComplete)> start;
        const char* op;
        int32_t seats;
    };
    const std::vector<Join> joins = {
        {[](Room::OnComplete c) { Room::joinRanked(std::move(c)); }, "JoinRoom", 2},
        {[](Room::OnComplete c) { Room::joinRankedGroupMatch(std::move(c)); }, "JoinRoom", 10},
        {[](Room::OnComplete c) { Room::joinGroupMatch(std::move(c)); }, "CreatePrivateRoom", 15},
    };
    for (const auto& j : joins) {
        SCOPED_TRACE(j.seats);
        // Forgets the requests of the join before, so the counts below belong to this one.
        service.clear();
        bool completed = false;
        j.start([&] { completed = true; });
        ASSERT_TRUE(service.answer(j.op, crowded));
        auto room = Room::state().current;
        ASSERT_TRUE(room);
        EXPECT_EQ(room->seats, j.seats);
        EXPECT_EQ(room->players.size(), static_cast<size_t>(j.seats));
        ASSERT_TRUE(service.answer("GetQuestionSetByID", kOneQuestion));
        // One request for each seat kept, the signed-in player's included, and none for the
        // thousands of rows past the limit.
        EXPECT_EQ(answerUsers(service), static_cast<size_t>(j.seats));
        EXPECT_TRUE(completed);
        EXPECT_TRUE(room->isFull());

        // The poll gets the same oversized reply. The seats kept already have their users, so
        // nobody is asked for a second time.
        room->update();
        ASSERT_TRUE(service.answer("GetRoomInfo", crowded));
        EXPECT_EQ(room->seats, j.seats);
        EXPECT_EQ(room->players.size(), static_cast<size_t>(j.seats));
        EXPECT_EQ(answerUsers(service), 0u);
    }
}

TEST_F(HostileModel, AJoinReplyWithoutARoomOrWithoutQuestionsIsAFailedJoin) {
    Scripted service;
    signIn();
    struct Case {
        const char* what;
        std::string join;
        std::string questions; // "" when the question set is never asked for
    };
    const std::vector<Case> cases = {
        {"an empty reply", "<root/>", ""},
        {"an error row", reply({row({{"Error", "No open room was found."}})}), ""},
        {"a seat without a room id", reply({row({{"UserID", "42"}, {"QuestionSetID", "0"}})}), ""},
        {"a room without questions", seatRows({42, 7}), "<root/>"},
        {"a room whose question set is an error", seatRows({42, 7}), reply({row({{"Error", "No questions."}})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.clear();
        // The room before the join stays the current one.
        auto before = Room::create(xml(seatRows({42})));
        // Creating the earlier room sends requests of its own; they are dropped so that the counts
        // below show only what the join asked for.
        service.clear();
        bool completed = false;
        Room::joinRanked([&] { completed = true; });
        ASSERT_TRUE(service.answer("JoinRoom", c.join));
        // The first three cases fail on the seat rows, before any question set is requested. The
        // last two get a valid room and fail one step later, on its questions.
        if (c.questions.empty()) {
            EXPECT_EQ(service.count("GetQuestionSetByID"), 0u);
        } else {
            ASSERT_TRUE(service.answer("GetQuestionSetByID", c.questions));
        }
        // Players are requested only once the questions are in, so no failed join gets this far.
        EXPECT_EQ(service.count("GetUserData"), 0u);
        EXPECT_FALSE(completed);
        EXPECT_EQ(Room::state().current, before);
    }
}

TEST_F(HostileModel, AnEmptyJoinReplyWithAServerErrorBuildsNoRoomThroughTheRealClient) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    });
    architecture::Database::setServiceAddress(server.url(""));
    User::state().current = User::create(xml(userRow(42)), nullptr, true);
    bool completed = false;
    Room::joinRanked([&] { completed = true; });
    // The reply comes in while the loop is pumped. Without this wait the checks for no room and no
    // completion would pass before the failure had been handled at all.
    ASSERT_TRUE(testsupport::pumpUntilIdle());
    EXPECT_FALSE(Room::state().current);
    EXPECT_FALSE(completed);
    // Exactly one request: the failed join is not tried again and no question set is asked for.
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_NE(server.seen()[0].path.find("JoinRoom"), std::string::npos);
}

TEST_F(HostileModel, AUserRowOfAnotherPlayerIsNotTakenAsTheSeatsPlayer) {
    Scripted service;
    signIn();
    auto room = Room::create(xml(seatRows({42, 7})));
    ASSERT_TRUE(service.answer("GetQuestionSetByID", kOneQuestion));
    // 7 is asked for first and answered with 99's row; then 42's own.
    ASSERT_EQ(service.pending("GetUserData")->param("userid"), "7");
    // The id in the row, 99, is not the 7 that was asked for, so the row is dropped and seat 7
    // stays without a user.
    service.answer("GetUserData", userRow(99));
    service.answer("GetUserData", userRow(42));
    ASSERT_EQ(room->users.size(), 1u);
    EXPECT_EQ(room->users[0]->id, 42);
    EXPECT_FALSE(room->getUserByID(99));
    EXPECT_FALSE(room->isFull());
    // The seat is asked for again at the next re-read.
    room->updateFromXML(xml(seatRows({42, 7})));
    // Only 7 is asked for; 42 was loaded the first time and is kept.
    EXPECT_EQ(answerUsers(service), 1u);
    EXPECT_TRUE(room->isFull());
}

TEST_F(HostileModel, TwoSeatsOfOnePlayerShareOneUserAndTheRoomFills) {
    Scripted service;
    signIn();
    bool completed = false;
    Room::joinRanked([&] { completed = true; });
    ASSERT_TRUE(service.answer("JoinRoom", seatRows({7, 7})));
    ASSERT_TRUE(service.answer("GetQuestionSetByID", kOneQuestion));
    // Both seats wait for the same id, so one request serves them. The room then counts as full
    // with 2 seats and 1 user: what matters is that every seat has its user, not that there are as
    // many users as seats.
    EXPECT_EQ(answerUsers(service), 1u);
    auto room = Room::state().current;
    EXPECT_EQ(room->seats, 2);
    EXPECT_EQ(room->players.size(), 2u);
    ASSERT_EQ(room->users.size(), 1u);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(room->isFull());
}

// ---- achievements ----

TEST_F(HostileModel, OverlappingAchievementLoadsGiveEachAchievementOnce) {
    const std::string first = reply({row({{"ID", "1"}, {"Name", "Host"}}), row({{"ID", "2"}, {"Name", "Genius"}})});
    const std::string second = reply({row({{"ID", "1"}, {"Name", "Host"}}), row({{"ID", "2"}, {"Name", "Genius"}}),
                                      row({{"ID", "3"}, {"Name", "Outgoing"}})});
    // In the opposite order the older, shorter list arrives last. It must neither replace the
    // newer one, leaving 2, nor be added to it, making 5.
    for (bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "replies in order" : "replies in the opposite order");
        Scripted service;
        auto ann = signIn();
        std::vector<size_t> handed;
        auto note = [&](const std::vector<std::shared_ptr<Achievement>>& list) { handed.push_back(list.size()); };
        ann->loadAchievements(note);
        ann->loadAchievements(note);
        // Both loads send the same operation, so the replies are given by position in the sent
        // list, which lets the second be answered before the first.
        auto& sent = const_cast<std::vector<testsupport::Sent>&>(service.sent());
        ASSERT_EQ(sent.size(), 2u);
        auto answer = [&](size_t i, const std::string& text) {
            // The callback is moved out and the entry marked as answered before the call, because
            // a callback that sends another request can grow the vector and move its entries.
            auto cb = std::move(sent[i].callback);
            sent[i].answered = true;
            cb(xml(text));
        };
        if (inOrder) {
            answer(0, first);
            answer(1, second);
        } else {
            answer(1, second);
            answer(0, first);
        }
        // The newer load's list, whole, whatever order the replies came in.
        EXPECT_EQ(ann->achievements.size(), 3u);
        EXPECT_EQ(handed.back(), 3u);
        platform::core::Reset::all();
    }
}

// ---- numbers ----

TEST_F(HostileModel, SeatScoresAreReadByTheirSeparatorsAndNeverNegative) {
    // The position between commas decides the question, and a missing or negative entry counts as
    // 0. In "100,-50,300," question 2 gets 0 while 300 stays with question 3; the comma at the end
    // adds nothing.
    struct Case {
        const char* scores;
        std::vector<int32_t> points; // questions 1 to 4
    };
    const std::vector<Case> cases = {
        {"100,200,300,", {100, 200, 300, 0}},
        {"100,200,300", {100, 200, 300, 0}},
        {"100,-50,300,", {100, 0, 300, 0}},
        {"-2147483648", {0, 0, 0, 0}},
        {"7", {7, 0, 0, 0}},
        {",", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scores);
        Player seat(xml(row({{"UserID", "7"}, {"Scores", c.scores}})));
        for (int q = 1; q <= 4; ++q) EXPECT_EQ(seat.getScoreForQuestion(q), c.points[q - 1]) << q;
    }
    EXPECT_EQ(Player(xml(row({{"UserID", "7"}, {"Score", "-10"}}))).score, 0);
}

TEST_F(HostileModel, StoredAndReceivedNumbersOutOfRangeAreClampedNotCast) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int64_t>::min();
    // In C++ converting a double that does not fit the integer type is undefined, so values past
    // the range stop at its ends: 9.3e18 lies just above the 64-bit top of about 9.22e18.
    // Fractions are cut towards zero, NaN reads as 0, and text gives its leading number.
    const std::vector<std::pair<Value, int64_t>> cases = {
        {Value(1e30), top},         {Value(-1e30), bottom},      {Value(9.3e18), top},
        {Value(-9.3e18), bottom},   {Value(42.9), 42},           {Value(-42.9), -42},
        {Value(std::nan("")), 0},   {Value("1e30"), top},        {Value("-1e300"), bottom},
        {Value("12abc"), 12},
    };
    for (const auto& [value, whole] : cases) EXPECT_EQ(value.asInt(), whole) << value.asText();

    // A stored experience far past the range reads as the top of the 32-bit range.
    Save::data("User42XP", Value(1e30));
    auto ann = signIn();
    // Stopping at the 64-bit top would not be enough here: cutting that value down to 32 bits
    // would give -1.
    EXPECT_EQ(ann->previousXP(), std::numeric_limits<int32_t>::max());
}
