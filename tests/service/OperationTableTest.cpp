// Every operation of the service client against the service's protocol table: the exact path,
// the query keys and which key carries the device credential.
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace servicetest;

namespace {

// Calls the client's operations with a capture in place of the network and compares each recorded
// request with a hand-written expectation. `expectedOperations` feeds two tests: one runs every
// call and inspects the URL, keys, handlers and credential, the other compares the same entries by
// position with the client's own `Database::operations()`. A second list of cases pins single
// values as they appear on the wire. The fixture's stub model answers for the stored credential
// and the current user, room and question. This credential text differs from every other argument
// used, so finding it under a key shows that the credential was sent there.
const std::string kCredential = "CRED-7f3a";

// One row of the expectation: what the request must look like and a call that produces it. The
// call must send exactly one request, or the test stops at that row.
struct Expected {
    // Labels failures, must match the client's table, and singles out Login, the one operation
    // expected to carry a failure handler.
    const char* name;
    // Compared literally, ending included: most entries close with a slash and question mark, a
    // few with a slash alone, and GetPreviouslyEnteredEvents with neither.
    const char* path;                 // after the service's base URL
    std::vector<std::string> keys;    // in any order
    // The empty text works as "none" because no operation has a key with an empty name.
    const char* credentialKey;        // "" when the operation carries no credential
    // Arguments may be plain samples, but only the credential argument may be `kCredential`;
    // otherwise the check that no other key carries it would fail.
    std::function<void()> call;
};

// Built once, on the first call, and shared by reference afterwards. The order of the entries
// matters: the table test pairs entry i here with entry i of the client's table, so a new
// operation has to go in at the same place in both.
const std::vector<Expected>& expectedOperations() {
    static const std::vector<Expected> ops = {
        // Sign-in, registration, profile and credential.
        {"Login", "Login/?", {"username", "password"}, "password",
         [] { Database::login("player1", kCredential, nullptr, [] {}); }},
        {"FBLogin", "FBLogin/?", {"username", "password", "firstName", "lastName", "photoURL", "fbToken"}, "",
         [] { Database::fbLogin("user998877", "998877", "Ada", "Lovelace", "http://p/x.jpg", "fb-token", nullptr); }},
        {"Register", "Register/?", {"username"}, "", [] { Database::registerUser("player1", nullptr); }},
        {"BeginPasswordReset", "BeginPasswordReset/?", {"username", "password"}, "",
         [] { Database::beginPasswordReset("player1", "newpass1", nullptr); }},
        {"ChangePassword", "ChangePassword/?", {"password"}, "", [] { Database::changePassword("newpass2", nullptr); }},
        {"ChangeDisplayName", "ChangeDisplayName/?", {"userid", "password", "displayName"}, "password",
         [] { Database::updateDisplayName(7, kCredential, "Ada", nullptr); }},
        {"ChangeIcon", "ChangeIcon/?", {"userid", "iconid"}, "", [] { Database::changeIcon(7, 2); }},
        {"GetUserData", "GetUserData/?", {"userid"}, "", [] { Database::getUserData(7, nullptr); }},
        {"GetUserAchievements", "GetUserAchievements/?", {"userid"}, "", [] { Database::getUserAchievements(7); }},
        {"CompleteAchievement", "CompleteAchievement/?", {"userid", "token", "achievementid"}, "token",
         [] { Database::completeAchievement(7, kCredential, 3); }},
        {"GetAchievements", "GetAchievements/?", {}, "", [] { Database::getAchievements(); }},
        {"GetPlayerLevelThresholds", "GetPlayerLevelThresholds/", {}, "",
         [] { Database::getPlayerLevelThresholds(); }},
        {"TransferProfile", "TransferProfile/?", {"username", "token", "code"}, "token",
         [] { Database::transferProfile("player1", kCredential, nullptr, nullptr); }},
        {"GetTransferStatus", "GetTransferStatus/?", {"transferid", "userid", "token"}, "token",
         [] { Database::getTransferStatus(5, 7, kCredential, nullptr); }},
        {"CancelTransfer", "CancelTransfer/?", {"userid", "token"}, "token",
         [] { Database::cancelTransfer(7, kCredential); }},

        // Friends and other players.
        {"GetFriends", "GetFriends/?", {"userid", "token"}, "token", [] { Database::getFriendsList(7, nullptr); }},
        {"GetRecentUsers", "GetRecentUsers/?", {"userid", "token"}, "token",
         [] { Database::getRecentUsers(7, nullptr); }},
        {"SearchForUser", "SearchForUser/?", {"username", "firstName", "lastName", "displayName", "userid"}, "",
         [] { Database::searchForUser("ada", 7, nullptr); }},
        {"AddFriend", "AddFriend/?", {"userid", "friendid", "token"}, "token", [] { Database::addFriend(7, 8); }},
        {"RejectFriend", "RejectFriend/?", {"userid", "friendid", "token"}, "token",
         [] { Database::rejectFriend(7, 8); }},

        // Rooms and matches.
        {"JoinRoom", "JoinRoom/?", {"userid", "numPlayers", "eventid", "createRoom", "categoryID", "token"}, "token",
         [] { Database::joinRoom(7, 2, -1, 0, true); }},
        {"CreatePrivateRoom", "CreatePrivateRoom/?", {"userid", "categoryID", "numPlayers", "eventid", "token"},
         "token", [] { Database::joinPrivateRoom(7, 4, nullptr); }},
        {"JoinRankedRematch", "JoinRankedRematch/?", {"userid", "roomid", "eventid", "token"}, "token",
         [] { Database::joinRankedRematch(0, nullptr); }},
        {"GetQuestionSetByID", "GetQuestionSetByID/?", {"id"}, "", [] { Database::getQuestionSet(1234, nullptr); }},
        {"GetRoomInfo", "GetRoomInfo/?", {"questionset"}, "", [] { Database::getRoomInfo(1234, nullptr); }},
        {"FillRoom", "FillRoom/?", {"questionSet"}, "", [] { Database::fillRoom(1234); }},
        {"LeaveRoom", "LeaveRoom/?", {"userid", "roomid", "isRanked", "token"}, "token",
         [] { Database::leaveRoom(7, 1234, true, nullptr); }},
        {"UpdateScore", "UpdateScore/?", {"questionSet", "user", "score", "points", "token"}, "token",
         [] { Database::updateScore(1234, 7, 3100, 1600); }},
        {"SendQuestionStats", "SendQuestionStats/?", {"userid", "questionSet", "answers", "token"}, "token",
         [] { Database::uploadStats("0,2,-1"); }},
        {"CompleteQuestionSet", "CompleteQuestionSet/?", {"questionSet", "user", "isRanked", "score", "token"},
         "token", [] { Database::completeQuestionSet(1234, 7, 9000, false, nullptr); }},
        {"ExitApplication", "ExitApplication/?", {"userid", "roomid", "score", "isRanked", "statString", "token"},
         "token", [] { Database::exitApplication(7, 1234, 500, true, "0,-1", kCredential, nullptr); }},
        {"NotifyOnGameComplete", "NotifyOnGameComplete/?", {"userid", "token", "roomid"}, "token",
         [] { Database::notifyOnGameComplete(7, kCredential, 1234); }},
        {"GetRematchStatus", "GetRematchStatus/?", {"roomid"}, "", [] { Database::getRematch(nullptr); }},
        {"RequestRematch", "RequestRematch/?", {"userid", "roomid", "token"}, "token",
         [] { Database::requestRematch(true); }},
        {"DeclineRematch", "DeclineRematch/?", {"userid", "roomid", "token"}, "token",
         [] { Database::requestRematch(false); }},

        // Power-ups and store.
        {"ConsumeFiftyFifty", "ConsumeFiftyFifty/?", {"userid", "token"}, "token", [] { Database::consume5050(); }},
        {"ConsumeFreeze", "ConsumeFreeze/?", {"userid", "token"}, "token", [] { Database::consumeFreeze(); }},
        {"ConsumeShowStats", "ConsumeShowStats/?", {"questionid", "userid", "token"}, "token",
         [] { Database::consumeAudience(); }},
        {"GetStoreItems", "GetStoreItems/", {}, "", [] { Database::getStoreItems(nullptr); }},
        {"PurchaseReward", "PurchaseReward/?", {"userid", "rewardid", "token"}, "token",
         [] { Database::purchaseStoreItem(2, nullptr); }},

        // Events and leaderboards.
        {"JoinEvent", "JoinEvent/?", {"userid", "name", "token"}, "token",
         [] { Database::joinEvent(7, "netweek", nullptr); }},
        {"CreateEvent", "CreateEvent/?",
         {"userid", "name", "startTime", "endTime", "token", "message", "friendlyName"}, "token",
         [] {
             // The times are plain text to this test, which looks only at the keys and at where
             // the credential went.
             Database::createEvent(7, "lanparty", "2016-05-20 14:03:07.045", "2016-05-27 14:03:07.045", kCredential,
                                   "Hello", "LAN Party", nullptr);
         }},
        {"GetPreviouslyEnteredEvents", "GetPreviouslyEnteredEvents", {"userid", "currentEventID"}, "",
         [] { Database::getPreviouslyEnteredEvents(7, 0, nullptr); }},
        {"GetEventDetails", "GetEventDetails/?", {"eventid"}, "", [] { Database::getEventDetails(1, nullptr); }},
        {"GetLeaderboard", "GetLeaderboard/?", {"userid", "prioritizeGroup", "prioritizeLifetime"}, "",
         [] { Database::getLeaderboard(7, true, false, nullptr); }},
        {"GetEventLeaderboard", "GetEventLeaderboard/?", {"eventid", "userid", "prioritizeGroup"}, "",
         [] { Database::getDailyEventLeaderboard(1, 7, true, nullptr); }},
        {"GetLifetimeEventLeaderboard", "GetLifetimeEventLeaderboard/?", {"eventid", "userid", "prioritizeGroup"}, "",
         [] { Database::getLifetimeEventLeaderboard(1, 7, false, nullptr); }},
        {"GetStandaloneEventLeaderboard", "GetStandaloneEventLeaderboard/?", {"eventname", "lifetime"}, "",
         [] { Database::getStandaloneEventLeaderboard("netweek", true, nullptr); }},

        // Invitations, notifications and other operations.
        {"CheckInvites", "CheckInvites/?", {"userid", "token"}, "token", [] { Database::checkInvites(7, nullptr); }},
        {"InvitePlayer", "InvitePlayer/?", {"questionset", "userid", "playerid", "token"}, "token",
         [] { Database::invite(1234, 7, 8); }},
        {"AcceptInvite", "AcceptInvite/?", {"userid", "inviteid", "eventid", "token"}, "token",
         [] { Database::acceptInvite(7, 31, 0, nullptr); }},
        {"RejectInvite", "RejectInvite/?", {"inviteID"}, "", [] { Database::rejectInvite(31); }},
        {"CheckNotifications", "CheckNotifications/?", {"userid", "token"}, "token",
         [] { Database::checkNotifications(7, nullptr); }},
        {"NotifyUsers", "NotifyUsers/?", {"userid", "token", "message", "eventid"}, "token",
         [] { Database::notifyUsers(7, kCredential, "Hi all", 3); }},
        {"GetAppVar", "GetAppVar/?", {"name"}, "", [] { Database::getAppVar("FacebookSecret", nullptr); }},
        {"GetTargetedAd", "GetTargetedAd/?", {"userid", "isBanner", "isTablet", "categoryID", "priority"}, "",
         [] { Database::getTargetedAd(7, true, false, 3, true, nullptr); }},
        {"UploadQuestion", "UploadQuestion/?",
         {"userid", "question", "correctAnswer", "wrongAnswer1", "wrongAnswer2", "wrongAnswer3", "categoryID", "level",
          "order", "token"},
         "token",
         [] { Database::uploadQuestion(7, "Which port does SSH use?", "22", "23", "21", "25", 5, 1, "", nullptr); }},
    };
    return ops;
}

// Gives every test a signed-in player with a room and a question, for operations such as
// `consumeAudience` that take no arguments and ask the model instead.
class OperationTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The four answers differ from one another, so a value taken from the wrong source shows
        // up: user 7, room 1234, question 55 and the credential.
        model = testsupport::StubModel::install();
        model->on.storedCredential = [] { return Value(kCredential); };
        model->on.currentUserID = [] { return std::optional<int>(7); };
        model->on.currentRoomID = [] { return std::optional<int>(1234); };
        model->on.currentQuestionID = [] { return std::optional<int>(55); };
    }
    std::shared_ptr<testsupport::StubModel> model;
    // Clears the installed state, so that the next test begins from its own SetUp.
    void TearDown() override { platform::core::Reset::all(); }

    // Takes its list by value, so the shared expectations keep their order. Sorting makes the
    // comparison ignore order but not number: a key sent twice still fails against a list that has
    // it once.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(OperationTableTest, EveryOperationSendsItsPathKeysAndCredential) {
    Capture capture;
    // Pins the number of entries, since the loop below would pass just as quietly over a list that
    // had lost one. Change it together with both tables.
    ASSERT_EQ(expectedOperations().size(), 57u);
    for (const auto& op : expectedOperations()) {
        SCOPED_TRACE(op.name);
        // Emptied before each call, so that the count of one and `last()` refer to this operation
        // alone.
        capture.clear();
        op.call();
        // Fatal on purpose: with nothing sent there would be no last request to read. It ends the
        // whole test, so the operations after a failing one are not checked in that run.
        ASSERT_EQ(capture.sent().size(), 1u) << "one request per call";
        const Sent& s = capture.last();
        // The URL holds no parameters, even where it ends in a question mark; keys and values are
        // recorded apart from it, in `data`.
        EXPECT_EQ(s.url, Database::SERVER_URL() + op.path);
        EXPECT_EQ(sorted(s.keys()), sorted(op.keys));
        // Most calls in the table pass a null handler, so this shows that the client puts a
        // callable one in its place before the request reaches the transport.
        EXPECT_TRUE(s.callback) << "the transport always gets a callable reply handler";
        EXPECT_FALSE(s.passErrors);
        // Login is given a failure handler in its call above, and no other entry passes one.
        EXPECT_EQ(static_cast<bool>(s.onFailure), std::string(op.name) == "Login") << "only Login reports failures";
        for (const auto& [key, value] : s.data) {
            // The key's name alone does not decide. Login and BeginPasswordReset both send
            // `password`, but the second carries a new password, so its credential key is empty
            // and no key of it may hold the credential.
            bool isCredentialKey = key == op.credentialKey;
            // Works in both directions: the named key must hold the credential, and every other
            // key must hold something else. For ChangeDisplayName, `password` must equal it while
            // `userid` and `displayName` must not.
            EXPECT_EQ(value.toParam() == kCredential, isCredentialKey) << "key " << key;
        }
    }
}

TEST_F(OperationTableTest, TheTableListsTheSameOperations) {
    const auto& table = Database::operations();
    // Has to be fatal, because the loop uses one index for both lists and would run past the end
    // of the shorter one.
    ASSERT_EQ(table.size(), expectedOperations().size());
    std::set<std::string> names;
    for (size_t i = 0; i < table.size(); ++i) {
        // Pairs by position, so two entries that merely swapped places fail here although the set
        // of operations is the same.
        const auto& want = expectedOperations()[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(table[i].name, want.name);
        EXPECT_EQ(table[i].path, want.path);
        EXPECT_EQ(sorted(table[i].keys), sorted(want.keys));
        EXPECT_EQ(table[i].credentialKey, want.credentialKey);
        names.insert(table[i].name);
    }
    // A set drops repeats, so a name listed twice leaves it smaller than the table.
    EXPECT_EQ(names.size(), table.size());
}

// The first five paths have no entry in the expected operations. The last five equal paths that
// are listed there, under other constant names, so a change to one of those paths must be made in
// both places.
TEST_F(OperationTableTest, TheUrlsOfOperationsNothingSends) {
    EXPECT_EQ(Database::APPROVE_QUESTION, "ApproveQuestion/?");
    EXPECT_EQ(Database::GET_STATS_BY_CATEGORY, "GetCategoryStats/?");
    EXPECT_EQ(Database::GET_RANKING_REWARDS, "GetRankingRewards/?");
    EXPECT_EQ(Database::REVIEW_QUESTION, "ReviewQuestion/?");
    EXPECT_EQ(Database::GET_OPEN_ROOMS, "GetOpenRooms/");
    EXPECT_EQ(Database::GET_DAY_EVENT_LEADERBOARD, "GetEventLeaderboard/?");
    EXPECT_EQ(Database::GET_NOTIFICATIONS, "CheckNotifications/?");
    EXPECT_EQ(Database::GET_REMATCH, "GetRematchStatus/?");
    EXPECT_EQ(Database::UPDATE_DISPLAY_NAME, "ChangeDisplayName/?");
    EXPECT_EQ(Database::LOGIN_FB, "FBLogin/?");
}

// Values that the protocol fixes, whatever the caller.
struct ValueCase {
    // Names the rule being checked and labels a failure.
    const char* what;
    std::function<void()> call;
    // The one parameter the case looks at; the others in the same request are ignored.
    const char* key;
    // The value as text in its final form, so a missing value is the word "null" and a flag is
    // either a digit or a word, depending on the operation.
    const char* wire;
};

// Pins conversions that the key lists cannot show. Examples: `createRoom` goes out as 1 or 0 while
// `isBanner` goes out as true; NotifyUsers turns event 0 into "null" but sends 3 as 3; the two
// event boards send the opposite of their flag, so true becomes a `prioritizeGroup` of false.
TEST_F(OperationTableTest, ValuesOnTheWire) {
    // The calls are stored, not run, while the list is built, so nothing is sent before the
    // capture below exists. Several cases repeat a call to look at another key, because each one
    // checks a single parameter.
    const std::vector<ValueCase> cases = {
        {"private rooms always ask for 15 seats", [] { Database::joinPrivateRoom(7, 2, nullptr, 9); }, "numPlayers", "15"},
        {"the private room's event id", [] { Database::joinPrivateRoom(7, 2, nullptr); }, "eventid", "-1"},
        {"createRoom is a digit", [] { Database::joinRoom(7, 2, -1, 0, true); }, "createRoom", "1"},
        {"createRoom off", [] { Database::joinRoom(7, 2, -1, 0, false); }, "createRoom", "0"},
        {"JoinRoom takes the category from its own argument", [] { Database::joinRoom(7, 1, 4, 9, true); }, "categoryID", "4"},
        {"JoinRoom takes the event from its own argument", [] { Database::joinRoom(7, 1, 4, 9, true); }, "eventid", "9"},
        {"JoinRoom seats", [] { Database::joinRoom(7, 10, -1, 0, true); }, "numPlayers", "10"},
        {"NotifyUsers without an event", [] { Database::notifyUsers(7, kCredential, "m", 0); }, "eventid", "null"},
        {"NotifyUsers with an event", [] { Database::notifyUsers(7, kCredential, "m", 3); }, "eventid", "3"},
        {"GetTargetedAd without a category", [] { Database::getTargetedAd(1, true, false, nullptr, false, nullptr); },
         "categoryID", "null"},
        {"flags as words", [] { Database::getTargetedAd(1, true, false, nullptr, false, nullptr); }, "isBanner", "true"},
        {"the completing transfer sends no token",
         [] { Database::transferProfile("player1", nullptr, "ABC123", nullptr); }, "token", "null"},
        {"the starting transfer sends no code",
         [] { Database::transferProfile("player1", kCredential, nullptr, nullptr); }, "code", "null"},
        {"event boards: head to head is not group",
         [] { Database::getDailyEventLeaderboard(1, 7, true, nullptr); }, "prioritizeGroup", "false"},
        {"lifetime event boards the same", [] { Database::getLifetimeEventLeaderboard(1, 7, false, nullptr); },
         "prioritizeGroup", "true"},
        {"the current user", [] { Database::consume5050(); }, "userid", "7"},
        {"the current room", [] { Database::getRematch(nullptr); }, "roomid", "1234"},
        {"the current question", [] { Database::consumeAudience(); }, "questionid", "55"},
        {"the rematch's own event id", [] { Database::joinRankedRematch(4, nullptr); }, "eventid", "4"},
        {"CompleteQuestionSet's flag", [] { Database::completeQuestionSet(1, 7, 10, true, nullptr); }, "isRanked", "true"},
        {"CompleteQuestionSet's score", [] { Database::completeQuestionSet(1, 7, 10, true, nullptr); }, "score", "10"},
        {"answer codes unchanged", [] { Database::uploadStats("0,2,-1,3"); }, "answers", "0,2,-1,3"},
        {"a typed text unchanged", [] { Database::joinEvent(7, "Net Week & Co", nullptr); }, "name", "Net Week & Co"},
        {"leaving an event sends no name", [] { Database::joinEvent(7, nullptr, nullptr); }, "name", "null"},
        {"Login's password passes through unchanged", [] { Database::login("player1", "s3cr3t", nullptr, nullptr); },
         "password", "s3cr3t"},
    };
    Capture capture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        capture.clear();
        c.call();
        ASSERT_EQ(capture.sent().size(), 1u);
        // Compared as an optional, so a key that was never sent differs from one sent with the
        // text "null".
        EXPECT_EQ(capture.last().param(c.key), std::optional<std::string>(c.wire));
    }
}

// One search text has to match any of the four name fields, so the client repeats it under each
// key. The space in it must come through unencoded at this stage.
TEST_F(OperationTableTest, SearchSendsTheSameTextUnderFourKeys) {
    Capture capture;
    Database::searchForUser("ada l", 7, nullptr);
    for (const char* key : {"username", "firstName", "lastName", "displayName"}) {
        EXPECT_EQ(capture.last().param(key), std::optional<std::string>("ada l")) << key;
    }
    EXPECT_EQ(capture.last().param("userid"), std::optional<std::string>("7"));
}

// Operations still go out when the model has nothing to offer: the keys stay and each value
// becomes the word "null".
TEST_F(OperationTableTest, WithoutStoredCredentialOrCurrentObjectsValuesGoOutAsNull) {
    // Undoes what SetUp has just installed, which is the state this test needs.
    platform::core::Reset::all(); // nothing installed: nothing stored, no current objects
    Capture capture;
    // Chosen because its only argument is the yes or no, so token, user and room all have to come
    // from the model.
    Database::requestRematch(true);
    EXPECT_EQ(capture.last().param("token"), std::optional<std::string>("null"));
    EXPECT_EQ(capture.last().param("userid"), std::optional<std::string>("null"));
    EXPECT_EQ(capture.last().param("roomid"), std::optional<std::string>("null"));
}

// The configured address replaces scheme, host and port together, while the service path after it
// stays the same.
TEST_F(OperationTableTest, RequestsGoToTheConfiguredServiceAddress) {
    Capture capture;
    Database::getUserData(7, nullptr);
    EXPECT_EQ(capture.last().url, "https://" + Database::DEFAULT_SERVICE_HOST + "/Services/Vorlap.svc/GetUserData/?");
    // Fatal, since a rejected address would leave the next check comparing against the wrong host.
    ASSERT_TRUE(Database::setServiceAddress("http://127.0.0.1:8080"));
    Database::getPreviouslyEnteredEvents(7, 0, nullptr);
    // Uses the operation whose path has no ending, so the full URL stops at its name.
    EXPECT_EQ(capture.last().url, "http://127.0.0.1:8080/Services/Vorlap.svc/GetPreviouslyEnteredEvents");
}

} // namespace
