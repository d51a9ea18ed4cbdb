#include "architecture/game/Achievement.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/ServiceModel.h"
#include "architecture/game/User.h"
#include "dravik/network/HTTP.h"
#include "model/ModelTestSupport.h"

using namespace architecture::game;
using architecture::Database;
using modeltest::pumpUntil;
using modeltest::Standin;
using platform::core::Log;
using platform::core::Value;

namespace {

class StandinMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        ASSERT_TRUE(standin.started);
        // The service client reads the model as the game connects it.
        architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
        // A new player signs up; the reply makes the current user and issues the credential.
        Database::registerUser(Value("modeltester"), [](modeltest::XMLPtr reply) { User::create(reply, nullptr, true); });
        ASSERT_TRUE(pumpUntil([] { return User::state().current != nullptr; }));
        ASSERT_GT(User::state().current->id, 0);
        ASSERT_FALSE(User::localStoredPassword().isAbsent());
        standin.server.clearRequests();
    }
    void TearDown() override {
        standin.server.release();
        pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; }, 5);
        platform::core::Reset::all();
    }
    // Runs a few frames, each after the replies on their way (not the held ones) are in.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::net::HttpClient::get().settleLoopback();
            platform::net::HttpClient::get().wait(2);
            platform::core::Runtime::get().frame();
        }
    }
    size_t sentCount(const std::string& op) const { return standin.server.requests(op).size(); }

    Standin standin;
};

TEST_F(StandinMatchTest, PracticeMatchFromJoinToUpload) {
    bool joined = false;
    Room::practice([&] { joined = true; }, 3);
    ASSERT_TRUE(pumpUntil([&] { return joined; }));
    auto room = Room::state().current;
    ASSERT_TRUE(room);
    EXPECT_EQ(standin.ops(), (std::vector<std::string>{"JoinRoom", "GetQuestionSetByID", "GetUserData"}));
    auto join = standin.server.requests("JoinRoom").at(0).params;
    EXPECT_NE(std::find(join.begin(), join.end(), std::make_pair(std::string("categoryID"), std::string("3"))),
              join.end());
    EXPECT_EQ(room->categoryID, 3);
    EXPECT_EQ(room->seats, 1);
    ASSERT_EQ(room->questions.size(), 10u);
    for (size_t i = 0; i < room->questions.size(); ++i) {
        EXPECT_EQ(room->questions[i]->categoryID, 3);
        EXPECT_EQ(room->questions[i]->numberInSet, int(i + 1));
    }
    ASSERT_EQ(room->users.size(), 1u);
    EXPECT_EQ(room->users[0]->id, User::state().current->id);
    EXPECT_TRUE(room->isFull());
    EXPECT_FALSE(room->isRanked());

    // Play: the even questions right, the odd ones wrong, the last one timed out.
    auto me = User::state().current;
    me->score = 0;
    int total = 0;
    for (size_t i = 0; i < room->questions.size(); ++i) {
        auto q = room->questions[i];
        Question::state().current = q;
        auto answers = q->getAnswers();
        ASSERT_GE(answers.size(), 1u);
        if (i == 9) continue;
        bool right = i % 2 == 0;
        std::string pick = right ? *q->correctAnswer : q->incorrectAnswers[i % 3].value_or("");
        q->selectedAnswer = pick;
        q->possiblePoints = q->maxScore() / 2;
        if (q->checkAnswer(pick)) me->score += q->possiblePoints;
        q->answer(q->checkAnswer(pick));
        total += q->score();
    }
    ASSERT_TRUE(pumpUntil([&] { return sentCount("UpdateScore") == 9; }));
    EXPECT_EQ(room->correct(), "5/10");
    EXPECT_EQ(me->score, total);

    const int coinsBefore = me->coins;
    standin.server.hold("SendQuestionStats");
    standin.server.hold("CompleteQuestionSet");
    const size_t roomReadsBefore = sentCount("GetRoomInfo");
    bool uploaded = false;
    room->uploadScore(total, [&] { uploaded = true; });

    // One request at a time: the next goes out only after the previous reply is in.
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("SendQuestionStats") == 1; }));
    frames(30);
    EXPECT_EQ(sentCount("CompleteQuestionSet"), 0u);
    auto stats = standin.server.requests("SendQuestionStats").at(0).params;
    std::string answers, userid, questionSet;
    for (const auto& [k, v] : stats) {
        if (k == "answers") answers = v;
        if (k == "userid") userid = v;
        if (k == "questionSet") questionSet = v;
    }
    EXPECT_EQ(userid, std::to_string(me->id));
    EXPECT_EQ(questionSet, std::to_string(room->id()));
    EXPECT_EQ(answers, Question::answerText(room->questions));
    EXPECT_EQ(answers.substr(answers.size() - 3), ",-1");

    standin.server.release("SendQuestionStats");
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("CompleteQuestionSet") == 1; }));
    frames(30);
    EXPECT_EQ(sentCount("GetRoomInfo"), roomReadsBefore);
    standin.server.release("CompleteQuestionSet");
    ASSERT_TRUE(pumpUntil([&] { return uploaded; }));
    EXPECT_EQ(sentCount("GetRoomInfo"), roomReadsBefore + 1);

    // The reply refreshed the signed-in player: the stand-in pays a coin per 100 points.
    EXPECT_EQ(User::state().current, me);
    EXPECT_EQ(me->coins, coinsBefore + total / 100);
    EXPECT_TRUE(room->isComplete());
    EXPECT_EQ(room->localUserScore, total);
}

TEST_F(StandinMatchTest, VersusSeatFilledByTheOpponentAtALaterPoll) {
    standin.service->changeSettings([](standin::Service::Settings& s) { s.botJoinAfterPolls = 2; });
    bool joined = false;
    Room::joinRanked([&] { joined = true; });
    ASSERT_TRUE(pumpUntil([&] { return joined; }));
    auto room = Room::state().current;
    EXPECT_TRUE(room->isRanked());
    EXPECT_EQ(room->seats, 2);
    EXPECT_EQ(room->players.size(), 1u); // the empty seat at the end is dropped
    EXPECT_EQ(room->users.size(), 1u);
    EXPECT_FALSE(room->isFull());
    EXPECT_EQ(room->topOpponent, nullptr);

    int polls = 0;
    room->pingDB(true, [&] { ++polls; });
    ASSERT_TRUE(pumpUntil([&] { return polls == 1; }));
    EXPECT_FALSE(room->isFull()); // the first poll finds the seat still empty
    ASSERT_TRUE(pumpUntil([&] { return room->isFull(); }, 20));
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(sentCount("GetRoomInfo"), 2u);
    ASSERT_EQ(room->users.size(), 2u);
    auto opponent = room->topOpponent;
    ASSERT_TRUE(opponent);
    EXPECT_NE(opponent->id, User::state().current->id);
    EXPECT_EQ(room->getPlayerByID(opponent->id)->id, opponent->id);
    EXPECT_TRUE(opponent->displayName.has_value());
    room->stopPing();

    // The opponent's photo is downloaded from the service's link and announced.
    ASSERT_TRUE(opponent->photo.has_value());
    EXPECT_FALSE(opponent->photoFileName.empty());
    const bool loadedAlready = opponent->photoLoaded; // listeners test the flag first
    int announced = 0;
    opponent->addEventListener(User::PHOTO_LOADED, [&](platform::display::Event&) { ++announced; });
    ASSERT_TRUE(pumpUntil([&] { return opponent->photoLoaded; }));
    EXPECT_EQ(announced, loadedAlready ? 0 : 1);
}

TEST_F(StandinMatchTest, RepliesAfterTheRoomWasLeft) {
    // The question set is still on its way when the player leaves and the menu clears the room.
    standin.server.hold("GetQuestionSetByID");
    bool joined = false;
    Room::practice([&] { joined = true; }, 2);
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("GetQuestionSetByID") == 1; }));
    std::weak_ptr<Room> weak = Room::state().current;
    bool left = false;
    Room::state().current->leave([&] { left = true; });
    ASSERT_TRUE(pumpUntil([&] { return left; }));
    Room::state().current.reset();
    standin.server.release("GetQuestionSetByID");
    ASSERT_TRUE(pumpUntil([&] { return joined; }));
    EXPECT_FALSE(Room::state().current);

    // A poll that answers after the room is gone from every screen.
    bool rejoined = false;
    Room::practice([&] { rejoined = true; }, 2);
    ASSERT_TRUE(pumpUntil([&] { return rejoined; }));
    auto polled = Room::state().current;
    std::weak_ptr<Room> weakPolled = polled;
    standin.server.hold("GetRoomInfo");
    bool updated = false;
    polled->pingDB(true, [&] { updated = true; });
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("GetRoomInfo") == 1; }));
    polled->leave();
    Room::state().current.reset();
    polled.reset();
    standin.server.release("GetRoomInfo");
    ASSERT_TRUE(pumpUntil([&] { return updated && dravik::network::HTTP::pendingCount() == 0; }));
    platform::core::Runtime::get().advance(6);
    frames(10);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakPolled.expired());
    EXPECT_EQ(sentCount("GetRoomInfo"), 1u);
}

TEST_F(StandinMatchTest, ProfileOperationsReadTheServicesReplies) {
    auto me = User::state().current;
    // Levels: a new player is level 1 with no experience.
    PlayerLevelThreshold::load();
    ASSERT_TRUE(pumpUntil([] { return !PlayerLevelThreshold::state().list.empty(); }));
    EXPECT_EQ(me->level, 1);
    EXPECT_EQ(PlayerLevelThreshold::scoreForCurrent(), 0);
    EXPECT_EQ(User::pointsToNextLevel(), PlayerLevelThreshold::scoreForNext());
    EXPECT_GT(PlayerLevelThreshold::scoreForNext(), 0);

    // Achievements: loaded for this player; a stage completes at the service with its message.
    bool loaded = false;
    me->loadAchievements([&](const std::vector<std::shared_ptr<Achievement>>&) { loaded = true; });
    ASSERT_TRUE(pumpUntil([&] { return loaded; }));
    ASSERT_EQ(me->achievements.size(), 8u);
    EXPECT_EQ(me->achievements[0]->name, "Gladiator");
    EXPECT_EQ(me->achievements[0]->userID, me->id);
    std::string message;
    EXPECT_TRUE(me->checkAchievementForRankUp("Genius", 5, [&](const std::string& m) { message = m; }));
    ASSERT_TRUE(pumpUntil([&] { return !message.empty(); }));
    EXPECT_NE(message.find("Genius"), std::string::npos) << message;
    bool reloaded = false;
    me->loadAchievements([&](const std::vector<std::shared_ptr<Achievement>>&) { reloaded = true; });
    ASSERT_TRUE(pumpUntil([&] { return reloaded; }));
    EXPECT_EQ(me->achievements[1]->rank, 1);

    // Search: other players only, each a user of its own.
    std::optional<std::vector<UserPtr>> found;
    User::search("packet", [&](std::vector<UserPtr> users) { found = std::move(users); });
    ASSERT_TRUE(pumpUntil([&] { return found.has_value(); }));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0]->displayName, "Packet Pat");
    EXPECT_TRUE((*found)[0]->isFriend);
    found.reset();
    User::search("nobody-by-this-name", [&](std::vector<UserPtr> users) { found = std::move(users); });
    ASSERT_TRUE(pumpUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(found->empty());

    // A friend request shows in the friend list as awaiting confirmation.
    const int other = standin.service->userIdByName("vorlap_house").value_or(0);
    bool added = false;
    me->addFriend(other, [&] { added = true; });
    ASSERT_TRUE(pumpUntil([&] { return added; }));
    std::vector<UserPtr> friends;
    me->getFriends([&](modeltest::XMLPtr reply) {
        for (const auto& row : reply->children()) friends.push_back(User::create(row));
    });
    ASSERT_TRUE(pumpUntil([&] { return !friends.empty(); }));
    EXPECT_EQ(friends[0]->id, other);
    EXPECT_EQ(friends[0]->friendStatus, User::STATUS_AWAITING_CONFIRMATION);
    EXPECT_FALSE(friends[0]->isFriend);

    // A new display name comes back into the signed-in player.
    bool renamed = false;
    me->updateDisplayName("Model Tester", [&] { renamed = true; });
    ASSERT_TRUE(pumpUntil([&] { return renamed; }));
    EXPECT_EQ(User::state().current->displayName, "Model Tester");

    // The stored credential is the one the service issued at registration.
    EXPECT_EQ(User::localStoredPassword().asText(), standin.service->credentialOf("modeltester").value_or("?"));
}

} // namespace
