// The service client through the real HTTP transport against the stand-in service on loopback.
#include "architecture/XMLHelper.h"
#include "architecture/game/XMLClass.h"
#include "platform/core/Log.h"
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::XMLHelper;
using architecture::game::XMLClass;
using platform::core::Log;

namespace {

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Capturing starts before the first request because tests search these lines for leaked
        // secrets and for an error text; clearing drops lines left by earlier tests.
        Log::capture(true);
        Log::clearCaptured();
        // The member `standin` is constructed before SetUp runs. A fatal failure here makes the
        // framework skip the test body, so no test waits for replies from a service that did not
        // start.
        ASSERT_TRUE(standin.started);
    }
    // Runs while `standin` still exists, since members are destroyed only after TearDown.
    void TearDown() override { platform::core::Reset::all(); }

    // Sends through `send` and waits for the reply handed to the callback it gets.
    XMLPtr await(const std::function<void(Database::XMLHandler)>& send) {
        // The result and the flag are shared with the callback, so a reply that arrives after the
        // wait has given up still writes to live memory and not to a dead stack frame.
        auto got = std::make_shared<XMLPtr>();
        auto arrived = std::make_shared<bool>(false);
        send([got, arrived](XMLPtr r) {
            *got = r;
            *arrived = true;
        });
        // This failure is not fatal: the caller then gets a null reply, which is why tests check
        // the pointer before they read from it.
        EXPECT_TRUE(pumpUntil([arrived] { return *arrived; })) << "no reply";
        return *got;
    }
    // For operations whose callback carries no reply. It returns whether the callback came in time
    // and leaves the verdict to the caller.
    bool awaitDone(const std::function<void(Database::OnComplete)>& send) {
        auto done = std::make_shared<bool>(false);
        send([done] { *done = true; });
        return pumpUntil([done] { return *done; });
    }

    // A missing attribute reads as 0, so the checks for IDs above 0 also catch absence. An
    // attribute that is present but not numeric makes std::stoi throw.
    static int number(const XMLPtr& e, const std::string& name, size_t index = 0) {
        return std::stoi(XMLClass::getAttribute(e, name, index).value_or("0"));
    }

    Standin standin;
};

TEST_F(LoopbackTest, RegisterSignInPlayAPracticeRoundAndReadTheUpdatedPlayer) {
    // Register: the reply's row carries the new player and the device credential.
    XMLPtr reg = await([](auto cb) { Database::registerUser("loopback01", cb); });
    ASSERT_TRUE(reg);
    ASSERT_FALSE(XMLHelper::getError(reg)) << *XMLHelper::getError(reg);
    const std::string credential = XMLClass::getAttribute(reg, "Password").value_or("");
    const int id = number(reg, "ID");
    // An empty credential would be found at position 0 of every log line and make the scan at the
    // end meaningless.
    ASSERT_FALSE(credential.empty());
    ASSERT_GT(id, 0);
    const int coinsBefore = number(reg, "LifetimeScore");
    auto model = testsupport::StubModel::install();
    model->on.storedCredential = [credential] { return Value(credential); };
    // The room and score calls below pass the user ID but not the credential, which the client
    // takes from this stub.
    model->on.currentUserID = [id] { return std::optional<int>(id); };

    // Sign in with the credential the service issued.
    XMLPtr login = await([&](auto cb) { Database::login("loopback01", credential, cb, nullptr); });
    ASSERT_TRUE(login);
    EXPECT_FALSE(XMLClass::isError(login));
    EXPECT_EQ(number(login, "ID"), id);
    EXPECT_EQ(XMLClass::getAttribute(login, "Username"), std::optional<std::string>("loopback01"));

    // Join a one-seat practice room in the routing/switching category.
    XMLPtr room = await([&](auto cb) { Database::joinRoom(id, 1, 4, 0, true, cb); });
    ASSERT_TRUE(room);
    const int roomId = number(room, "QuestionSetID");
    ASSERT_GT(roomId, 0);
    EXPECT_EQ(room->childCount(), 1u);
    EXPECT_EQ(number(room, "UserID"), id);
    EXPECT_EQ(number(room, "CategoryID"), 4);
    // Must be set before the statistics go out: `uploadStats` takes only the answers, so the
    // question set it reports on comes from here.
    model->on.currentRoomID = [roomId] { return std::optional<int>(roomId); };

    // Its question set: ten questions of that category, numbered in order.
    XMLPtr set = await([&](auto cb) { Database::getQuestionSet(roomId, cb); });
    ASSERT_TRUE(set);
    ASSERT_EQ(set->childCount(), 10u);
    for (size_t i = 0; i < set->childCount(); ++i) {
        XMLClass question(set->childAt(i));
        EXPECT_EQ(question.att("Category_ID"), std::optional<std::string>("4"));
        EXPECT_EQ(question.att("Question_No"), std::optional<std::string>(std::to_string(i + 1)));
        EXPECT_FALSE(question.att("Question").value_or("").empty());
        EXPECT_FALSE(question.att("Correct_Answer").value_or("").empty());
    }

    // Three right answers, then the statistics with two time-outs, then completion.
    const std::vector<int> points = {1500, 1200, 900};
    // The score is sent as a running total beside the points of the single answer: 1500, then
    // 2700, then 3600.
    int total = 0;
    for (int p : points) {
        total += p;
        EXPECT_TRUE(awaitDone([&](auto done) { Database::updateScore(roomId, id, total, p, done); }));
    }
    // Ten codes, one per question, with -1 for a time-out at questions 2 and 5. The room's scores
    // read back below skip those places: 1500, 1200 and 900 land on questions 1, 3 and 4, the
    // first three whose code is not -1.
    EXPECT_TRUE(awaitDone([&](auto done) { Database::uploadStats("0,-1,0,2,-1,0,1,1,3,2", done); }));
    XMLPtr completed = await([&](auto cb) { Database::completeQuestionSet(roomId, id, total, false, cb); });
    ASSERT_TRUE(completed);
    EXPECT_FALSE(XMLClass::isError(completed));
    // One coin per hundred points: 3600 / 100 adds 36 to the balance read at registration.
    EXPECT_EQ(number(completed, "LifetimeScore"), coinsBefore + total / 100);

    // The updated player, read back.
    XMLPtr user = await([&](auto cb) { Database::getUserData(id, cb); });
    XMLClass player(user);
    EXPECT_EQ(player.att("ID"), std::optional<std::string>(std::to_string(id)));
    EXPECT_EQ(player.att("LifetimeScore"), std::optional<std::string>(std::to_string(coinsBefore + total / 100)));

    // The room now shows the finished seat, its answers and its points lined up per question.
    XMLPtr after = await([&](auto cb) { Database::getRoomInfo(roomId, cb); });
    EXPECT_EQ(XMLClass::getAttribute(after, "isComplete"), std::optional<std::string>("1"));
    EXPECT_EQ(number(after, "Score"), total);
    EXPECT_EQ(XMLClass::getAttribute(after, "Answers"), std::optional<std::string>("0,-1,0,2,-1,0,1,1,3,2"));
    EXPECT_EQ(XMLClass::getAttribute(after, "Scores"), std::optional<std::string>("1500,0,1200,900,0,0,0,0,0,0,"));

    // No debug line of the whole road shows the credential.
    for (const auto& line : Log::captured()) EXPECT_EQ(line.find(credential), std::string::npos) << line;
}

// Unlike a refused name change, a refused sign-in is handed to the callback, so the caller can
// show the text from the error row.
TEST_F(LoopbackTest, ARefusedSignInCarriesTheServicesText) {
    XMLPtr reply = await([](auto cb) { Database::login("demo_player", "not-the-credential", cb, nullptr); });
    ASSERT_TRUE(reply);
    EXPECT_EQ(XMLHelper::getError(reply), std::optional<std::string>("Invalid username or password."));
}

TEST_F(LoopbackTest, ARefusedDisplayNameChangeDoesNotReachTheHandler) {
    XMLPtr reg = await([](auto cb) { Database::registerUser("loopback02", cb); });
    const std::string credential = XMLClass::getAttribute(reg, "Password").value_or("");
    const int id = number(reg, "ID");
    // "Demo Player" belongs to somebody else: the service refuses it with an error row.
    int handed = 0;
    // Sent without `await`, which would wait for a callback that is not expected. The count means
    // something only once the client is idle and the refusal has been processed.
    Database::updateDisplayName(id, credential, "Demo Player", [&](XMLPtr) { ++handed; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(Log::capturedContains("Error updating display name."));
    // An accepted one does.
    XMLPtr accepted = await([&](auto cb) { Database::updateDisplayName(id, credential, "Loopy", cb); });
    EXPECT_EQ(XMLClass::getAttribute(accepted, "DisplayName"), std::optional<std::string>("Loopy"));
}

TEST_F(LoopbackTest, ATransferCodeNeverShowsInDebugLines) {
    XMLPtr reg = await([](auto cb) { Database::registerUser("loopback03", cb); });
    const std::string credential = XMLClass::getAttribute(reg, "Password").value_or("");
    // A transfer takes two calls: the first sends the credential and no code, the second sends the
    // code and no credential and gets a new password back.
    XMLPtr started = await([&](auto cb) { Database::transferProfile("loopback03", credential, nullptr, cb); });
    const std::string code = XMLClass::getAttribute(started, "Code").value_or("");
    ASSERT_EQ(code.size(), 6u);
    XMLPtr completed = await([&](auto cb) { Database::transferProfile("loopback03", nullptr, code, cb); });
    const std::string fresh = XMLClass::getAttribute(completed, "NewPassword").value_or("");
    ASSERT_FALSE(fresh.empty());
    // The old device's credential is spent: its status check reads "Invalid Credentials".
    XMLPtr status = await([&](auto cb) {
        // The two IDs come from different replies: the transfer's from the starting call, the
        // player's from registration.
        Database::getTransferStatus(number(started, "ID"), number(reg, "ID"), credential, cb);
    });
    EXPECT_EQ(XMLClass::getAttribute(status, "Error"), std::optional<std::string>("Invalid Credentials"));
    for (const auto& line : Log::captured()) {
        EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find(credential), std::string::npos) << line;
        EXPECT_EQ(line.find(fresh), std::string::npos) << line;
    }
}

TEST_F(LoopbackTest, TheStandinSeesEachPathForm) {
    // The stand-in's own log of what arrived (requests in flight together arrive in any order).
    Database::getStoreItems(nullptr);
    Database::getPreviouslyEnteredEvents(6, 0, nullptr);
    Database::getAchievements();
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_EQ(standin.server.requests().size(), 3u);
    // Expects exactly one request for the operation, and returns an empty record when there is
    // none, so the checks below fail by comparison and do not index an empty list.
    auto one = [&](const std::string& op) {
        auto r = standin.server.requests(op);
        EXPECT_EQ(r.size(), 1u) << op;
        return r.empty() ? standin::RequestRecord{} : r[0];
    };
    EXPECT_EQ(one("GetStoreItems").target, "/Services/Vorlap.svc/GetStoreItems/");
    EXPECT_EQ(one("GetAchievements").path, "/Services/Vorlap.svc/GetAchievements/");
    auto events = one("GetPreviouslyEnteredEvents");
    // This path has no closing slash, unlike the two above.
    EXPECT_EQ(events.path, "/Services/Vorlap.svc/GetPreviouslyEnteredEvents");
    auto params = events.params;
    // Sorted because the order of query parameters is not part of the contract.
    std::sort(params.begin(), params.end());
    EXPECT_EQ(params, (std::vector<std::pair<std::string, std::string>>{{"currentEventID", "0"}, {"userid", "6"}}));
}

} // namespace
