/*
 * Builds questions from service rows and checks how they are read, ordered, answered and reported.
 * One default row has the right answer "C" and the wrong answers "A", "B" and "D", so expected
 * orders and codes can be read off the letters. The random source, the category names and the
 * photo loader are replaceable functions in shared state, which TearDown puts back. Answering a
 * question reports to the service through the signed-in user and the current room, so both have to
 * exist first.
 */
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "model/ModelTestSupport.h"
#include <map>

using namespace architecture::game;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;

namespace {

class QuestionTest : public ::testing::Test {
protected:
    void TearDown() override { platform::core::Reset::all(); }

    // Returns a question from the default row with `extra` laid over it. The default has no order
    // text, so the answers are shuffled unless a test gives one.
    static QuestionPtr question(std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::vector<std::pair<std::string, std::string>> attrs = {
            {"Question_ID", "901"}, {"Multiplier", "2"},         {"Question_No", "4"},
            {"Category_ID", "3"},   {"Question", "What is a VLAN?"}, {"Correct_Answer", "C"},
            {"Wrong_Answer_1", "A"}, {"Wrong_Answer_2", "B"},    {"Wrong_Answer_3", "D"},
            {"Difficulty", "2"}};
        for (auto& kv : extra) {
            bool replaced = false;
            for (auto& a : attrs) {
                // A known attribute is overwritten in place, since XML does not allow one name
                // twice in an element. An unknown one is appended after the loop.
                if (a.first == kv.first) {
                    a.second = kv.second;
                    replaced = true;
                }
            }
            if (!replaced) attrs.push_back(kv);
        }
        return std::make_shared<Question>(xml(row(attrs)));
    }
};

TEST_F(QuestionTest, ReadsItsRow) {
    Question::state().categoryNameOf = [](int id) { return id == 3 ? std::string("datacenter") : std::string("?"); };
    auto q = question({{"QuestionOrder", "C,W1,W2,W3"}});
    EXPECT_EQ(q->id, 901);
    EXPECT_EQ(q->multiplier, 2);
    EXPECT_EQ(q->numberInSet, 4);
    EXPECT_EQ(q->categoryID, 3);
    EXPECT_EQ(q->text, "What is a VLAN?");
    EXPECT_EQ(q->correctAnswer, "C");
    EXPECT_EQ(q->incorrectAnswers[0], "A");
    EXPECT_EQ(q->incorrectAnswers[2], "D");
    EXPECT_EQ(q->difficulty, 2);
    EXPECT_EQ(q->questionOrder, "C,W1,W2,W3");
    EXPECT_FALSE(q->shuffle);
    EXPECT_EQ(q->categoryName, "datacenter");
    EXPECT_EQ(q->authorID, 0);
    EXPECT_EQ(q->author, nullptr);
    // A question is worth 2000 points per multiplier: 2 gives 4000.
    EXPECT_EQ(q->maxScore(), 4000);
    EXPECT_EQ(q->score(), 0);

    // Empty texts read as missing; a missing or empty order means shuffled.
    auto bare = question({{"Question", ""}, {"QuestionOrder", ""}});
    EXPECT_FALSE(bare->text);
    EXPECT_FALSE(bare->questionOrder);
    EXPECT_TRUE(bare->shuffle);
    EXPECT_TRUE(question()->shuffle);
}

TEST_F(QuestionTest, CategoryNamesAreTheServicesPlainNames) {
    // The default name lookup. Id 0 and an id without a category, such as 9, both give "all
    // categories".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "general"}, {"3", "datacenter"}, {"4", "routing/switching"}, {"0", "all categories"}, {"9", "all categories"}};
    for (const auto& [id, name] : cases) EXPECT_EQ(question({{"Category_ID", id}})->categoryName, name) << id;
}

TEST_F(QuestionTest, AuthorComesFromTheSameRow) {
    std::vector<std::string> asked;
    // Stands in for the photo loader: it notes the address and returns a picture at once, so no
    // download starts.
    User::state().remoteImage = [&](const std::string& url, std::function<void(const std::string&)>) {
        asked.push_back(url);
        return std::optional<std::string>("face");
    };
    // The user's attributes sit in the question's own row. `UploadedBy` and `ID` carry the same
    // 77, and no separate user request is needed.
    auto q = question({{"UploadedBy", "77"}, {"ID", "77"}, {"DisplayName", "Quizmaster"},
                       {"PhotoURL", "http://img/face.jpg"}});
    ASSERT_TRUE(q->author);
    EXPECT_EQ(q->author->id, 77);
    EXPECT_EQ(q->author->displayName, "Quizmaster");
    EXPECT_EQ(asked, std::vector<std::string>{"http://img/face.jpg"});
}

TEST_F(QuestionTest, DisplayOrderFromTheOrderText) {
    // C stands for the right answer and W1 to W3 for the wrong ones: "W1,C,W3,W2" gives A, C, D,
    // B. Codes are matched exactly, including case. Unknown pieces are dropped, repeated ones
    // appear again, and the result may be shorter or longer than four.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"W1,C,W3,W2", {"A", "C", "D", "B"}},
        {"C, W1,W2,W3", {"C", "B", "D"}}, // a piece with a blank is skipped
        {"C,C,W1", {"C", "C", "A"}},
        {"W3", {"D"}},
        {"c,w1,X", {}},
        {"C,W1,W2,W3,W1", {"C", "A", "B", "D", "A"}},
        {",C,", {"C"}},
    };
    for (const auto& [order, expected] : cases) {
        auto q = question({{"QuestionOrder", order}});
        EXPECT_EQ(q->getAnswers(), expected) << order;
        // Asking twice must give the same list, so reading the order must not use it up.
        EXPECT_EQ(q->getAnswers(), expected) << order << " (asked again)";
    }
}

TEST_F(QuestionTest, ShuffledOrderMakesOneHundredSwapsFromTheRandomSource) {
    // A source that walks through fixed values: positions 0,1,2,3,0,1,...
    int draws = 0;
    // The values 0.1, 0.35, 0.6 and 0.85 times four answers give positions 0, 1, 2 and 3. Each
    // swap takes two draws, hence 200 draws for 100 swaps.
    Question::state().random = [&] { return (draws++ % 4) * 0.25 + 0.1; };
    auto q = question();
    auto answers = q->getAnswers();
    EXPECT_EQ(draws, 200);
    // Swapping (0,1) then (2,3), fifty times each, gives back the start.
    EXPECT_EQ(answers, (std::vector<std::string>{"C", "A", "B", "D"}));

    // One swap of the first and last answer, then 99 draws of equal positions, which change
    // nothing; values at the ends of the range stay inside it.
    draws = 0;
    Question::state().random = [&] {
        int n = draws++;
        return n == 0 ? 0.0 : n == 1 ? 0.9999999999 : 0.5;
    };
    EXPECT_EQ(q->getAnswers(), (std::vector<std::string>{"D", "A", "B", "C"}));
    // 1.0 times 4 would be position 4, one past the last answer. The list must still come back
    // with its four entries.
    Question::state().random = [] { return 1.0; };
    EXPECT_EQ(q->getAnswers().size(), 4u);

    // With the real source every answer is still there once.
    Question::state().random = nullptr;
    std::map<std::string, int> firsts;
    // With even odds, the chance that a given answer is missing from first place in 200 shuffles
    // is about 0.75 to the power of 200, far too small to make this test flicker.
    for (int i = 0; i < 200; ++i) {
        auto a = q->getAnswers();
        std::vector<std::string> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<std::string>{"A", "B", "C", "D"}));
        firsts[a[0]]++;
    }
    EXPECT_EQ(firsts.size(), 4u); // each answer comes first sometimes
}

TEST_F(QuestionTest, AnswerCodes) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attrs;
        std::optional<std::string> selected;
        int code;
        std::optional<std::string> field;
    };
    // The codes are 0 for the right answer, 1 to 3 for the wrong ones and -1 for no match. An
    // empty right answer reads as missing, so even an empty selection does not match it in the
    // last case.
    const std::vector<Case> cases = {
        {{}, "C", 0, "Correct_Answer"},
        {{}, "A", 1, "Wrong_Answer_1"},
        {{}, "B", 2, "Wrong_Answer_2"},
        {{}, "D", 3, "Wrong_Answer_3"},
        {{}, std::nullopt, -1, std::nullopt},
        {{}, "c", -1, std::nullopt},
        {{{"Wrong_Answer_2", "C"}}, "C", 0, "Correct_Answer"}, // the earlier answer wins
        {{{"Wrong_Answer_3", "A"}}, "A", 1, "Wrong_Answer_1"},
        {{{"Correct_Answer", ""}}, "", -1, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto q = question(cases[i].attrs);
        q->selectedAnswer = cases[i].selected;
        EXPECT_EQ(q->getStatIndex(), cases[i].code) << "case " << i;
        EXPECT_EQ(q->getDBFieldForAnswer(), cases[i].field) << "case " << i;
    }
    auto same = question({{"Wrong_Answer_1", "C"}});
    EXPECT_TRUE(same->checkAnswer("C")); // both cells showing "C" count as correct
    EXPECT_FALSE(same->checkAnswer("A"));
}

TEST_F(QuestionTest, AnswerTextJoinsTheCodesInRoomOrder) {
    const std::vector<std::optional<std::string>> picks = {"C", "B", std::nullopt, "C", "C",
                                                           "D", std::nullopt, "C", "A", std::nullopt};
    std::vector<QuestionPtr> set;
    for (const auto& p : picks) {
        set.push_back(question());
        set.back()->selectedAnswer = p;
    }
    // An unanswered question keeps its place as -1, so the position in the text still tells which
    // question a code belongs to.
    EXPECT_EQ(Question::answerText(set), "0,2,-1,0,0,3,-1,0,1,-1");
    EXPECT_EQ(Question::answerText({}), "");
    EXPECT_EQ(Question::answerText({set[2]}), "-1");
}

TEST_F(QuestionTest, AnsweringReportsTheRunningTotal) {
    Scripted service;
    auto me = User::create(xml(row({{"ID", "5"}})), nullptr, true);
    // The new room becomes the current one and supplies the id 61 of the reports. Building it
    // sends requests of its own, which the next line drops.
    Room::create(xml(reply({row({{"QuestionSetID", "61"}, {"UserID", "5"}})})));
    service.clear();

    auto right = question();
    right->possiblePoints = 1500;
    me->score = 1500; // the clock has added the points already
    right->answer(true);
    EXPECT_TRUE(right->answeredCorrectly);
    EXPECT_EQ(right->score(), 1500);

    auto wrong = question();
    wrong->possiblePoints = 900;
    // A wrong answer earns 0 whatever `possiblePoints` says. The user's total is not touched, so
    // the second report repeats 1500.
    wrong->answer(false);
    EXPECT_FALSE(wrong->answeredCorrectly);
    EXPECT_EQ(wrong->score(), 0);

    ASSERT_EQ(service.ops(), (std::vector<std::string>{"UpdateScore", "UpdateScore"}));
    const auto& first = service.sent()[0];
    EXPECT_EQ(first.param("questionSet"), "61");
    EXPECT_EQ(first.param("user"), "5");
    EXPECT_EQ(first.param("score"), "1500");
    EXPECT_EQ(first.param("points"), "1500");
    const auto& second = service.sent()[1];
    EXPECT_EQ(second.param("score"), "1500"); // unchanged total
    EXPECT_EQ(second.param("points"), "0");
}

TEST_F(QuestionTest, MultiplierZeroCanWinNothing) {
    auto q = question({{"Multiplier", "0"}});
    EXPECT_EQ(q->maxScore(), 0);
    EXPECT_EQ(question({{"Multiplier", "x"}})->maxScore(), 0);
    // 2000000 times 2000 is 4000000000, more than a signed 32-bit number holds, so the result
    // stops at the largest such number.
    EXPECT_EQ(question({{"Multiplier", "2000000"}})->maxScore(), 2147483647); // kept in range
}

TEST_F(QuestionTest, UploadSendsTheSubmittedQuestion) {
    Scripted service;
    User::create(xml(row({{"ID", "5"}})), nullptr, true);
    bool done = false;
    Question::upload("Q?", "right", "w1", "w2", "w3", 4, 2, "", [&] { done = true; });
    const auto& s = service.sent().at(0);
    EXPECT_EQ(s.op(), "UploadQuestion");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"userid", "5"},       {"question", "Q?"},     {"correctAnswer", "right"}, {"wrongAnswer1", "w1"},
        {"wrongAnswer2", "w2"}, {"wrongAnswer3", "w3"}, {"categoryID", "4"},        {"level", "2"},
        {"order", ""}};
    for (const auto& [key, value] : expected) EXPECT_EQ(s.param(key), value) << key;
    // The handler waits for the reply; sending alone does not run it.
    EXPECT_FALSE(done);
    service.answer("UploadQuestion", "<root/>");
    EXPECT_TRUE(done);
}

} // namespace
