// The stand-in service's state: each road of the game changes it the way the real service would.
// Replies are read the way the client reads them (its own unescaping and parsing).
#include "architecture/XMLHelper.h"
#include "architecture/game/XMLClass.h"
#include "service/ServiceTestSupport.h"
#include "standin/Reply.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::XMLHelper;
using architecture::game::XMLClass;
using standin::Params;

namespace {

// Drives the service object directly, with no socket or thread, so a test fully decides which
// request comes next. A test signs players up or borrows the fixture's demo player, sends
// operations as name and parameter pairs, and checks the parsed reply. State lives in the service
// and is carried between calls by ids taken from earlier replies: user, room, invitation,
// transfer. Requests that touch a room also move its simulated players on, so the number and order
// of polls is part of what a test asserts. The address here is only text that the service puts in
// front of picture links.
const char* kBase = "http://127.0.0.1:9";

// GoogleTest builds a new fixture object for each test, so each one starts with its own service
// and no rooms, players or purchases left over from another test.
class StandinServiceTest : public ::testing::Test {
protected:
    // The fixture must load before any call, since the tests rely on its users, events, questions
    // and store items. A fatal failure here makes GoogleTest skip the test body, so a missing file
    // shows as one clear error.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service.loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
    }

    // Takes the reply through the text form and the client's own parser, so escaping and layout
    // are tested along with the values. The check is EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    XMLPtr call(const std::string& op, const Params& params) {
        XMLPtr reply = dravik::network::HTTP::parseReply(service.handle(op, params, kBase).toXML());
        EXPECT_TRUE(reply) << op << " gave a reply the client cannot parse";
        return reply;
    }
    // Reads an attribute from the row numbered `index`, counted from 0. A missing attribute and an
    // empty one both come back as "", so a comparison with "" does not tell them apart.
    static std::string att(const XMLPtr& e, const std::string& name, size_t index = 0) {
        return XMLClass::getAttribute(e, name, index).value_or("");
    }
    // Gives nullopt when the reply holds no error, so tests can compare with an exact text or just
    // ask whether there was one.
    static std::optional<std::string> error(const XMLPtr& e) { return XMLHelper::getError(e); }

    // What a test needs to act as someone: the user id and the credential. Most operations take
    // the credential as "token", but Login and ChangeDisplayName take it as "password".
    struct Player {
        int id;
        std::string token;
        std::string idText() const { return std::to_string(id); }
    };
    // The name must be unused, 5 to 14 characters long and without spaces. A refused registration
    // has no ID, and std::stoi throws on the empty text, which ends the test at this point instead
    // of letting it go on with a false id.
    Player registerPlayer(const std::string& name) {
        XMLPtr r = call("Register", {{"username", name}});
        return {std::stoi(att(r, "ID")), att(r, "Password")};
    }
    // A player the fixture already holds, with a history: the tests below count on a versus score
    // of 8000, two ranked wins and one ranked loss. The id and credential must match the fixture
    // file.
    static Player demo() { return {6, "demo-credential-0006"}; }

    // The seated user ids of a room reply, in seat order ("" for an empty seat).
    static std::vector<std::string> seats(const XMLPtr& room) {
        std::vector<std::string> out;
        for (const auto& row : room->children()) out.push_back(row->attribute("UserID").value_or(""));
        return out;
    }
    // Not a plain read: a poll can seat a simulated player, make it answer or finish its set.
    // Adding or removing a poll in a test therefore changes the results after it. The room id
    // travels under the name "questionset".
    XMLPtr poll(int roomId) { return call("GetRoomInfo", {{"questionset", std::to_string(roomId)}}); }

    standin::Service service;
};

// Ten is the length of a question set, as the versus test below checks, so a category with fewer
// could not fill a set by itself.
TEST_F(StandinServiceTest, TheQuestionBankHasAtLeastTenPerCategory) {
    for (int category = 1; category <= 6; ++category) EXPECT_GE(service.questionCount(category), 10u) << category;
}

TEST_F(StandinServiceTest, RegistrationIssuesACredentialThatSignsIn) {
    // The credential appears in the registration reply only; the sign-in below proves it works and
    // that it is not sent again.
    Player p = registerPlayer("newcomer1");
    EXPECT_EQ(p.token.size(), 32u);
    XMLPtr login = call("Login", {{"username", "newcomer1"}, {"password", p.token}});
    EXPECT_EQ(att(login, "ID"), p.idText());
    EXPECT_EQ(att(login, "Password"), "") << "a sign-in reply carries no credential";

    // One case per rule: a name in use, 4 characters, a space within an otherwise valid length,
    // and 15 characters. The two length cases sit just outside the limits of 5 and 14.
    const std::vector<std::pair<Params, std::string>> refused = {
        {{{"username", "newcomer1"}}, "That username is already taken."},
        {{{"username", "abcd"}}, "Usernames must be 5 to 14 characters long and contain no spaces."},
        {{{"username", "has space1"}}, "Usernames must be 5 to 14 characters long and contain no spaces."},
        {{{"username", "fifteen_chars_x"}}, "Usernames must be 5 to 14 characters long and contain no spaces."},
    };
    for (const auto& [params, text] : refused) EXPECT_EQ(error(call("Register", params)), text);
    // The text "null" counts as a wrong password, not as a missing one that might be let through.
    EXPECT_EQ(error(call("Login", {{"username", "newcomer1"}, {"password", "null"}})),
              "Invalid username or password.");
}

TEST_F(StandinServiceTest, OperationsWithACredentialRefuseAWrongOne) {
    EXPECT_EQ(error(call("GetFriends", {{"userid", "6"}, {"token", "wrong"}})), "Invalid Credentials");
    EXPECT_EQ(error(call("GetFriends", {{"userid", "6"}, {"token", "null"}})), "Invalid Credentials");
    // User 999 does not exist, yet the answer is the same as for a wrong token, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(error(call("JoinRoom", {{"userid", "999"}, {"token", "x"}})), "Invalid Credentials");
    // The right token must pass, or the refusals above would prove nothing. The demo player also
    // needs at least one friend in the fixture, because an empty friend list is itself reported as
    // an error.
    EXPECT_FALSE(error(call("GetFriends", {{"userid", "6"}, {"token", demo().token}})));
}

TEST_F(StandinServiceTest, BadInputGetsAnErrorRowNotACrash) {
    EXPECT_EQ(error(call("NoSuchOperation", {})), "Unknown operation.");
    EXPECT_TRUE(error(call("GetUserData", {{"userid", "abc"}})));
    EXPECT_TRUE(error(call("GetUserData", {})));
    // 99999999999 is a number but larger than a 32-bit int can hold (2147483647), so this covers
    // overflow where "abc" above covers text that is no number.
    EXPECT_TRUE(error(call("UpdateScore", {{"questionSet", "99999999999"}, {"user", "6"}, {"token", demo().token}})));
    // Looking up a room or a question set that does not exist gives a reply without rows, not an
    // error.
    EXPECT_EQ(call("GetRoomInfo", {{"questionset", "-5"}})->childCount(), 0u);
    EXPECT_EQ(call("GetQuestionSetByID", {{"id", "null"}})->childCount(), 0u);
}

TEST_F(StandinServiceTest, TextsSurviveTheClientsUnescaping) {
    Player p = registerPlayer("escaper1");
    // The name contains the literal texts "&amp;" and "&lt;" besides bare special characters.
    // Escaped once, "&lt;" travels as "&amp;lt;" and unescapes to "&lt;" again; one unescape too
    // many would turn it into "<" and fail the comparison.
    const std::string name = "A <b>&amp; \"quoted\" 'x' &lt;";
    XMLPtr r = call("ChangeDisplayName", {{"userid", p.idText()}, {"password", p.token}, {"displayName", name}});
    EXPECT_EQ(att(r, "DisplayName"), name);
}

TEST_F(StandinServiceTest, ARefusedDisplayNameComesAsAnErrorRow) {
    Player p = registerPlayer("renamer1");
    // The fixture already holds this display name, so the refusal comes from the clash and not
    // from the credential, which is valid here.
    XMLPtr r = call("ChangeDisplayName", {{"userid", p.idText()}, {"password", p.token}, {"displayName", "NetBot Alpha"}});
    EXPECT_EQ(r->attribute("Error"), std::nullopt) << "the reply element itself carries no Error";
    EXPECT_EQ(error(r), "That display name is already taken.");
    EXPECT_EQ(error(call("ChangeDisplayName", {{"userid", p.idText()}, {"password", "wrong"}, {"displayName", "Me"}})),
              "Invalid Credentials");
}

TEST_F(StandinServiceTest, AVersusRoomThatNobodyJoinsGetsASimulatedOpponent) {
    Player p = demo();
    XMLPtr joined = call("JoinRoom", {{"userid", "6"}, {"numPlayers", "2"}, {"eventid", "0"}, {"createRoom", "1"},
                                      {"categoryID", "-1"}, {"token", p.token}});
    const int room = std::stoi(att(joined, "QuestionSetID"));
    // Joining only opens the room and seats the person. The second seat is still empty, which
    // leaves time for another person to join before the first poll.
    EXPECT_EQ(seats(joined), (std::vector<std::string>{"6", ""}));

    XMLPtr polled = poll(room);
    ASSERT_EQ(seats(polled).size(), 2u);
    const std::string bot = seats(polled)[1];
    EXPECT_EQ(bot, "2") << "the first simulated player of the fixture";

    // The opponent answers one question per request that touches the room (its first already
    // with the poll that seated it).
    XMLPtr set = call("GetQuestionSetByID", {{"id", std::to_string(room)}});
    // Reading the questions does not count as a request that moves the opponent; the count of
    // answers further down depends on that.
    ASSERT_EQ(set->childCount(), 10u);
    int total = 0;
    // The score sent is the running total, 1000, 2000, 3000, while the points are those of the
    // single question. Three of the ten questions are answered this way.
    for (int q = 0; q < 3; ++q) {
        total += 1000;
        call("UpdateScore", {{"questionSet", std::to_string(room)}, {"user", "6"}, {"score", std::to_string(total)},
                             {"points", "1000"}, {"token", p.token}});
    }
    XMLPtr mid = poll(room);
    const auto botAnswers = att(mid, "Answers", 1);
    // Answers are separated by commas, so commas plus one is their number. The opponent has 1 from
    // the poll that seated it, 3 from the score updates and 1 from this poll: 5 of 10, hence not
    // complete yet.
    EXPECT_EQ(std::count(botAnswers.begin(), botAnswers.end(), ',') + 1, 5) << botAnswers;
    EXPECT_EQ(att(mid, "isComplete", 1), "0");

    // Once the person has finished, the next poll finishes the opponent too.
    call("SendQuestionStats", {{"userid", "6"}, {"questionSet", std::to_string(room)},
                               {"answers", "0,0,0,-1,-1,-1,-1,-1,-1,-1"}, {"token", p.token}});
    // Finishing applies the ranked score straight away, 8000 + 3000 = 11000, without waiting for
    // the opponent. The win or loss can only be settled once both sets are complete, which the
    // following poll brings about.
    XMLPtr done = call("CompleteQuestionSet", {{"questionSet", std::to_string(room)}, {"user", "6"},
                                               {"isRanked", "true"}, {"score", std::to_string(total)}, {"token", p.token}});
    EXPECT_EQ(att(done, "VersusScore"), std::to_string(8000 + total)) << "ranked score added at once";
    XMLPtr end = poll(room);
    EXPECT_EQ(att(end, "isComplete", 0), "1");
    EXPECT_EQ(att(end, "isComplete", 1), "1");

    // The result is on both players, and each is the other's recent opponent.
    XMLPtr me = call("GetUserData", {{"userid", "6"}});
    // The opponent's score is read from the reply, so the test holds whatever it played. Against
    // the person's 3000, a score of 2500 gives 3 wins and 1 loss, 3500 gives 2 and 2, and a tie at
    // 3000 leaves 2 and 1.
    const int botScore = std::stoi(att(end, "Score", 1));
    const bool won = total > botScore;
    EXPECT_EQ(att(me, "RankedWins"), std::to_string(2 + (won ? 1 : 0)));
    EXPECT_EQ(att(me, "RankedLosses"), std::to_string(1 + (!won && total != botScore ? 1 : 0)));
    XMLPtr recent = call("GetRecentUsers", {{"userid", "6"}, {"token", p.token}});
    EXPECT_EQ(att(recent, "ID"), bot);
}

TEST_F(StandinServiceTest, TwoPeopleShareAVersusRoomWithoutASimulatedPlayer) {
    Player a = registerPlayer("versus_a"), b = registerPlayer("versus_b");
    // Both people join with the same settings, since the second is expected to be matched to the
    // room the first one opened.
    auto join = [&](const Player& p) {
        return call("JoinRoom", {{"userid", p.idText()}, {"numPlayers", "2"}, {"eventid", "0"}, {"createRoom", "1"},
                                 {"categoryID", "-1"}, {"token", p.token}});
    };
    XMLPtr first = join(a);
    // The second join must come before any poll: a poll of the half-empty room would give the seat
    // to a simulated player.
    XMLPtr second = join(b);
    EXPECT_EQ(att(first, "QuestionSetID"), att(second, "QuestionSetID"));
    EXPECT_EQ(seats(second), (std::vector<std::string>{a.idText(), b.idText()}));
    // With both seats taken, a poll has nobody to add and leaves the order alone.
    EXPECT_EQ(seats(poll(std::stoi(att(second, "QuestionSetID")))), seats(second));
}

TEST_F(StandinServiceTest, AGroupRoomFillsWithSimulatedPlayersAndCloses) {
    Player p = demo();
    XMLPtr joined = call("JoinRoom", {{"userid", "6"}, {"numPlayers", "10"}, {"eventid", "0"}, {"createRoom", "1"},
                                      {"categoryID", "-1"}, {"token", p.token}});
    const int room = std::stoi(att(joined, "QuestionSetID"));
    EXPECT_EQ(joined->childCount(), 10u) << "every seat is a row";
    // One simulated player sits down per poll, so two polls are needed before seats 1 and 2 are
    // both taken. The third poll below finds none left to seat.
    poll(room);
    XMLPtr two = poll(room);
    EXPECT_EQ(seats(two)[1], "2");
    EXPECT_EQ(seats(two)[2], "3");
    EXPECT_EQ(seats(poll(room))[3], "") << "no more than the fixture's two";
    // Closing the room drops the empty seats: the reply shrinks from ten rows to the three
    // players, in the order they sat down.
    XMLPtr filled = call("FillRoom", {{"questionSet", std::to_string(room)}});
    EXPECT_EQ(seats(filled), (std::vector<std::string>{"6", "2", "3"})) << "a filled room lists its players only";
    // Nobody joins a filled room.
    Player late = registerPlayer("latecomer");
    // The latecomer asks for the same kind of room as the demo player did, so the only reason to
    // be sent elsewhere is that the first room is closed.
    XMLPtr other = call("JoinRoom", {{"userid", late.idText()}, {"numPlayers", "10"}, {"eventid", "0"},
                                     {"createRoom", "1"}, {"categoryID", "-1"}, {"token", late.token}});
    EXPECT_NE(att(other, "QuestionSetID"), std::to_string(room));
}

TEST_F(StandinServiceTest, PrivateRoomsAndInvitations) {
    Player host = demo();
    Player guest = registerPlayer("invitee01");
    XMLPtr created = call("CreatePrivateRoom", {{"userid", "6"}, {"categoryID", "5"}, {"numPlayers", "15"},
                                                {"eventid", "-1"}, {"token", host.token}});
    const std::string room = att(created, "QuestionSetID");
    EXPECT_EQ(created->childCount(), 15u);
    EXPECT_EQ(att(created, "CategoryID"), "5");

    // A simulated friend takes the invitation at the next poll; a person sees it under CheckInvites.
    call("InvitePlayer", {{"questionset", room}, {"userid", "6"}, {"playerid", "2"}, {"token", host.token}});
    // Both invitations go out before the poll, which shows that it seats only the simulated
    // friend. The person stays outside until accepting.
    call("InvitePlayer", {{"questionset", room}, {"userid", "6"}, {"playerid", guest.idText()}, {"token", host.token}});
    EXPECT_EQ(seats(poll(std::stoi(room)))[1], "2");
    // The row's InviteID is what accepting needs; RoomID names the room but is not sent back.
    XMLPtr invites = call("CheckInvites", {{"userid", guest.idText()}, {"token", guest.token}});
    ASSERT_EQ(invites->childCount(), 1u);
    EXPECT_EQ(att(invites, "RoomID"), room);
    EXPECT_EQ(att(invites, "ID"), "6") << "the sender's profile rides on the row";
    EXPECT_EQ(att(invites, "DisplayName"), "Demo Player");
    EXPECT_EQ(att(call("GetUserData", {{"userid", guest.idText()}}), "OpenChallenges"), "1");

    // Accepting takes the next free seat. The host has 0 and the simulated friend 1, so the guest
    // gets 2.
    XMLPtr accepted = call("AcceptInvite", {{"userid", guest.idText()}, {"inviteid", att(invites, "InviteID")},
                                            {"eventid", "0"}, {"token", guest.token}});
    EXPECT_EQ(seats(accepted)[2], guest.idText());
    EXPECT_EQ(call("CheckInvites", {{"userid", guest.idText()}, {"token", guest.token}})->childCount(), 0u)
        << "no invitations is an empty reply, not an error row";
    // The earlier reply still holds the used InviteID, so the same invitation can be tried a
    // second time.
    EXPECT_EQ(error(call("AcceptInvite", {{"userid", guest.idText()}, {"inviteid", att(invites, "InviteID")},
                                          {"eventid", "0"}, {"token", guest.token}})),
              "This invitation is no longer valid.");

    // The host starts the game.
    XMLPtr filled = call("FillRoom", {{"questionSet", room}});
    EXPECT_EQ(seats(filled), (std::vector<std::string>{"6", "2", guest.idText()}));
}

TEST_F(StandinServiceTest, ASimulatedHostStartsItsGameOnceTheInviteeWaits) {
    Player guest = registerPlayer("invitee02");
    // The call returns the invitation's id, which is above 0 on success. The invitation comes with
    // a room of its own, hosted by simulated player 2 as the seats below show.
    ASSERT_GT(service.inviteFromBot(guest.id, 3), 0);
    XMLPtr invites = call("CheckInvites", {{"userid", guest.idText()}, {"token", guest.token}});
    ASSERT_EQ(invites->childCount(), 1u);
    XMLPtr accepted = call("AcceptInvite", {{"userid", guest.idText()}, {"inviteid", att(invites, "InviteID")},
                                            {"eventid", "0"}, {"token", guest.token}});
    // Right after accepting, the room is still open with its 15 seats. The next poll starts the
    // game and cuts it down to the two players.
    EXPECT_EQ(accepted->childCount(), 15u);
    XMLPtr polled = poll(std::stoi(att(accepted, "QuestionSetID")));
    EXPECT_EQ(seats(polled), (std::vector<std::string>{"2", guest.idText()})) << "filled: full for the invitee";
    // Rejecting removes an invitation.
    int second = service.inviteFromBot(guest.id);
    // Rejecting needs just the invitation's id. The empty list afterwards also confirms that the
    // accepted invitation did not come back.
    call("RejectInvite", {{"inviteID", std::to_string(second)}});
    EXPECT_EQ(call("CheckInvites", {{"userid", guest.idText()}, {"token", guest.token}})->childCount(), 0u);
}

TEST_F(StandinServiceTest, ARematchWithASimulatedOpponent) {
    Player p = demo();
    XMLPtr joined = call("JoinRoom", {{"userid", "6"}, {"numPlayers", "2"}, {"eventid", "0"}, {"createRoom", "1"},
                                      {"categoryID", "-1"}, {"token", p.token}});
    const std::string room = att(joined, "QuestionSetID");
    // This poll brings in the simulated opponent; without it there would be nobody to agree to a
    // rematch.
    poll(std::stoi(room));
    // Before anyone asks, the status has no rows, which differs from rows that say no.
    EXPECT_EQ(call("GetRematchStatus", {{"roomid", room}})->childCount(), 0u);
    call("RequestRematch", {{"userid", "6"}, {"roomid", room}, {"token", p.token}});
    // Only the person has asked, yet both rows read as accepted: the simulated opponent has agreed
    // by the time the status is read.
    XMLPtr status = call("GetRematchStatus", {{"roomid", room}});
    ASSERT_EQ(status->childCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(att(status, "Accepted", i), "1");
        EXPECT_EQ(att(status, "Declined", i), "0");
        EXPECT_EQ(att(status, "RoomID", i), room);
    }
    // The old room's id leads to a new room, where the opponent already has the first seat and the
    // person takes the second.
    XMLPtr again = call("JoinRankedRematch", {{"userid", "6"}, {"roomid", room}, {"eventid", "0"}, {"token", p.token}});
    EXPECT_NE(att(again, "QuestionSetID"), room);
    EXPECT_EQ(seats(again), (std::vector<std::string>{"2", "6"}));

    // Declining refers to the old room, because the rematch status is kept under that id.
    call("DeclineRematch", {{"userid", "6"}, {"roomid", room}, {"token", p.token}});
    EXPECT_EQ(att(call("GetRematchStatus", {{"roomid", room}}), "Declined"), "1");
}

TEST_F(StandinServiceTest, AProfileTransferMovesTheCredential) {
    Player p = registerPlayer("mover0001");
    // The first step is made with the valid token and the code "null". It opens a transfer,
    // returns its code and leaves Success at "0" until the code is used.
    XMLPtr started = call("TransferProfile", {{"username", "mover0001"}, {"token", p.token}, {"code", "null"}});
    const std::string code = att(started, "Code");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(att(started, "Success"), "0");
    const std::string transfer = att(started, "ID");
    EXPECT_EQ(att(call("GetTransferStatus", {{"transferid", transfer}, {"userid", p.idText()}, {"token", p.token}}),
                  "Success"),
              "0");
    // "WRONG1" has six characters like a real code, so it is refused for its value and not for its
    // length. The failed try does not cancel the transfer, as the next step shows.
    EXPECT_EQ(error(call("TransferProfile", {{"username", "mover0001"}, {"token", "null"}, {"code", "WRONG1"}})),
              "Invalid transfer code.");
    // The second step has no credential to show, so username and code alone prove the claim. It
    // issues a new credential and ends the old one, which is why the status request below fails
    // with the old token.
    XMLPtr completed = call("TransferProfile", {{"username", "mover0001"}, {"token", "null"}, {"code", code}});
    const std::string fresh = att(completed, "NewPassword");
    ASSERT_FALSE(fresh.empty());
    EXPECT_NE(fresh, p.token);
    EXPECT_EQ(error(call("GetTransferStatus", {{"transferid", transfer}, {"userid", p.idText()}, {"token", p.token}})),
              "Invalid Credentials");
    EXPECT_EQ(att(call("Login", {{"username", "mover0001"}, {"password", fresh}}), "ID"), p.idText());
    EXPECT_EQ(error(call("TransferProfile", {{"username", "mover0001"}, {"token", "null"}, {"code", code}})),
              "Invalid transfer code.")
        << "a code works once";
}

TEST_F(StandinServiceTest, TheStoreAndPowerups) {
    Player p = registerPlayer("shopper01");
    const auto buy = [&](const char* reward) {
        return call("PurchaseReward", {{"userid", p.idText()}, {"rewardid", reward}, {"token", p.token}});
    };
    // The expected 400 coins and 4 freezes are the new player's starting amounts changed by this
    // one purchase, so they follow the fixture's starting values and prices.
    XMLPtr bought = buy("2");
    EXPECT_EQ(att(bought, "LifetimeScore"), "400");
    EXPECT_EQ(att(bought, "Freeze"), "4");
    buy("3");
    buy("1");
    // The first purchase of item 1 takes the balance below its price, so repeating it fails. Item
    // 9 below fails for a different reason: it does not exist.
    EXPECT_EQ(error(buy("1")), "You do not have enough coins.");
    EXPECT_EQ(error(buy("9")), "Unknown store item.");

    XMLPtr spent = call("ConsumeFreeze", {{"userid", p.idText()}, {"token", p.token}});
    // Down from 4 to 3: one use takes one away, and the two purchases in between added no freezes.
    EXPECT_EQ(att(spent, "Freeze"), "3");
    // Four uses are enough to empty the stock, so the fifth must be refused instead of going below
    // zero.
    for (int i = 0; i < 4; ++i) call("ConsumeFiftyFifty", {{"userid", p.idText()}, {"token", p.token}});
    EXPECT_EQ(error(call("ConsumeFiftyFifty", {{"userid", p.idText()}, {"token", p.token}})), "You have none left.");

    XMLPtr stats = call("ConsumeShowStats", {{"questionid", "101"}, {"userid", p.idText()}, {"token", p.token}});
    auto element = stats->firstChild("QuestionStats");
    ASSERT_TRUE(element);
    int sum = 0;
    for (const char* k : {"Correct_Answer", "Wrong_Answer_1", "Wrong_Answer_2", "Wrong_Answer_3"}) {
        // The four shares are percentages and must add up to exactly 100. A missing attribute
        // becomes "x", on which std::stoi throws, so it cannot pass unnoticed as 0.
        sum += std::stoi(element->attribute(k).value_or("x"));
    }
    EXPECT_EQ(sum, 100);
}

TEST_F(StandinServiceTest, EventsJoinLeaveCreateAndLeaderboards) {
    Player p = registerPlayer("eventer01");
    const auto join = [&](const std::string& name) {
        return call("JoinEvent", {{"userid", p.idText()}, {"name", name}, {"token", p.token}});
    };
    // The name is matched without regard to case: "NetWeek" finds the event whose stored name is
    // "netweek".
    XMLPtr joined = join("NetWeek");
    EXPECT_EQ(att(joined, "ID"), "1");
    EXPECT_EQ(att(joined, "FriendlyName"), "Network Week");
    EXPECT_EQ(att(call("GetUserData", {{"userid", p.idText()}}), "CurrentEventName"), "netweek");
    // A failed join is not without effect: it takes the player out of the current event, as the
    // next check shows.
    EXPECT_EQ(error(join("nosuchevent")), "No event found with that name.");
    EXPECT_EQ(att(call("GetUserData", {{"userid", p.idText()}}), "CurrentEventName"), "") << "a failed join leaves";
    EXPECT_TRUE(error(join("null")));

    // The end lies in 2099 so that the event does not run out while the test is still in use.
    XMLPtr created = call("CreateEvent", {{"userid", p.idText()}, {"name", "lanparty"},
                                          {"startTime", "2024-05-20 14:03:07.045"}, {"endTime", "2099-05-27 14:03:07.045"},
                                          {"token", p.token}, {"message", "Hi!"}, {"friendlyName", "LAN Party"}});
    EXPECT_EQ(att(created, "WelcomeMessage"), "Hi!");
    // Capitals do not make a new name: "LANPARTY" clashes with "lanparty".
    EXPECT_EQ(error(call("CreateEvent", {{"userid", p.idText()}, {"name", "LANPARTY"}, {"startTime", "2024-05-20 00:00:00.000"},
                                         {"endTime", "2099-05-27 00:00:00.000"}, {"token", p.token}})),
              "An event with that name already exists.");
    // The event passed as current is left out of the list, so only the one joined earlier remains.
    XMLPtr previous = call("GetPreviouslyEnteredEvents", {{"userid", p.idText()}, {"currentEventID", att(created, "ID")}});
    ASSERT_EQ(previous->childCount(), 1u);
    EXPECT_EQ(att(previous, "Name"), "netweek");

    XMLPtr board = call("GetEventLeaderboard", {{"eventid", "1"}, {"userid", p.idText()}, {"prioritizeGroup", "false"}});
    EXPECT_GE(board->childCount(), 3u);
    EXPECT_EQ(att(board, "VersusRank"), "1");
    EXPECT_EQ(att(board, "VersusRank", 1), "2");
    EXPECT_EQ(error(call("GetStandaloneEventLeaderboard", {{"eventname", "nothing"}, {"lifetime", "true"}})),
              "No event found with that name.");

    XMLPtr weekly = call("GetLeaderboard", {{"userid", p.idText()}, {"prioritizeGroup", "false"}, {"prioritizeLifetime", "false"}});
    EXPECT_EQ(att(weekly, "UsersID"), "2") << "the best versus score first";
    // With both flags on, user 4 leads instead of user 2, so the flags really change the selection
    // or the order.
    XMLPtr group = call("GetLeaderboard", {{"userid", p.idText()}, {"prioritizeGroup", "true"}, {"prioritizeLifetime", "true"}});
    EXPECT_EQ(att(group, "UsersID"), "4");
}

TEST_F(StandinServiceTest, FriendsRequestsAndAcceptance) {
    Player a = registerPlayer("friend_a1"), b = registerPlayer("friend_b1");
    EXPECT_EQ(error(call("GetFriends", {{"userid", a.idText()}, {"token", a.token}})), "No friends found.");
    call("AddFriend", {{"userid", a.idText()}, {"friendid", b.idText()}, {"token", a.token}});
    EXPECT_EQ(att(call("GetFriends", {{"userid", a.idText()}, {"token", a.token}}), "Status"), "Awaiting Confirmation");
    EXPECT_EQ(att(call("GetFriends", {{"userid", b.idText()}, {"token", b.token}}), "Status"), "Requires Confirmation");
    // A request in the opposite direction serves as the acceptance; there is no separate operation
    // for it here.
    call("AddFriend", {{"userid", b.idText()}, {"friendid", a.idText()}, {"token", b.token}});
    EXPECT_EQ(att(call("GetFriends", {{"userid", a.idText()}, {"token", a.token}}), "Status"), "Accepted");
    // Rejecting also ends an accepted friendship, and for both sides: the list that comes back
    // empty is the other player's.
    call("RejectFriend", {{"userid", a.idText()}, {"friendid", b.idText()}, {"token", a.token}});
    EXPECT_TRUE(error(call("GetFriends", {{"userid", b.idText()}, {"token", b.token}})));
    // Simulated players take a request at once.
    call("AddFriend", {{"userid", a.idText()}, {"friendid", "3"}, {"token", a.token}});
    EXPECT_EQ(att(call("GetFriends", {{"userid", a.idText()}, {"token", a.token}}), "Status"), "Accepted");
    // The same text is sent in all four name fields. Player 3 has just become a friend, but a
    // search row still shows no friendship status.
    XMLPtr found = call("SearchForUser", {{"username", "packet"}, {"firstName", "packet"}, {"lastName", "packet"},
                                          {"displayName", "packet"}, {"userid", a.idText()}});
    EXPECT_EQ(att(found, "ID"), "3");
    EXPECT_EQ(att(found, "Status"), "");
    EXPECT_EQ(error(call("SearchForUser", {{"username", "zzzzzz"}, {"userid", a.idText()}})), "No users found.");
}

TEST_F(StandinServiceTest, NotificationsAreHandedOutOnceAndFollowFinishedGames) {
    Player p = registerPlayer("notified1");
    // The welcomes are collected first, so that they do not add to the counts checked after the
    // game.
    XMLPtr first = call("CheckNotifications", {{"userid", p.idText()}, {"token", p.token}});
    ASSERT_EQ(first->childCount(), 2u) << "the fixture's two welcomes for new players";
    EXPECT_EQ(first->childAt(1)->attribute("ButtonTarget").value_or(""), "Store");
    EXPECT_EQ(call("CheckNotifications", {{"userid", p.idText()}, {"token", p.token}})->childCount(), 0u);

    // Playing alone after the give-up message: the service tells the player when the game is done.
    XMLPtr joined = call("JoinRoom", {{"userid", p.idText()}, {"numPlayers", "2"}, {"eventid", "0"}, {"createRoom", "1"},
                                      {"categoryID", "-1"}, {"token", p.token}});
    const std::string room = att(joined, "QuestionSetID");
    call("NotifyOnGameComplete", {{"userid", p.idText()}, {"token", p.token}, {"roomid", room}});
    call("UpdateScore", {{"questionSet", room}, {"user", p.idText()}, {"score", "800"}, {"points", "800"}, {"token", p.token}});
    call("CompleteQuestionSet", {{"questionSet", room}, {"user", p.idText()}, {"isRanked", "true"}, {"score", "800"},
                                 {"token", p.token}});
    EXPECT_EQ(call("CheckNotifications", {{"userid", p.idText()}, {"token", p.token}})->childCount(), 0u)
        << "nobody else has played yet";
    // The person has already finished, so the opponent plays all its questions in this one poll
    // instead of one per request. That completes the game and releases the notification asked for
    // above.
    poll(std::stoi(room)); // a simulated opponent sits down and plays its whole set
    XMLPtr later = call("CheckNotifications", {{"userid", p.idText()}, {"token", p.token}});
    ASSERT_EQ(later->childCount(), 1u);
    EXPECT_NE(att(later, "Message").find("Game Complete"), std::string::npos);
}

TEST_F(StandinServiceTest, AchievementsAppVarsAndAdvertisements) {
    Player p = registerPlayer("achiever1");
    XMLPtr list = call("GetUserAchievements", {{"userid", p.idText()}});
    ASSERT_EQ(list->childCount(), 8u);
    EXPECT_EQ(att(list, "Name"), "Gladiator");
    EXPECT_EQ(att(list, "RankThresholds"), "1,10,50");
    XMLPtr done = call("CompleteAchievement", {{"userid", p.idText()}, {"token", p.token}, {"achievementid", "6"}});
    EXPECT_FALSE(att(done, "Message").empty());
    // Rows are counted from 0, so achievement 6 is row 5. Completing it also adds coins, which the
    // balance of 550 below includes.
    EXPECT_EQ(att(call("GetUserAchievements", {{"userid", p.idText()}}), "Rank", 5), "1");
    EXPECT_EQ(att(call("GetUserData", {{"userid", p.idText()}}), "LifetimeScore"), "550");

    EXPECT_EQ(att(call("GetAppVar", {{"name", "FacebookSecret"}}), "Value"), "standin-social-app");
    // An unknown variable gives an empty reply, not an error.
    EXPECT_EQ(call("GetAppVar", {{"name", "Other"}})->childCount(), 0u);

    XMLPtr banner = call("GetTargetedAd", {{"userid", "1"}, {"isBanner", "true"}, {"isTablet", "false"},
                                           {"categoryID", "null"}, {"priority", "false"}});
    const std::string image = att(banner, "ImageURL");
    EXPECT_EQ(image.rfind(std::string(kBase) + "/__images/standin_ad_", 0), 0u) << image;
    // The part after the last slash is the picture's name, the form that the image lookup expects.
    auto png = service.image(image.substr(image.rfind('/') + 1));
    ASSERT_TRUE(png);
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", so the comparison skips
    // the first byte.
    EXPECT_EQ(png->substr(1, 3), "PNG");
    XMLPtr priority = call("GetTargetedAd", {{"userid", "1"}, {"isBanner", "true"}, {"isTablet", "false"},
                                             {"categoryID", "5"}, {"priority", "true"}});
    EXPECT_EQ(att(priority, "IsPriority"), "1");
    XMLPtr page = call("GetTargetedAd", {{"userid", "1"}, {"isBanner", "false"}, {"isTablet", "true"},
                                         {"categoryID", "null"}, {"priority", "false"}});
    EXPECT_EQ(att(page, "isBanner"), "0");
    // The lookup knows pictures by name only, so a name with a path in it yields nothing.
    EXPECT_FALSE(service.image("../secret.png"));
}

TEST_F(StandinServiceTest, ABadFixtureIsRefusedWithAReason) {
    // This local string hides the fixture's error() helper within the test; the loader writes its
    // reason into it.
    std::string error;
    EXPECT_FALSE(service.loadFixtureText("{ not json", &error));
    EXPECT_NE(error.find("bad fixture"), std::string::npos);
    // Valid JSON is not enough: the content is checked too, and this lone question lists just one
    // wrong answer.
    EXPECT_FALSE(service.loadFixtureText(R"({"questions":[{"id":1,"category":1,"question":"q","correct":"a","wrong":["b"]}]})",
                                         &error));
    EXPECT_FALSE(service.loadFixtureFile("/no/such/fixture.json", &error));
}

} // namespace
