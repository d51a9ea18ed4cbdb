// The stand-in's answer to an uploaded question: an accepted question joins the bank, a bad one
// comes back as an error row the form can show.
#include "architecture/XMLHelper.h"
#include "dravik/network/HTTP.h"
#include "standin/Service.h"
#include <gtest/gtest.h>

namespace {

// Calls the service directly and reads its XML with the game's own reply parser, so a test sees an
// answer just as the game would. Every test starts with a freshly registered player.
class StandinUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(service.loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
        auto reply = call("Register", {{"username", "asker01"}});
        // The registration reply carries the new player's ID and password in its first row. The
        // password serves as the token that uploads must present.
        id = reply->firstChild()->attribute("ID").value_or("");
        token = reply->firstChild()->attribute("Password").value_or("");
    }
    std::shared_ptr<platform::xml::XMLNode> call(const std::string& op, const standin::Params& params) {
        return dravik::network::HTTP::parseReply(service.handle(op, params, "http://127.0.0.1:9").toXML());
    }
    // Gives the error text of the reply, or no value when the question was accepted, so a true
    // result means a refusal. The wrong answers and the level are fixed and valid, leaving three
    // inputs to vary.
    std::optional<std::string> upload(const std::string& question, const std::string& answer, const std::string& category) {
        return architecture::XMLHelper::getError(call(
            "UploadQuestion", {{"userid", id}, {"token", token}, {"question", question}, {"correctAnswer", answer},
                               {"wrongAnswer1", "b"}, {"wrongAnswer2", "c"}, {"wrongAnswer3", "d"},
                               {"categoryID", category}, {"level", "3"}, {"order", ""}}));
    }
    standin::Service service;
    std::string id, token;
};

} // namespace

TEST_F(StandinUploadTest, AcceptsAWholeQuestionAndRefusesABadOne) {
    const size_t before = service.questionCount(6);
    EXPECT_FALSE(upload("Which port does SSH use?", "22", "6"));
    EXPECT_FALSE(upload(std::string(140, 'q'), std::string(60, 'a'), "6"));
    // Each row breaks one rule and is otherwise valid: an empty text, a category just outside 1 to
    // 6, or a length one over the 140 and 60 accepted above.
    const std::vector<std::tuple<std::string, std::string, std::string>> refused{
        {"", "22", "6"},
        {"Which port?", "", "6"},
        {"Which port?", "22", "0"},
        {"Which port?", "22", "7"},
        {std::string(141, 'q'), "22", "6"},
        {"Which port?", std::string(61, 'a'), "6"},
    };
    for (const auto& [q, a, c] : refused) EXPECT_TRUE(upload(q, a, c)) << q.size() << "/" << a.size() << "/" << c;
    // Just the two accepted uploads may count. A refused row stored under category 6 by mistake
    // would push the number past `before + 2`.
    EXPECT_EQ(service.questionCount(6), before + 2);
}

TEST_F(StandinUploadTest, RefusesAWrongCredential) {
    // The user ID stays the registered one, so the token alone causes the refusal.
    token = "wrong";
    EXPECT_EQ(upload("Which port does SSH use?", "22", "6"), "Invalid Credentials");
}
