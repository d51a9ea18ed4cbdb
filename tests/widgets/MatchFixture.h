#pragma once
// A game screen with the board, the clock, the category row, the versus header and the power-up
// bar, over a room whose questions and seats the scripted service gives.
#include "WidgetFixture.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Question.h"
#include "components/Categories.h"
#include "components/Powerups.h"
#include "components/Quiz.h"
#include "components/Timer.h"
#include "components/VersusProfiles.h"
#include "components/ModelWidgets.h"
#include "controls/QuizAnswer.h"
#include <optional>

namespace widgettest {

struct QuestionSpec {
    std::string text;
    int category = 1;
    int multiplier = 1;
    std::string correct = "Right";
    std::vector<std::string> wrong = {"Wrong 1", "Wrong 2", "Wrong 3"};
    // The display order; empty shuffles.
    std::string order = "C,W1,W2,W3";
    int uploader = 0;
};

class MatchFixture : public WidgetFixture {
protected:
    void SetUp() override;

    // The signed-in player (id 7) with the given power-up stock.
    void signIn(int fiftyFifties = 0, int freezes = 0, int showStats = 0);
    // A room in `mode` with these questions and seats (user id, "Scores" text), fully loaded.
    void makeRoom(const std::string& mode, const std::vector<QuestionSpec>& questions,
                  const std::vector<std::pair<int, std::string>>& seats = {{7, ""}});
    static std::vector<QuestionSpec> tenQuestions();
    // The game screen with the match widgets, and the board's first question shown.
    void openGame(bool firstQuestion = true);

    // Answers every pending GetUserData with a user row of the asked id.
    void answerUsers();
    // Taps a cell of the board.
    void tapCell(int index);
    // The seconds of clock left to run at 1/60 s a frame.
    std::vector<std::string> sentOps() const { return scripted->ops(); }

    std::shared_ptr<components::Quiz> quiz;
    std::shared_ptr<components::Timer> timer;
    std::shared_ptr<components::Categories> categories;
    std::shared_ptr<components::Powerups> powerups;
    std::shared_ptr<components::VersusProfiles> versus;
    std::optional<int32_t> total;
};

} // namespace widgettest
