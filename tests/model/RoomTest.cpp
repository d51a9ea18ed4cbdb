/*
 * Follows a room from the join request through seats, questions, users and polling to the final
 * upload, with a scripted service that answers step by step. A join reply builds the room, the
 * room then asks for its question set, and that reply starts the fetches of the users in its
 * seats. The tests answer in this order, since a later request does not exist before the earlier
 * reply. `players` are the seats as the service lists them, `users` the people fetched for them.
 * Current room, mode and signed-in user are process-wide, so TearDown resets them.
 */
#include "architecture/game/Room.h"
#include "architecture/game/ServiceModel.h"
#include "architecture/game/ZVEvent.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "model/ModelTestSupport.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Sprite.h"
#include "support/StubWidgets.h"
#include <map>

using namespace architecture::game;
using dravik::scene::GpuScene;
using dravik::scene::SceneController;
using dravik::utilities::Save;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;
using platform::core::Log;
using platform::core::Runtime;

namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// A seat row of room 61; `user` -1 leaves the seat empty.
std::string seat(int user, int score = 0, const std::string& scores = "", bool complete = false) {
    // The attributes are left out, not written empty, when there is no user or no score list,
    // because a room treats a missing id as an empty seat. The default category 0 counts as no
    // chosen category.
    Attrs a = {{"QuestionSetID", "61"}, {"CategoryID", "0"}};
    if (user >= 0) a.emplace_back("UserID", std::to_string(user));
    a.emplace_back("Score", std::to_string(score));
    a.emplace_back("isComplete", complete ? "1" : "0");
    if (!scores.empty()) a.emplace_back("Scores", scores);
    return row(a);
}
// One row for each seat, in the given order: {11, -1} makes a room of two seats with the second
// one free.
std::string seats(const std::vector<int>& users) {
    std::vector<std::string> rows;
    for (int u : users) rows.push_back(seat(u));
    return reply(rows);
}
std::string userRow(int id) { return reply({row({{"ID", std::to_string(id)}, {"Username", "u" + std::to_string(id)}})}); }
std::string questionSet(const std::vector<std::pair<int, int>>& categoryAndMultiplier) {
    std::vector<std::string> rows;
    // Questions are numbered from 1 and get the ids 501, 502 and so on. They share the same answer
    // texts, so picking C, A, B or D gives the codes 0, 1, 2 or 3.
    int n = 0;
    for (const auto& [category, multiplier] : categoryAndMultiplier) {
        ++n;
        rows.push_back(row({{"Question_ID", std::to_string(500 + n)}, {"Question_No", std::to_string(n)},
                            {"Category_ID", std::to_string(category)}, {"Multiplier", std::to_string(multiplier)},
                            {"Correct_Answer", "C"}, {"Wrong_Answer_1", "A"}, {"Wrong_Answer_2", "B"},
                            {"Wrong_Answer_3", "D"}}));
    }
    return reply(rows);
}

class RoomTest : public ::testing::Test {
protected:
    // Signs in user 5, so seats with this id belong to the local player and other ids are
    // opponents.
    void SetUp() override {
        Log::capture(true);
        architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
        widgets = testsupport::StubWidgets::install();
        me = User::create(xml(row({{"ID", "5"}, {"Username", "me"}})), nullptr, true);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Builds a room from `joinReply` and answers its question set and user fetches, in the
    // order they are asked for, until nothing is pending.
    RoomPtr build(const std::string& joinReply, const std::string& set = questionSet({{1, 1}}),
                  bool* completed = nullptr) {
        // The flag's address is captured by value, and null means that the caller does not care. A
        // flag that is passed has to live until the room's requests are answered.
        auto room = Room::create(xml(joinReply), [completed] {
            if (completed) *completed = true;
        });
        // Has to come before the users: the room asks for them once its questions are there.
        service.answer("GetQuestionSetByID", set);
        answerUsers();
        return room;
    }
    // Answers every pending GetUserData with the row of the id asked for; returns the ids.
    std::vector<int> answerUsers() {
        std::vector<int> ids;
        while (const auto* s = service.pending("GetUserData")) {
            // The id is read before answering, because the answer takes the request off the
            // pending ones. That is also what ends this loop.
            int id = std::stoi(s->param("userid").value_or("0"));
            ids.push_back(id);
            service.answer("GetUserData", userRow(id));
        }
        return ids;
    }
    // `users` keeps the order in which the replies came in, which is not the order of the seats.
    static std::vector<int> userIDs(const RoomPtr& room) {
        std::vector<int> ids;
        for (const auto& u : room->users) ids.push_back(u->id);
        return ids;
    }
    // Follows the order of the seats, with -1 for an empty one that lies before a taken one.
    static std::vector<int> playerIDs(const RoomPtr& room) {
        std::vector<int> ids;
        for (const auto& p : room->players) ids.push_back(p->id);
        return ids;
    }

    Scripted service;
    std::shared_ptr<testsupport::StubWidgets> widgets;
    UserPtr me;
};

// ---- joining and construction ----

TEST_F(RoomTest, PracticeJoinsThenLoadsQuestionsThenThePlayer) {
    // The event created here is current from now on, and its id 12 has to go out with the join.
    ZVEvent::create(xml(row({{"ID", "12"}, {"Name", "cup"}})));
    bool completed = false;
    Room::practice([&] { completed = true; }, 3);
    EXPECT_EQ(toText(Room::state().mode), "single");
    // Nothing else may be sent yet: the room's id is unknown until the join reply.
    ASSERT_EQ(service.ops(), std::vector<std::string>{"JoinRoom"});
    const auto& join = service.sent()[0];
    EXPECT_EQ(join.param("userid"), "5");
    EXPECT_EQ(join.param("numPlayers"), "1");
    EXPECT_EQ(join.param("categoryID"), "3");
    EXPECT_EQ(join.param("eventid"), "12");
    EXPECT_EQ(join.param("createRoom"), "1");

    service.answer("JoinRoom", reply({row({{"QuestionSetID", "61"}, {"CategoryID", "3"}, {"UserID", "5"}})}));
    ASSERT_TRUE(Room::state().current);
    auto room = Room::state().current;
    EXPECT_EQ(room->id(), 61);
    EXPECT_EQ(room->categoryID, 3);
    EXPECT_EQ(room->seats, 1);
    EXPECT_FALSE(room->isRanked());
    EXPECT_EQ(service.ops().back(), "GetQuestionSetByID");
    EXPECT_EQ(service.sent().back().param("id"), "61");

    service.answer("GetQuestionSetByID", questionSet({{3, 1}, {3, 2}, {3, 1}}));
    EXPECT_EQ(room->questions.size(), 3u);
    EXPECT_EQ(service.ops().back(), "GetUserData");
    // The questions alone do not complete the room. The handler runs when the last user of the
    // batch has been fetched.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(room->isFull());

    service.answer("GetUserData", userRow(5));
    EXPECT_TRUE(completed);
    EXPECT_EQ(userIDs(room), std::vector<int>{5});
    // The player's own entry is separate from the signed-in user.
    EXPECT_NE(room->users[0], User::state().current);
    bool onFull = false;
    // When the room is full, the handler passed to isFull() runs during the call, so the flag can
    // be checked on the next line.
    EXPECT_TRUE(room->isFull([&] { onFull = true; }));
    EXPECT_TRUE(onFull);
}

TEST_F(RoomTest, EachJoinSendsItsOperation) {
    struct Case {
        std::function<void()> join;
        std::string mode;
        std::string op;
        std::vector<std::pair<std::string, std::string>> params;
    };
    // A chosen category is sent by the private group match alone; the other joins send -1 unless a
    // category is passed to them.
    Room::state().selectedCategory = 4;
    const std::vector<Case> cases = {
        {[] { Room::joinRanked(nullptr); }, "versus", "JoinRoom", {{"numPlayers", "2"}, {"categoryID", "-1"}}},
        {[] { Room::joinRankedGroupMatch(nullptr); }, "multi", "JoinRoom", {{"numPlayers", "10"}, {"categoryID", "-1"}}},
        {[] { Room::practice(nullptr); }, "single", "JoinRoom", {{"numPlayers", "1"}, {"categoryID", "-1"}}},
        {[] { Room::joinGroupMatch(nullptr); }, "invite", "CreatePrivateRoom",
         {{"numPlayers", "15"}, {"categoryID", "4"}, {"userid", "5"}, {"eventid", "0"}}},
        {[] { Room::joinRankedRematch(nullptr); }, "rematch", "JoinRankedRematch",
         {{"userid", "5"}, {"roomid", "61"}, {"eventid", "0"}}},
    };
    // The rematch names the current room, so one with the id 61 has to exist. The joins below get
    // no reply, so it stays current throughout the loop.
    Room::create(xml(seats({5})));
    for (const auto& c : cases) {
        service.clear();
        c.join();
        EXPECT_EQ(toText(Room::state().mode), c.mode);
        ASSERT_EQ(service.ops(), std::vector<std::string>{c.op}) << c.mode;
        for (const auto& [key, value] : c.params) EXPECT_EQ(service.sent()[0].param(key), value) << c.mode << " " << key;
    }
}

TEST_F(RoomTest, RankedFlagByModeAndCategory) {
    struct Case {
        std::string mode;
        std::string category;
        bool ranked;
    };
    // A match is ranked when its mode is versus, multi or rematch and no category was picked,
    // which an id of 0, -1 or an empty text means. Versus with category 3 is therefore unranked,
    // and single is unranked even with category 0.
    const std::vector<Case> cases = {
        {"versus", "0", true},   {"versus", "-1", true},  {"versus", "3", false}, {"multi", "0", true},
        {"multi", "6", false},   {"rematch", "", true},   {"rematch", "2", false}, {"single", "0", false},
        {"invite", "0", false},  {"group", "0", false},   {"", "0", false},
    };
    for (const auto& c : cases) {
        // The mode has to be set before the room is built, because the room takes its ranked flag
        // from it at that moment.
        Room::state().mode = roomModeFromText(c.mode);
        auto room = Room::create(xml(reply({row({{"QuestionSetID", "61"}, {"CategoryID", c.category}})})));
        EXPECT_EQ(room->isRanked(), c.ranked) << c.mode << " " << c.category;
        // The flag stays when the mode changes later.
        Room::state().mode = Room::MODE_SINGLE;
        EXPECT_EQ(room->isRanked(), c.ranked);
    }
}

TEST_F(RoomTest, AJoinReplyThatDescribesNoRoomStillBuildsOne) {
    // An error row has no ids, so the numbers read as 0 and no seat is taken. Callers have to look
    // at the id or the players, not at whether a room exists.
    auto room = Room::create(xml(reply({row({{"Error", "No open room was found."}})})));
    EXPECT_EQ(room->id(), 0);
    EXPECT_EQ(room->categoryID, 0);
    EXPECT_TRUE(room->players.empty());
    EXPECT_EQ(Room::state().current, room);
}

TEST_F(RoomTest, NoReplyNoRoomAndNoCompletion) {
    bool completed = false;
    // Without a reply no room is built, and the handler waits with it.
    Room::joinRanked([&] { completed = true; });
    EXPECT_FALSE(Room::state().current);
    auto room = Room::create(xml(seats({5})), [&] { completed = true; });
    // The question set never answers: the chain stops there.
    EXPECT_EQ(service.count("GetUserData"), 0u);
    EXPECT_FALSE(completed);
}

// ---- seats and users ----

TEST_F(RoomTest, EmptySeatsBetweenTakenOnesAreNotFetched) {
    auto room = Room::create(xml(seats({11, -1, 12, -1})));
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    // The count of seats includes the free ones, but the list of players ends at the last taken
    // seat: four seats here, three entries.
    EXPECT_EQ(room->seats, 4);
    EXPECT_EQ(playerIDs(room), (std::vector<int>{11, -1, 12}));
    // The later seat first; nobody is asked for the empty seat.
    EXPECT_EQ(answerUsers(), (std::vector<int>{12, 11}));
    EXPECT_EQ(userIDs(room), (std::vector<int>{12, 11}));
    EXPECT_FALSE(room->isFull());

    // A player who takes the empty seat later is fetched at the next re-read.
    room->updateFromXML(xml(seats({11, 13, 12, -1})));
    // The users already known are not fetched again; the re-read asks for 13 alone.
    EXPECT_EQ(answerUsers(), std::vector<int>{13});
    EXPECT_EQ(userIDs(room), (std::vector<int>{12, 11, 13}));
    EXPECT_FALSE(room->isFull());

    room->updateFromXML(xml(seats({11, 13, 12, 14})));
    EXPECT_EQ(answerUsers(), std::vector<int>{14});
    EXPECT_TRUE(room->isFull());
    // Looks back over the requests of the whole test: the empty seat's id must not have been sent
    // at any point.
    for (const auto& s : service.sent()) {
        if (s.op() == "GetUserData") {
            EXPECT_NE(s.param("userid"), "-1");
        }
    }
}

TEST_F(RoomTest, AUserReplyThatIsAnErrorAddsNobody) {
    auto room = Room::create(xml(seats({5, 12})));
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    bool completed = false;
    // 12 is asked for first: its reply is an error row.
    service.answer("GetUserData", reply({row({{"Error", "User not found."}})}));
    service.answer("GetUserData", userRow(5));
    EXPECT_EQ(userIDs(room), std::vector<int>{5});
    EXPECT_FALSE(room->isFull());
    // The failed user is still missing from `users`, so the next re-read asks for 12 again, and
    // for nobody else. This is how a failed fetch heals itself.
    room->updateFromXML(xml(seats({5, 12})), [&] { completed = true; });
    EXPECT_EQ(answerUsers(), std::vector<int>{12});
    EXPECT_TRUE(completed);
    EXPECT_TRUE(room->isFull());
}

TEST_F(RoomTest, OverlappingFetchesOfOnePlayerKeepOneUser) {
    auto room = Room::create(xml(seats({5, 12})));
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    // A poll reply arrives while the first fetch is still out.
    room->updateFromXML(xml(seats({5, 12})));
    // One player may now be answered twice. The second reply must find the user already there and
    // add nobody, or two entries for one person would make the room look full too early.
    answerUsers();
    EXPECT_EQ(userIDs(room), (std::vector<int>{12, 5}));
    EXPECT_TRUE(room->isFull());
}

TEST_F(RoomTest, UsersTakeTheSeatScoresAndAnswers) {
    // The second row shows that a seat may bring its answers along. Score and answers are read
    // from the seat and copied to the user when the user's own reply arrives.
    auto room = build(reply({seat(5, 700, "300,400,"), row({{"UserID", "12"}, {"Score", "900"}, {"Answers", "0,2"}})}));
    ASSERT_EQ(userIDs(room), (std::vector<int>{12, 5}));
    EXPECT_EQ(room->getUserByID(12)->score, 900);
    EXPECT_EQ(room->getUserByID(12)->answers, "0,2");
    EXPECT_EQ(room->getUserByID(5)->score, 700);
    EXPECT_EQ(room->topOpponent, room->getUserByID(12));

    // Both users are known already, so their scores change with the re-read itself and no reply
    // has to be answered.
    room->updateFromXML(xml(reply({seat(5, 800), seat(12, 1200)})));
    EXPECT_EQ(room->getUserByID(12)->score, 1200);
    EXPECT_EQ(room->getUserByID(5)->score, 800);
}

TEST_F(RoomTest, AReReadWithoutATakenSeatChangesNothing) {
    auto room = build(seats({5, 12}));
    // Three replies without a taken seat: no rows, free seats alone, and an error row. They are
    // logged and dropped, so a bad poll cannot empty a running match, yet the handler still runs
    // and the caller does not hang.
    for (const std::string& text : {std::string("<root/>"), seats({-1, -1}), reply({row({{"Error", "Room gone."}})})}) {
        // Clears the log for each text, so that a message from the round before cannot satisfy the
        // check.
        Log::clearCaptured();
        bool completed = false;
        room->updateFromXML(xml(text), [&] { completed = true; });
        EXPECT_TRUE(completed) << text;
        EXPECT_TRUE(Log::capturedContains("An error occurred updating the current room from xml: ")) << text;
        EXPECT_EQ(room->seats, 2) << text;
        EXPECT_EQ(playerIDs(room), (std::vector<int>{5, 12})) << text;
        EXPECT_EQ(userIDs(room), (std::vector<int>{12, 5})) << text;
        EXPECT_FALSE(room->isComplete()) << text;
    }
}

TEST_F(RoomTest, TopOpponent) {
    // Equal scores: the one earlier in `users`, which within one batch is the later seat.
    auto room = build(reply({seat(5, 100), seat(11, 300), seat(12, 300), seat(13, 200)}));
    EXPECT_EQ(userIDs(room), (std::vector<int>{13, 12, 11, 5}));
    // Users 12 and 11 both have 300 and 12 comes first in `users`, so a later equal score does not
    // replace it. User 13 is first of all, but has 200.
    EXPECT_EQ(room->getTopOpponent()->id, 12);

    // Alone in a versus room: whatever the versus header shows.
    auto placeholder = User::create(nullptr);
    widgets->on.versusOpponent = [placeholder] { return placeholder; };
    // Two seats, one of them free: the signed-in player is the only user and is not an own
    // opponent, so the choice falls to the versus header's function.
    auto alone = build(reply({seat(5), seat(-1)}));
    EXPECT_EQ(alone->topOpponent, placeholder);
    EXPECT_FALSE(alone->isFull());
    widgets->on.versusOpponent = nullptr;
    EXPECT_EQ(alone->getTopOpponent(), nullptr);

    // An older room picks from the users of the current one.
    EXPECT_EQ(room->getTopOpponent(), nullptr);
}

TEST_F(RoomTest, CompletionOfTheSeats) {
    auto room = build(reply({seat(5, 0, "", true), seat(12, 0, "", false)}));
    EXPECT_FALSE(room->isComplete());
    // One finished seat is not enough; both have to be marked complete before the room is.
    room->updateFromXML(xml(reply({seat(5, 0, "", true), seat(12, 0, "", true)})));
    EXPECT_TRUE(room->isComplete());
    EXPECT_EQ(room->getPlayerByID(12)->id, 12);
    EXPECT_EQ(room->getPlayerByID(99), nullptr);
    EXPECT_EQ(room->getUserByID(99), nullptr);
}

TEST_F(RoomTest, PointsPerQuestionOfASeat) {
    // The room becomes current, and a seat's points are capped by its questions: 2000 each for
    // questions 1, 2 and 4, and 4000 for question 3 with its multiplier of 2.
    build(seats({5}), questionSet({{1, 1}, {1, 1}, {1, 2}, {1, 1}}));
    struct Case {
        std::string scores;
        std::vector<int> perQuestion; // questions 1 to 5
        int upTo3;
    };
    // In the second case question 3 keeps its 2500 because its cap is 4000, and question 5 keeps
    // it because the room has no fifth question to cap it. Up to question 3 that makes 2000 + 2000
    // + 2500 = 6500. Unreadable text counts as 0, and "7x" as its leading 7.
    const std::vector<Case> cases = {
        {"100,200,300,", {100, 200, 300, 0, 0}, 600},
        {"2500,2500,2500,2500,2500,", {2000, 2000, 2500, 2000, 2500}, 6500}, // capped per question
        {"abc,7x,", {0, 7, 0, 0, 0}, 7},
        {"5", {5, 0, 0, 0, 0}, 5}, // no closing comma: the last entry stays whole
        {",", {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        Player p(xml(row({{"UserID", "9"}, {"Scores", c.scores}})));
        for (int q = 1; q <= 5; ++q) EXPECT_EQ(p.getScoreForQuestion(q), c.perQuestion[q - 1]) << c.scores << " q" << q;
        EXPECT_EQ(p.getScoreUpToQuestion(3), c.upTo3) << c.scores;
        // Questions count from 1, so 0 names none and yields no points instead of reading outside
        // the list.
        EXPECT_EQ(p.getScoreForQuestion(0), 0);
    }
    // Without the attribute there is no list at all, which is different from an empty one, and the
    // points still read as 0.
    Player none(xml(row({{"UserID", "9"}})));
    EXPECT_FALSE(none.scoresByQuestion);
    EXPECT_EQ(none.getScoreForQuestion(1), 0);
    Player three(xml(row({{"Scores", "1,2,3,"}})));
    EXPECT_EQ(three.scoresByQuestion->size(), 3u);
}

TEST_F(RoomTest, SeatRowsAreRead) {
    // A missing and an empty id both mean a free seat, -1. Text that is not a number gives 0, so
    // such a seat counts as taken.
    const std::vector<std::pair<Attrs, int>> ids = {
        {{{"UserID", "17"}}, 17}, {{{"UserID", ""}}, -1}, {{}, -1}, {{{"UserID", "x"}}, 0}};
    for (const auto& [attrs, id] : ids) EXPECT_EQ(Player(xml(row(attrs))).id, id);
    // Exactly "1" means complete; even "true" or a leading blank does not.
    const std::vector<std::pair<std::string, bool>> complete = {{"1", true}, {"0", false}, {"true", false},
                                                                {" 1", false}, {"", false}};
    for (const auto& [text, flag] : complete) EXPECT_EQ(Player(xml(row({{"isComplete", text}}))).isComplete, flag) << text;
}

TEST_F(RoomTest, CorrectCountAndAnswerTextOfARoomWithoutQuestions) {
    // No questions means a count of "0/0" and an empty answer text, and the upload goes out all
    // the same.
    auto room = build(seats({5}), "<root/>");
    EXPECT_EQ(room->correct(), "0/0");
    room->uploadScore(0, nullptr);
    EXPECT_EQ(service.pending("SendQuestionStats")->param("answers"), "");
}

// ---- polling ----

TEST_F(RoomTest, PollingEveryFiveSeconds) {
    auto room = build(seats({5, 12}));
    service.clear();
    room->pingDB();
    EXPECT_TRUE(service.sent().empty()); // polling is off until asked with `repeat`

    // Asks at once, turns polling on and plans the next request five seconds later. The steps of
    // 4.9 and 0.15 seconds bracket that moment.
    room->pingDB(true);
    EXPECT_EQ(service.count("GetRoomInfo"), 1u);
    EXPECT_EQ(service.sent()[0].param("questionset"), "61");
    Runtime::get().advance(4.9);
    EXPECT_EQ(service.count("GetRoomInfo"), 1u);
    Runtime::get().advance(0.15);
    EXPECT_EQ(service.count("GetRoomInfo"), 2u); // whether or not the first reply came

    // A change of screen cancels the pending call but leaves polling on.
    platform::animation::Juggler::main().purge();
    Runtime::get().advance(10);
    EXPECT_EQ(service.count("GetRoomInfo"), 2u);
    // Since polling is still on, a plain call is enough to ask again and restart the five-second
    // chain. On a new screen somebody has to make it.
    room->pingDB();
    EXPECT_EQ(service.count("GetRoomInfo"), 3u);
    Runtime::get().advance(5.05);
    EXPECT_EQ(service.count("GetRoomInfo"), 4u);

    // Turns polling off for good: the planned request is gone, and a plain call sends nothing, as
    // before the first `repeat`.
    room->stopPing();
    Runtime::get().advance(20);
    room->pingDB();
    EXPECT_EQ(service.count("GetRoomInfo"), 4u);
}

TEST_F(RoomTest, ASecondPingKeepsOneChain) {
    auto room = build(seats({5, 12}));
    service.clear();
    room->pingDB(true);
    room->pingDB(true);
    EXPECT_EQ(service.count("GetRoomInfo"), 2u);
    Runtime::get().advance(5.05);
    // Both calls asked at once, but the second replaced the first one's planned request. Two
    // chains would have made four requests by now.
    EXPECT_EQ(service.count("GetRoomInfo"), 3u);
}

TEST_F(RoomTest, AJoinStopsThePollsOfTheRoomBefore) {
    auto room = build(seats({5, 12}));
    room->pingDB(true);
    // The join stops the old room's polling as it is sent, before any reply. Otherwise the twelve
    // seconds below would hold two more polls of a room already left.
    Room::joinRanked(nullptr);
    EXPECT_FALSE(room->polling());
    service.clear();
    Runtime::get().advance(12);
    EXPECT_EQ(service.count("GetRoomInfo"), 0u);
}

TEST_F(RoomTest, PollsOfADroppedRoomStop) {
    auto room = build(seats({5, 12}));
    room->pingDB(true);
    // A request still out holds the room, so it has to be answered before the room can go.
    service.answer("GetRoomInfo", seats({5, 12}));
    Room::state().current.reset();
    std::weak_ptr<Room> weak = room;
    room.reset();
    // The next poll is already planned, yet the room is gone: the delayed call does not keep it
    // alive, and when due it finds nothing to ask for.
    EXPECT_TRUE(weak.expired());
    service.clear();
    Runtime::get().advance(12);
    EXPECT_EQ(service.count("GetRoomInfo"), 0u);
}

// ---- the player list ----

class PlayerListTest : public RoomTest {
protected:
    void SetUp() override {
        // The base has to run first, because it creates the widget stubs that the next line
        // changes.
        RoomTest::SetUp();
        widgets->on.playerListOf = [this](const std::shared_ptr<GpuScene>& screen) -> Room::PlayerListAdder {
            // Looks the screen up without adding it. Null tells the room that this screen has no
            // player list.
            if (!screen || !lists.count(screen.get())) return nullptr;
            // The address stays valid while other screens are added, since a map does not move its
            // entries. An adder kept from an earlier screen can therefore still be used.
            auto* list = &lists[screen.get()];
            return [list](const UserPtr& u) {
                list->push_back(u->id);
                return true;
            };
        };
    }
    std::shared_ptr<GpuScene> screen(bool withList) {
        auto s = std::make_shared<GpuScene>();
        // Naming the key creates an empty list, and this entry is what marks a screen as having
        // one.
        if (withList) lists[s.get()];
        screens.push_back(s);
        return s;
    }
    std::map<GpuScene*, std::vector<int>> lists;
    // Keeps the screens alive for the whole test, so the addresses used as keys in `lists` cannot
    // be reused by a later screen.
    std::vector<std::shared_ptr<GpuScene>> screens;
};

TEST_F(PlayerListTest, UsersGoToTheListOfTheScreenWhereTheirFetchStarted) {
    auto waiting = screen(true);
    SceneController::state().currentScene = waiting;
    bool completedBeforeLastAdded = false;
    // Notes how many users are in the list when the handler runs. Two out of three shows that
    // completion comes before the last user is added, so a handler must not count on a full list.
    auto room = Room::create(xml(seats({5, 11, 12})), [&] { completedBeforeLastAdded = lists[waiting.get()].size() == 2; });
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    // The screen changes while the fetches are out: each goes to the list it started with.
    service.answer("GetUserData", userRow(12));
    service.answer("GetUserData", userRow(11));
    SceneController::state().currentScene = screen(true);
    service.answer("GetUserData", userRow(5));
    EXPECT_EQ(lists[waiting.get()], (std::vector<int>{12, 11, 5}));
    EXPECT_TRUE(completedBeforeLastAdded);
}

TEST_F(PlayerListTest, WithoutAListAtTheStartTheCurrentScreensListTakesTheUser) {
    SceneController::state().currentScene = screen(false);
    auto room = Room::create(xml(seats({5, 11})));
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    auto waiting = screen(true);
    SceneController::state().currentScene = waiting;
    service.answer("GetUserData", userRow(11)); // started on the list-less screen
    EXPECT_EQ(lists[waiting.get()].front(), 11);
}

TEST_F(PlayerListTest, RetriesEverySecondUntilAListIsThere) {
    SceneController::state().currentScene = screen(false);
    auto room = build(seats({5, 11}));
    // One delayed call for each of the two users, as no list took them. Each try that fails plans
    // its successor, so there are still two after three seconds.
    EXPECT_EQ(dravik::tools::Quick::pendingCallCount(), 2u);
    Runtime::get().advance(3.1);
    EXPECT_EQ(dravik::tools::Quick::pendingCallCount(), 2u);
    auto waiting = screen(true);
    SceneController::state().currentScene = waiting;
    // The tries at one, two and three seconds have failed; the one at four seconds falls within
    // 3.1 + 1.05 = 4.15.
    Runtime::get().advance(1.05);
    std::vector<int> shown = lists[waiting.get()];
    // Sorted because the order in which the two calls come due does not matter here.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{5, 11}));
    EXPECT_EQ(dravik::tools::Quick::pendingCallCount(), 0u);
}

TEST_F(PlayerListTest, ARetryNeverReachesTheListOfALaterRoom) {
    SceneController::state().currentScene = screen(false);
    auto first = build(seats({5, 11}));
    ASSERT_EQ(dravik::tools::Quick::pendingCallCount(), 2u);

    // The next match: a new room, and its waiting room with a list.
    auto second = Room::create(xml(seats({5, 21})));
    auto waiting = screen(true);
    SceneController::state().currentScene = waiting;
    Runtime::get().advance(1.05);
    EXPECT_TRUE(lists[waiting.get()].empty());
    EXPECT_EQ(dravik::tools::Quick::pendingCallCount(), 0u); // the old retries have stopped

    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    answerUsers();
    EXPECT_EQ(lists[waiting.get()], (std::vector<int>{21, 5}));

    // An old room's late reply does not join the new list either.
    first->updateFromXML(xml(seats({5, 11, 33})));
    answerUsers();
    EXPECT_EQ(lists[waiting.get()], (std::vector<int>{21, 5}));
}

// ---- ending the match ----

TEST_F(RoomTest, UploadScoreSendsItsRequestsOneAfterTheOther) {
    // Set before building, so the room is ranked and the upload says so.
    Room::state().mode = Room::MODE_VERSUS;
    auto room = build(seats({5, 12}), questionSet({{1, 1}, {2, 1}, {3, 1}}));
    room->questions[0]->selectedAnswer = "C";
    room->questions[1]->selectedAnswer = "B";
    // Signs the player in again with a known balance of 100, so that a change made by the reply is
    // visible.
    me = User::create(xml(row({{"ID", "5"}, {"Username", "me"}, {"LifetimeScore", "100"}})), nullptr, true);
    service.clear();
    bool completed = false;
    room->uploadScore(3100, [&] { completed = true; });
    EXPECT_EQ(room->localUserScore, 3100);
    ASSERT_EQ(service.ops(), std::vector<std::string>{"SendQuestionStats"});
    // The first question was answered with C, code 0, the second with B, code 2, and the third not
    // at all, -1.
    EXPECT_EQ(service.sent()[0].param("answers"), "0,2,-1");
    EXPECT_EQ(service.sent()[0].param("userid"), "5");
    EXPECT_EQ(service.sent()[0].param("questionSet"), "61");

    // An error in the statistics reply must not stop the chain, or the score itself would be lost.
    service.answer("SendQuestionStats", reply({row({{"Error", "whatever"}})}));
    ASSERT_EQ(service.ops().size(), 2u);
    const auto& complete = service.sent()[1];
    EXPECT_EQ(complete.op(), "CompleteQuestionSet");
    EXPECT_EQ(complete.param("questionSet"), "61");
    EXPECT_EQ(complete.param("user"), "5");
    EXPECT_EQ(complete.param("score"), "3100");
    EXPECT_EQ(complete.param("isRanked"), "true");

    service.answer("CompleteQuestionSet", reply({row({{"ID", "5"}, {"Username", "me"}, {"LifetimeScore", "131"}})}));
    // The reply updates the signed-in user object in place, so holders of `me` see the new balance
    // of 131.
    EXPECT_EQ(me->coins, 131);
    ASSERT_EQ(service.ops().size(), 3u);
    EXPECT_EQ(service.ops()[2], "GetRoomInfo");
    EXPECT_FALSE(completed);
    // The final re-read of the seats ends the chain. The handler runs after it, so a caller finds
    // the opponents' final scores and completion marks.
    service.answer("GetRoomInfo", reply({seat(5, 3100, "", true), seat(12, 2000, "", true)}));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(room->isComplete());
}

TEST_F(RoomTest, AnErrorReplyToTheUploadKeepsTheSignedInPlayer) {
    me = User::create(xml(row({{"ID", "5"}, {"LifetimeScore", "800"}, {"FiftyFifty", "2"}})), nullptr, true);
    auto room = build(seats({5}));
    room->uploadScore(10, nullptr);
    service.answer("SendQuestionStats", "<root/>");
    // An error row carries no user data. Applying it would set the id, coins and helpers to zero,
    // so it is skipped, and the room is still re-read afterwards.
    service.answer("CompleteQuestionSet", reply({row({{"Error", "Room not found."}})}));
    EXPECT_EQ(me->id, 5);
    EXPECT_EQ(me->coins, 800);
    EXPECT_EQ(me->fiftyfifties, 2);
    EXPECT_EQ(service.count("GetRoomInfo"), 1u);
}

TEST_F(RoomTest, LeavingClosingAndFilling) {
    Save::data("username", platform::core::Value("me"));
    // Saved under "password" plus the user name "me", and sent as the token when the player exits.
    Save::data("passwordme", platform::core::Value("pw"));
    Room::state().mode = Room::MODE_GROUP_RANKED;
    auto room = build(seats({5, 12}), questionSet({{1, 1}, {1, 1}}));
    room->questions[1]->selectedAnswer = "A";
    service.clear();

    modeltest::XMLPtr exitReply;
    // Score and answers go out in a single request, unlike the chain of uploadScore(), and the
    // reply is handed to the caller. The answer text "-1,1" stands for one question left open and
    // one answered with A.
    room->leaveAndUpload(450, [&](modeltest::XMLPtr r) { exitReply = r; });
    EXPECT_EQ(room->localUserScore, 450);
    const auto& exit = service.sent().at(0);
    EXPECT_EQ(exit.op(), "ExitApplication");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"userid", "5"}, {"roomid", "61"}, {"score", "450"}, {"isRanked", "true"}, {"statString", "-1,1"},
             {"token", "pw"}})
        EXPECT_EQ(exit.param(key), value) << key;
    service.answer("ExitApplication", userRow(5));
    EXPECT_TRUE(exitReply);

    bool left = false;
    room->leave([&] { left = true; });
    const auto& leave = service.sent().at(1);
    EXPECT_EQ(leave.op(), "LeaveRoom");
    EXPECT_EQ(leave.param("roomid"), "61");
    EXPECT_EQ(leave.param("isRanked"), "true");
    service.answer("LeaveRoom", "<root/>");
    EXPECT_TRUE(left);

    room->close();
    EXPECT_EQ(service.sent().at(2).param("questionSet"), "61");
    // close() sends the request that fill() sends too, but applies the reply: the room grows to
    // three seats and fetches the new user 13.
    service.answer("FillRoom", reply({seat(5), seat(12), seat(13)}));
    EXPECT_EQ(room->seats, 3);
    EXPECT_EQ(answerUsers(), std::vector<int>{13});

    modeltest::XMLPtr filled;
    room->fill([&](modeltest::XMLPtr r) { filled = r; });
    service.answer("FillRoom", seats({5}));
    ASSERT_TRUE(filled);
    // The last reply has one seat, so a count still at three proves that the room ignored it.
    EXPECT_EQ(room->seats, 3); // `fill` only hands the reply on
}

// ---- category bars ----

TEST_F(RoomTest, PerformanceBarsPerCategory) {
    struct Made {
        int category, percent;
        double scaleY;
        bool versus;
    };
    std::vector<Made> made;
    // Records what the room asks for and returns a plain sprite, so that the placing done by the
    // room can be checked below.
    widgets->on.makePerformanceBar = [&](const Room::ContainerPtr& parent, int category, int percent, double scaleY,
                                         bool versus) -> Room::DisplayObjectPtr {
        made.push_back({category, percent, scaleY, versus});
        auto bar = std::make_shared<platform::display::Sprite>();
        parent->addChild(bar);
        return bar;
    };
    // Categories in order of appearance 4, 2, 4, 6 (multiplier 0), 2.
    auto room = build(seats({5}), questionSet({{4, 1}, {2, 1}, {4, 1}, {6, 0}, {2, 2}}));
    // The points have to be set before answer(), which takes them over as the question's score.
    auto win = [&](size_t i, int points) {
        room->questions[i]->possiblePoints = points;
        room->questions[i]->answer(true);
    };
    win(0, 1000); // category 4: 1000 of 4000
    win(2, 999);  //             1999 of 4000 -> 49 (whole part)
    // Category 2 holds questions with multipliers 1 and 2, so 2000 + 4000 = 6000 can be won. 2000
    // of that is 33.3 %, cut to 33.
    win(1, 2000); // category 2: 2000 of 6000 -> 33
    auto parent = std::make_shared<platform::display::Sprite>();
    auto bars = room->generatePerformanceBars(parent, 0.5, 100, 700, 150, true);
    ASSERT_EQ(made.size(), 3u);
    // The bars go by category number, not by order of appearance: 2, 4, 6.
    EXPECT_EQ(made[0].category, 2);
    EXPECT_EQ(made[0].percent, 33);
    EXPECT_EQ(made[1].category, 4);
    EXPECT_EQ(made[1].percent, 49);
    EXPECT_EQ(made[2].category, 6);
    // Category 6 has nothing to win, its maximum being 0, so its percentage is set to 0 without a
    // division.
    EXPECT_EQ(made[2].percent, 0);
    EXPECT_EQ(made[0].scaleY, 0.5);
    EXPECT_TRUE(made[2].versus);
    ASSERT_EQ(bars.size(), 3u);
    for (size_t i = 0; i < bars.size(); ++i) {
        // The first bar stands at 100 and each next one 150 further right: 100, 250, 400.
        EXPECT_EQ(bars[i]->x(), 100 + 150.0 * i);
        EXPECT_EQ(bars[i]->y(), 700);
    }
    EXPECT_EQ(parent->numChildren(), 3);
    // Three questions were won out of five; the count is taken over questions, not points.
    EXPECT_EQ(room->correct(), "3/5");
}

// ---- replies after the room is gone ----

TEST_F(RoomTest, RepliesForALeftRoomTouchNothingFreed) {
    bool completed = false;
    Room::create(xml(seats({5, 12})), [&] { completed = true; });
    auto pending = Room::state().current;
    pending->pingDB(true);
    // Leaving does not call back the requests already out: the question set and the poll are still
    // pending and will be answered below.
    pending->leave();
    service.answer("LeaveRoom", "<root/>");
    // The menu clears the current room; nothing else holds it.
    Room::state().current.reset();
    std::weak_ptr<Room> weak = pending;
    pending.reset();
    EXPECT_FALSE(weak.expired()); // the requests still out hold it

    // The late replies run through the usual chain of questions, re-read and users, on a room that
    // is no longer current. The handler still runs at its end, so it has to cope with a match that
    // is already over.
    service.answer("GetQuestionSetByID", questionSet({{1, 1}}));
    service.answer("GetRoomInfo", seats({5, 12, 13}));
    answerUsers();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Room::state().current); // the late room never becomes current again
    service.clear();
    // Longer than the five seconds between polls, so a poll that survived the room would show up
    // in the count.
    Runtime::get().advance(6);
    // Its poll goes on only while somebody holds it: once the replies are in, nobody does.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(service.count("GetRoomInfo"), 0u);
}

} // namespace
