/*
 * Builds a playable match for widget tests out of XML rows and scripted service replies. SetUp
 * installs the model and ties the match components to the Game class; after that the calls go
 * signIn, makeRoom, openGame, since the room is filled from replies and the screen reads the room.
 * openGame stores the components and the final total in members, and the tests read the outcome
 * from there.
 */
#include "MatchFixture.h"
#include "architecture/game/ServiceModel.h"
#include "dravik/scene/GpuScene.h"

namespace widgettest {

using architecture::game::Room;
using architecture::game::User;

void MatchFixture::SetUp() {
    WidgetFixture::SetUp();
    architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
    architecture::game::installWidgets(std::make_shared<components::ModelWidgets>());
    using dravik::scene::GpuScene;
    const dravik::base::ClassList game{&Game::staticClass()};
    GpuScene::addComponent(components::Quiz::staticClass(), game);
    GpuScene::addComponent(components::Timer::staticClass(), game);
    GpuScene::addComponent(components::Categories::staticClass(), game);
    GpuScene::addComponent(components::VersusProfiles::staticClass(), game);
    GpuScene::addComponent(components::Powerups::staticClass(), game);
    architecture::game::Achievement::setID(7);
}

void MatchFixture::signIn(int fiftyFifties, int freezes, int showStats) {
    User::create(xml("<root>" + row({{"ID", "7"},
                                     {"DisplayName", "Ana"},
                                     {"BestCategory", "1"},
                                     {"DifficultyLevel", "2"},
                                     {"FiftyFifty", std::to_string(fiftyFifties)},
                                     {"Freeze", std::to_string(freezes)},
                                     {"ShowStats", std::to_string(showStats)}}) +
                     "</root>"),
                 nullptr, true);
}

std::vector<QuestionSpec> MatchFixture::tenQuestions() {
    std::vector<QuestionSpec> out;
    for (int i = 0; i < 10; ++i) {
        QuestionSpec q;
        q.text = "Question number " + std::to_string(i + 1) + "?";
        q.category = i % 6 + 1;
        // The third question alone counts double; the categories run 1 to 6 and then 1 to 4.
        q.multiplier = i == 2 ? 2 : 1;
        q.correct = "Right " + std::to_string(i + 1);
        out.push_back(q);
    }
    return out;
}

void MatchFixture::makeRoom(const std::string& mode, const std::vector<QuestionSpec>& questions,
                            const std::vector<std::pair<int, std::string>>& seats) {
    Room::state().mode = architecture::game::roomModeFromText(mode);
    std::string roomReply = "<root>";
    bool first = true;
    for (const auto& [id, scores] : seats) {
        Attrs a = {{"UserID", std::to_string(id)}, {"Score", "0"}};
        // The question set id goes on the first seat's row alone: with seats 7 and 9, the row of 9
        // has none.
        if (first) a.push_back({"QuestionSetID", "55"});
        if (!scores.empty()) a.push_back({"Scores", scores});
        roomReply += row(a);
        first = false;
    }
    // The room comes before the reply further down, which needs a GetQuestionSetByID call already
    // waiting.
    Room::create(xml(roomReply + "</root>"));
    std::string set = "<root>";
    for (size_t i = 0; i < questions.size(); ++i) {
        const auto& q = questions[i];
        Attrs a = {{"Question_ID", std::to_string(100 + i)}, {"Question_No", std::to_string(i + 1)},
                   {"Category_ID", std::to_string(q.category)}, {"Multiplier", std::to_string(q.multiplier)},
                   {"Question", q.text.empty() ? "Question " + std::to_string(i + 1) : q.text},
                   {"Correct_Answer", q.correct}, {"UploadedBy", std::to_string(q.uploader)}};
        // Wrong answers are numbered from 1, so index 0 becomes Wrong_Answer_1, the W1 of the
        // order text.
        for (size_t w = 0; w < q.wrong.size(); ++w) a.push_back({"Wrong_Answer_" + std::to_string(w + 1), q.wrong[w]});
        if (!q.order.empty()) a.push_back({"QuestionOrder", q.order});
        if (q.uploader) {
            a.push_back({"ID", std::to_string(q.uploader)});
            a.push_back({"DisplayName", "Quiz Maker"});
        }
        set += row(a);
    }
    // A failed assertion leaves this helper but not the test that called it, and the user calls
    // then stay unanswered.
    ASSERT_TRUE(service().answer("GetQuestionSetByID", set + "</root>"));
    answerUsers();
}

void MatchFixture::answerUsers() {
    // The pending call is looked up afresh on each pass, so a call set off by one of these replies
    // is answered too.
    while (const auto* s = service().pending("GetUserData")) {
        const std::string id = s->param("userid").value_or("0");
        Attrs a = {{"ID", id}, {"DisplayName", "Player " + id}, {"BestCategory", "1"}, {"DifficultyLevel", "3"}};
        if (id == "7") a = {{"ID", "7"}, {"DisplayName", "Ana"}, {"BestCategory", "1"}, {"DifficultyLevel", "2"}};
        service().answer("GetUserData", "<root>" + row(a) + "</root>");
    }
}

void MatchFixture::openGame(bool firstQuestion) {
    auto screen = go<Game>();
    quiz = screen->getComponent<components::Quiz>();
    timer = screen->getComponent<components::Timer>();
    categories = screen->getComponent<components::Categories>();
    powerups = screen->getComponent<components::Powerups>();
    versus = screen->getComponent<components::VersusProfiles>();
    // Stops here when a component is missing, before quiz is dereferenced below.
    ASSERT_TRUE(quiz && timer && categories && powerups && versus);
    quiz->onGameOver = [this](int32_t t) {
        // This asks whether a total was stored, not whether it is nonzero, so a match that ended
        // with 0 points still counts as ended.
        EXPECT_FALSE(total) << "the match ended twice";
        total = t;
    };
    advance(2);
    if (firstQuestion) quiz->nextQuestion();
}

// A negative index turns into a huge size_t, and at() throws for it as for any index past the last
// cell.
void MatchFixture::tapCell(int index) { tap(controls::QuizAnswer::round().answers.at(size_t(index))->button); }

} // namespace widgettest
