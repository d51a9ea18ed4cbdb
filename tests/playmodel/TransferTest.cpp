/*
 * Plays both ends of a profile transfer against a scripted service in virtual time. On the giving
 * device, start sends TransferProfile, hands the code from the reply to a callback and then asks
 * GetTransferStatus again and again until the transfer is done, cancelled or gone. On the
 * receiving device, complete sends the code and must get a new credential back. Both ends use the
 * operation TransferProfile, so the tests tell them apart by the parameters. The running transfer
 * lives in ProfileTransfer::state().current, which the tests read, cancel or clear between a
 * request and its answer.
 */
#include "PlayModelSupport.h"
#include "architecture/game/ProfileTransfer.h"
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace architecture::game;
using dravik::utilities::Save;
using playmodel::reply;
using playmodel::row;

namespace {

class TransferTest : public playmodel::PlayModelTest {
protected:
    // Starts a transfer on this device and answers it with transfer 31 and code "K7Q2X".
    void startTransfer() {
        // Counting the successes, instead of setting a flag, lets a test notice a callback that
        // runs twice. The codes are collected for the same reason.
        ProfileTransfer::start([this] { ++successes; }, [this](const std::string& c) { codes.push_back(c); });
        // The request is read without advancing time, so start has to send it before it returns.
        const auto& sent = svc().last();
        EXPECT_EQ(sent.op(), "TransferProfile");
        EXPECT_EQ(sent.param("username"), "zorp");
        EXPECT_EQ(sent.param("token"), "cred-7");
        // An unused parameter travels as the text "null". Here that is the code; in complete it is
        // the token.
        EXPECT_EQ(sent.param("code"), "null");
        // Once this is answered the first GetTransferStatus is already in flight, so callers can
        // answer it without advancing time.
        svc().answer("TransferProfile",
                     reply({row({{"ID", "31"}, {"UserID", "7"}, {"Code", "K7Q2X"}, {"Success", "0"},
                                 {"Expiration", "2026-12-28"}})}));
    }
    // Everything the local store folder holds, as bytes.
    std::string storeBytes() const {
        // The folder iterator gives no fixed order, so the joined text is fit for searching only,
        // not for comparing. Files are read as binary so that the search sees the bytes as they
        // lie on disk.
        std::string all;
        for (const auto& f : std::filesystem::recursive_directory_iterator(data.path())) {
            if (!f.is_regular_file()) continue;
            std::ifstream in(f.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }
    int successes = 0;
    std::vector<std::string> codes;
};

TEST_F(TransferTest, ThePollRunsEveryTwoSecondsUntilTheTransferIsDone) {
    startTransfer();
    // A fatal check, because the next lines look inside the transfer.
    ASSERT_TRUE(ProfileTransfer::state().current);
    EXPECT_EQ(ProfileTransfer::state().current->id, 31);
    EXPECT_EQ(ProfileTransfer::state().current->userID, 7);
    EXPECT_EQ(codes, std::vector<std::string>{"K7Q2X"});
    // Each round starts with a check in flight and ends with the next one in flight. The loop
    // therefore leaves one request open, which the Success="1" answer below it uses up.
    for (int round = 0; round < 3; ++round) {
        const auto& poll = svc().last();
        ASSERT_EQ(poll.op(), "GetTransferStatus");
        EXPECT_EQ(poll.param("transferid"), "31");
        EXPECT_EQ(poll.param("userid"), "7");
        EXPECT_EQ(poll.param("token"), "cred-7");
        svc().answer("GetTransferStatus", reply({row({{"Success", "0"}})}));
        // Never two checks in flight: the next one goes 2 s after the reply.
        advance(1.9);
        EXPECT_FALSE(svc().pending("GetTransferStatus"));
        // 1.9 s and 0.2 s make 2.1 s after the reply, just past the two second mark, while the
        // check before it at 1.9 s was just short of it.
        advance(0.2);
        EXPECT_TRUE(svc().pending("GetTransferStatus"));
    }
    EXPECT_EQ(successes, 0);
    svc().answer("GetTransferStatus", reply({row({{"Success", "1"}})}));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ProfileTransfer::state().current->success);
    // Ten seconds would hold several more two second rounds, so a poll that kept running would
    // show up here.
    advance(10);
    EXPECT_FALSE(svc().pending("GetTransferStatus"));
    // The code never reaches the debug output.
    for (const auto& line : platform::core::Log::captured()) EXPECT_EQ(line.find("K7Q2X"), std::string::npos) << line;
}

TEST_F(TransferTest, InvalidCredentialsMeanTheNewDeviceHasTakenOver) {
    startTransfer();
    // This row has no Success attribute at all; the error text alone makes the success callback
    // run.
    svc().answer("GetTransferStatus", reply({row({{"Error", "Invalid Credentials"}})}));
    EXPECT_EQ(successes, 1);
}

TEST_F(TransferTest, CancellingMidPollEndsItWhateverTheReplySays) {
    startTransfer();
    // The first status check is still unanswered here, so its reply arrives after the cancel.
    ProfileTransfer::state().current->cancel();
    EXPECT_EQ(svc().last().op(), "CancelTransfer");
    EXPECT_EQ(svc().last().param("userid"), "7");
    EXPECT_EQ(svc().last().param("token"), "cred-7");
    // The late reply reports success, yet the callback must stay silent because the transfer was
    // cancelled first.
    svc().answer("GetTransferStatus", reply({row({{"Success", "1"}})}));
    EXPECT_EQ(successes, 0);
    advance(10);
    // The count includes answered requests: the one sent by startTransfer stays the only one.
    EXPECT_EQ(svc().count("GetTransferStatus"), 1u);
}

TEST_F(TransferTest, APollStopsWhenItsTransferIsGone) {
    startTransfer();
    svc().answer("GetTransferStatus", reply({row({{"Success", "0"}})}));
    // The reply has come and the next check is waiting for its two seconds. Clearing the transfer
    // now tests that the wait ends without sending.
    ProfileTransfer::state().current.reset();
    advance(10);
    EXPECT_EQ(svc().count("GetTransferStatus"), 1u);
    // Also a reply that arrives after the transfer went.
    startTransfer();
    // This time the transfer goes while a check is in flight, so it is the reply, not the wait,
    // that finds nothing to work on.
    ProfileTransfer::state().current.reset();
    svc().answer("GetTransferStatus", reply({row({{"Success", "1"}})}));
    EXPECT_EQ(successes, 0);
}

TEST_F(TransferTest, ARefusedStartShowsTheErrorAndPollsNothing) {
    // Calls start directly, since startTransfer would answer with a valid transfer.
    ProfileTransfer::start([this] { ++successes; }, [this](const std::string& c) { codes.push_back(c); });
    svc().answer("TransferProfile", reply({row({{"Error", "Transfers are disabled"}})}));
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(svc().count("GetTransferStatus"), 0u);
    // Fatal, so that boxes[0] is not read from an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Transfers are disabled");
}

TEST_F(TransferTest, CompletingReplacesTheCredentialForThatName) {
    // This device already holds a credential for "quinn".
    Save::data("password" + std::string("quinn"), platform::core::Value("old-cred"));
    bool done = false;
    ProfileTransfer::complete("quinn", "K7Q2X", [&] { done = true; });
    const auto& sent = svc().last();
    EXPECT_EQ(sent.param("username"), "quinn");
    // Although a credential is stored for "quinn", it is not sent: the code alone identifies the
    // transfer.
    EXPECT_EQ(sent.param("token"), "null");
    EXPECT_EQ(sent.param("code"), "K7Q2X");
    svc().answer("TransferProfile", reply({row({{"NewPassword", "fresh-cred-91"}})}));
    EXPECT_TRUE(done);
    EXPECT_EQ(Save::data("username").asText(), "quinn");
    EXPECT_EQ(User::localStoredPassword().asText(), "fresh-cred-91");
    // Writes the store to disk before its bytes are searched; the searches below look at files,
    // not at memory.
    Save::flush();
    const std::string bytes = storeBytes();
    // Finding the name shows that the store was written and can be searched. Without it, the two
    // searches for secrets would also pass on an empty folder.
    EXPECT_NE(bytes.find("quinn"), std::string::npos);
    EXPECT_EQ(bytes.find("fresh-cred-91"), std::string::npos);
    EXPECT_EQ(bytes.find("K7Q2X"), std::string::npos);
    for (const auto& line : platform::core::Log::captured()) {
        EXPECT_EQ(line.find("fresh-cred-91"), std::string::npos) << line;
        EXPECT_EQ(line.find("K7Q2X"), std::string::npos) << line;
    }
}

TEST_F(TransferTest, ACompletionWithoutNewCredentialFailsAndStoresNothing) {
    struct Case {
        const char* answer;
        std::string shown;
    };
    // An error row shows its own text. A row without NewPassword and a row with an empty one both
    // show the fixed message, so Success="1" alone is not enough.
    const std::vector<Case> cases = {
        {"<root><row Error=\"Invalid code\"/></root>", "Invalid code"},
        {"<root><row Success=\"1\"/></root>", ProfileTransfer::NO_CREDENTIAL_MESSAGE},
        {"<root><row NewPassword=\"\"/></root>", ProfileTransfer::NO_CREDENTIAL_MESSAGE},
    };
    for (const auto& c : cases) {
        // The boxes pile up over the rounds, so they are cleared to let the size check count this
        // case only.
        boxes.clear();
        bool done = false;
        ProfileTransfer::complete("quinn", "K7Q2X", [&] { done = true; });
        svc().answer("TransferProfile", c.answer);
        EXPECT_FALSE(done) << c.answer;
        ASSERT_EQ(boxes.size(), 1u) << c.answer;
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(Save::data("username").asText(), "zorp") << c.answer;
        // Absent is stricter than empty: no round may have written this key, not even with empty
        // text.
        EXPECT_TRUE(Save::data("passwordquinn").isAbsent()) << c.answer;
    }
}

TEST_F(TransferTest, TransferOutSendsThisUsersNameAndPassword) {
    ProfileTransferPtr got;
    User::state().current->transferOut([&](ProfileTransferPtr t) { got = t; });
    EXPECT_EQ(svc().last().param("username"), "zorp");
    EXPECT_EQ(svc().last().param("token"), "cred-7");
    EXPECT_EQ(svc().last().param("code"), "null");
    svc().answer("TransferProfile", reply({row({{"ID", "4"}, {"Code", "AB"}})}));
    ASSERT_TRUE(got);
    // The caller gets the same transfer object that the shared state holds, so cancelling or
    // clearing through the state concerns this very transfer.
    EXPECT_EQ(got, ProfileTransfer::state().current);
    EXPECT_EQ(got->code, "AB");
}

} // namespace
