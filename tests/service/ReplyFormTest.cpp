// What each kind of operation does with its reply: raw, dropped, and the operations' own steps.
#include "platform/core/Log.h"
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::Model;
using platform::core::Log;

namespace {

// Plays the service's part by hand: a test calls a Database operation, takes the request it left
// in `capture`, and calls that request's callback with a parsed reply or with null. What the
// caller's own function then receives shows how the operation treats its reply. The tests call the
// callbacks themselves, so they decide when a reply comes and what is in it. Log capture is
// switched on and emptied before each test, because one of the tests looks for a logged message.
class ReplyFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        Log::clearCaptured();
    }
    void TearDown() override { platform::core::Reset::all(); }
    Capture capture;
};

TEST_F(ReplyFormTest, RawRepliesReachTheCallerUnchanged) {
    XMLPtr got;
    Database::getUserData(7, [&](XMLPtr r) { got = r; });
    auto reply = xml("<Result><row ID=\"7\"/></Result>");
    capture.last().callback(reply);
    // Compares pointers, so the very node given to the transport's callback has to come through,
    // not an equal copy.
    EXPECT_EQ(got, reply);
}

// A raw operation does not filter on the Error attribute, so its caller has to look for the
// refusal in the reply itself.
TEST_F(ReplyFormTest, ErrorRowsReachRawCallersToo) {
    XMLPtr got;
    Database::registerUser("taken", [&](XMLPtr r) { got = r; });
    auto reply = xml("<Result><row Error=\"That username is already taken.\"/></Result>");
    capture.last().callback(reply);
    EXPECT_EQ(got, reply);
}

TEST_F(ReplyFormTest, OptionalCallbacksLeftOutStillGiveTheTransportAHandler) {
    Database::getUserAchievements(7);
    Database::joinRoom(7, 1, 0, 0, true);
    Database::rejectInvite(3);
    for (const auto& s : capture.sent()) {
        // Calling an empty std::function would throw, so its presence is asserted before the two
        // calls.
        ASSERT_TRUE(s.callback);
        s.callback(xml("<Result/>")); // does nothing, and does not throw
        s.callback(nullptr);
    }
}

TEST_F(ReplyFormTest, DroppedRepliesCallTheFunctionWithoutArguments) {
    // The lambdas fix the other arguments of each operation, so that operations with different
    // parameter lists fit in one table and the loop only supplies the function. requestRematch is
    // there twice, once for each value of its flag.
    const std::vector<std::function<void(Database::OnComplete)>> dropped = {
        [](auto f) { Database::changeIcon(7, 1, f); },
        [](auto f) { Database::addFriend(7, 8, f); },
        [](auto f) { Database::rejectFriend(7, 8, f); },
        [](auto f) { Database::leaveRoom(7, 1, false, f); },
        [](auto f) { Database::updateScore(1, 7, 100, 100, f); },
        [](auto f) { Database::uploadStats("0", f); },
        [](auto f) { Database::notifyOnGameComplete(7, "c", 1, f); },
        [](auto f) { Database::requestRematch(true, f); },
        [](auto f) { Database::requestRematch(false, f); },
        [](auto f) { Database::invite(1, 7, 8, f); },
        [](auto f) { Database::notifyUsers(7, "c", "m", 0, f); },
        [](auto f) { Database::uploadQuestion(7, "q", "a", "b", "c", "d", 1, 1, "", f); },
    };
    for (size_t i = 0; i < dropped.size(); ++i) {
        SCOPED_TRACE(i);
        int calls = 0;
        // Without this, an operation that sent nothing would be tested with the request of the
        // entry before it.
        capture.clear();
        dropped[i]([&] { ++calls; });
        // The row carries an Error to show that the content of the reply makes no difference: the
        // function runs all the same.
        capture.last().callback(xml("<Result><row Error=\"whatever\"/></Result>"));
        EXPECT_EQ(calls, 1);
        capture.last().callback(nullptr); // a reply left out calls it the same way
        EXPECT_EQ(calls, 2);
        // Without a function nothing runs and nothing breaks.
        capture.clear();
        dropped[i](nullptr);
        capture.last().callback(xml("<Result/>"));
    }
}

TEST_F(ReplyFormTest, CancelTransferIgnoresItsReply) {
    Database::cancelTransfer(7, "c");
    ASSERT_TRUE(capture.last().callback);
    capture.last().callback(xml("<Result/>"));
}

TEST_F(ReplyFormTest, OnlyLoginPassesAFailureFunction) {
    int failures = 0;
    // The reply handler is left null, as only the failure path is run.
    Database::login("player1", "c", nullptr, [&] { ++failures; });
    ASSERT_TRUE(capture.last().onFailure);
    capture.last().onFailure();
    EXPECT_EQ(failures, 1);
}

// The consume operations count down whatever the service answers, then call on.
TEST_F(ReplyFormTest, ConsumeRepliesCountDownEvenOnAnError) {
    std::vector<Model::Powerup> spent;
    testsupport::StubModel::install()->on.powerupConsumed = [&](Model::Powerup p) { spent.push_back(p); };
    int done = 0;
    Database::consumeFreeze([&] { ++done; });
    capture.last().callback(xml("<Result><row Error=\"You have none left.\"/></Result>"));
    Database::consume5050([&] { ++done; });
    capture.last().callback(xml("<Result><row ID=\"7\"/></Result>"));
    Database::consume5050(); // no function given
    capture.last().callback(xml("<Result/>"));
    // Three requests give two calls, as the last one had no function, yet `spent` below has three
    // entries. The countdown depends neither on the caller's function nor on what the reply says.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(spent, (std::vector<Model::Powerup>{Model::Powerup::Freeze, Model::Powerup::FiftyFifty,
                                                  Model::Powerup::FiftyFifty}));
}

TEST_F(ReplyFormTest, ShowStatsHandsOnItsReplyAfterCountingDown) {
    std::vector<std::string> steps;
    testsupport::StubModel::install()->on.powerupConsumed = [&](Model::Powerup p) {
        // Any other kind of powerup leaves "wrong kind" in the list, so the single comparison at
        // the end checks the kind as well as the order.
        steps.push_back(p == Model::Powerup::ShowStats ? "count" : "wrong kind");
    };
    XMLPtr got;
    Database::consumeAudience([&](XMLPtr r) {
        got = r;
        steps.push_back("handler");
    });
    auto reply = xml("<Result><QuestionStats Correct_Answer=\"55\" Wrong_Answer_1=\"15\"/></Result>");
    capture.last().callback(reply);
    EXPECT_EQ(got, reply);
    // The countdown has to come before the handler, and each of them just once.
    EXPECT_EQ(steps, (std::vector<std::string>{"count", "handler"}));
}

TEST_F(ReplyFormTest, ConsumeWithoutAPowerupBarStillCallsOn) {
    int done = 0;
    Database::consumeFreeze([&] { ++done; }); // no model installed: nothing to count down locally
    capture.last().callback(xml("<Result/>"));
    EXPECT_EQ(done, 1);
}

// A reply to getAppVar and the string its caller should get. An empty optional means that the
// handler must not run at all, which is not the same as running with an empty string.
struct AppVarCase {
    const char* reply;
    std::optional<std::string> handed;
};

TEST_F(ReplyFormTest, AppVarHandsOnTheFirstChildsValue) {
    // Only the first child counts, whatever its element is called: in the first case "abc" is
    // taken and "second" passed over. A first child without a Value gives an empty string, while a
    // reply without children, or no reply, leaves the handler uncalled.
    const std::vector<AppVarCase> cases = {
        {"<Result><row Name=\"FacebookSecret\" Value=\"abc\"/><row Value=\"second\"/></Result>", "abc"},
        {"<Result><row Name=\"FacebookSecret\"/></Result>", ""},
        {"<Result><other Value=\"any name\"/></Result>", "any name"},
        {"<Result/>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::optional<std::string> got;
        Database::getAppVar("FacebookSecret", [&](const std::string& v) { got = v; });
        // A case without any text passes null to the callback instead of parsing.
        capture.last().callback(*c.reply ? xml(c.reply) : nullptr);
        EXPECT_EQ(got, c.handed);
    }
}

TEST_F(ReplyFormTest, FillRoomHandsItsReplyWhenAsked) {
    XMLPtr got;
    Database::fillRoom(12, [&](XMLPtr r) { got = r; });
    auto reply = xml("<Result><row QuestionSetID=\"12\"/></Result>");
    capture.last().callback(reply);
    EXPECT_EQ(got, reply);
    // With the handler left out, the recorded callback must still be there to be called.
    Database::fillRoom(12);
    capture.last().callback(reply);
}

// One reply to updateDisplayName. `handedOn` decides two expectations: whether the caller's
// handler runs, and whether the error message stays out of the log.
struct DisplayNameCase {
    const char* what;
    const char* reply;
    bool handedOn;
};

// A refused change must not reach the player's data: the service reports the refusal on a row,
// so the rows are tested as well as the reply element itself.
TEST_F(ReplyFormTest, DisplayNameChangeStopsOnAnError) {
    const std::vector<DisplayNameCase> cases = {
        {"accepted", "<Result><row ID=\"7\" DisplayName=\"Ada\"/></Result>", true},
        {"refused on the first row", "<Result><row Error=\"That display name is already taken.\"/></Result>", false},
        {"refused on a later row", "<Result><row ID=\"7\"/><row Error=\"No.\"/></Result>", false},
        {"refused on the reply element", "<Result Error=\"No.\"><row ID=\"7\"/></Result>", false},
        {"an empty Error is no refusal", "<Result Error=\"\"><row ID=\"7\" Error=\"\"/></Result>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The accepted cases expect no message, so one logged by an earlier case must not be left
        // over.
        Log::clearCaptured();
        int handed = 0;
        Database::updateDisplayName(7, "c", "Ada", [&](XMLPtr) { ++handed; });
        capture.last().callback(xml(c.reply));
        EXPECT_EQ(handed, c.handedOn ? 1 : 0);
        // Handing on and logging exclude each other: an accepted reply gives one call and no
        // message, a refused one gives no call and the message.
        EXPECT_EQ(Log::capturedContains("Error updating display name."), !c.handedOn);
    }
}

} // namespace
